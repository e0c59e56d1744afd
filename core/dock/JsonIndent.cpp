/*
 * Lays out compact JSON text with line breaks and indentation in a single pass, without parsing it
 * into values. Strings and scalars are copied whole, and `depth` is the only record of the
 * nesting. The input must have no white space between its tokens, since the tests look directly at
 * the neighbouring character.
 */
#include "core/dock/JsonIndent.h"

#include <cstring>

namespace quorvel::JsonIndent {

namespace {

// The index just past the string whose opening quote is at `start`. A quote preceded by an odd
// number of backslashes is part of the string.
std::size_t stringEnd(std::string_view text, std::size_t start) {
    std::size_t at = start + 1;
    while (at < text.size()) {
        const void* found = std::memchr(text.data() + at, '"', text.size() - at);
        if (!found) return text.size();
        const std::size_t quote = static_cast<const char*>(found) - text.data();
        std::size_t backslashes = 0;
        // The bound keeps the count from running back past the opening quote. In "a\"b" the quote
        // at 3 follows one backslash, so the search goes on, and the quote at 5 ends the string
        // with result 6.
        while (quote - backslashes > start + 1 && text[quote - backslashes - 1] == '\\') {
            ++backslashes;
        }
        if (backslashes % 2 == 0) return quote + 1;
        at = quote + 1;
    }
    return text.size();
}

void newline(std::string& out, std::size_t depth) {
    out.push_back('\n');
    out.append(depth * 2, ' ');
}

}  // namespace

// The first character is appended without indentation, and `depth` applies from the next line on.
// At depth 1, {"a":1} puts its member after four spaces and its closing brace after two.
void appendPretty(std::string& out, std::string_view compact, std::size_t depth) {
    std::size_t i = 0;
    while (i < compact.size()) {
        const char c = compact[i];
        switch (c) {
            case '"': {
                // Strings are skipped as a whole so that brackets, commas and colons inside them
                // are not taken for structure.
                const std::size_t end = stringEnd(compact, i);
                out.append(compact.data() + i, end - i);
                i = end;
                continue;
            }
            case '{':
            case '[': {
                out.push_back(c);
                const char next = i + 1 < compact.size() ? compact[i + 1] : '\0';
                if (next == '}' || next == ']') {  // an empty container stays on its line
                    out.push_back(next);
                    // Both brackets are consumed here, so `depth` stays as it was.
                    i += 2;
                    continue;
                }
                newline(out, ++depth);
                ++i;
                continue;
            }
            case '}':
            case ']':
                // `depth` is unsigned and would wrap to a huge indentation if a closing bracket
                // came without its opening one.
                if (depth > 0) --depth;
                newline(out, depth);
                out.push_back(c);
                ++i;
                continue;
            case ',':
                out.push_back(',');
                newline(out, depth);
                ++i;
                continue;
            case ':':
                out.append(" : ");
                ++i;
                continue;
            default: {
                // A number, true, false or null: everything up to the next separator.
                std::size_t end = i + 1;
                // A colon need not end the scan, because in JSON it follows only a key, which is a
                // string.
                while (end < compact.size() && compact[end] != ',' && compact[end] != '}' &&
                       compact[end] != ']') {
                    ++end;
                }
                out.append(compact.data() + i, end - i);
                i = end;
            }
        }
    }
}

}  // namespace quorvel::JsonIndent
