#include "core/profiles/LibraryTextSplit.h"

#include <algorithm>

#include "base/Parallel.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// Just past the string that starts at `at`; npos when none starts there or it never ends.
std::size_t pastString(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '"') return npos;
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            return at + 1;
        }
    }
    return npos;
}

// Just past the string, number or literal that starts at `at`; npos for an object, a list or
// nothing.
std::size_t pastScalar(std::string_view text, std::size_t at) {
    if (at < text.size() && text[at] == '"') return pastString(text, at);
    std::size_t end = at;
    while (end < text.size() && !isSpace(text[end]) && text[end] != ',' && text[end] != '}' &&
           text[end] != '{' && text[end] != '[' && text[end] != ']') {
        ++end;
    }
    const bool ended = end < text.size() && text[end] != '{' && text[end] != '[';
    return end > at && ended ? end : npos;
}

// Just past the "[" of the root's "profiles" member, when every member before it is a scalar.
std::size_t listStartIn(std::string_view text) {
    std::size_t at = skipSpace(text, 0);
    if (at >= text.size() || text[at] != '{') return npos;
    for (++at;;) {
        at = skipSpace(text, at);
        const std::size_t keyEnd = pastString(text, at);
        if (keyEnd == npos) return npos;
        const std::string_view key = text.substr(at + 1, keyEnd - at - 2);
        at = skipSpace(text, keyEnd);
        if (at >= text.size() || text[at] != ':') return npos;
        at = skipSpace(text, at + 1);
        if (key == "profiles") return at < text.size() && text[at] == '[' ? at + 1 : npos;
        at = pastScalar(text, at);
        if (at == npos) return npos;
        at = skipSpace(text, at);
        if (at >= text.size() || text[at] != ',') return npos;
        ++at;
    }
}

// Where `closing` starts in text[from, to), and where a match starting there ends past `to`.
std::vector<std::size_t> closingsIn(std::string_view text, std::string_view closing,
                                    std::size_t from, std::size_t to) {
    std::vector<std::size_t> found;
    const std::string_view span =
        text.substr(from, std::min(to - from + closing.size() - 1, text.size() - from));
    // Looked for by its last character, a closing brace, which is several times rarer in the
    // file than the line break it starts with, and then by what precedes it.
    const std::string_view head = closing.substr(0, closing.size() - 1);
    for (std::size_t last = span.find(closing.back(), head.size()); last != npos;
         last = span.find(closing.back(), last + 1)) {
        if (span.compare(last - head.size(), head.size(), head) == 0) {
            found.push_back(from + last - head.size());
        }
    }
    return found;
}

// Every place `closing` starts at or after `from`, in order. A large text is searched in parts
// at once: this search is most of what cutting costs.
std::vector<std::size_t> closingsFrom(std::string_view text, std::string_view closing,
                                      std::size_t from) {
    constexpr std::size_t bytesPerPart = 1 << 20;
    const std::size_t parts = (text.size() - from) / bytesPerPart + 1;
    std::vector<std::vector<std::size_t>> found(parts);
    parallel::forEachInParts(parts, 1, ProfileLibrary::mostParts, [&](std::size_t part) {
        const std::size_t start = from + part * bytesPerPart;
        found[part] = closingsIn(text, closing, start, std::min(start + bytesPerPart, text.size()));
    });
    std::vector<std::size_t> all;
    for (const std::vector<std::size_t>& some : found)
        all.insert(all.end(), some.begin(), some.end());
    return all;
}

}  // namespace

std::optional<LibraryTextSplit> LibraryTextSplit::of(std::string_view text) {
    const std::size_t listStart = listStartIn(text);
    if (listStart == npos) return std::nullopt;
    std::size_t at = skipSpace(text, listStart);
    if (at >= text.size() || text[at] != '{') return std::nullopt;
    // The first profile's opening line gives the indentation of every profile's closing line.
    const std::size_t lineBreak = text.rfind('\n', at);
    if (lineBreak == npos || lineBreak < listStart) return std::nullopt;
    const std::string_view indent = text.substr(lineBreak + 1, at - lineBreak - 1);
    if (indent.find_first_not_of(" \t") != npos) return std::nullopt;
    const std::string closing = "\n" + std::string(indent) + "}";

    const std::vector<std::size_t> closings = closingsFrom(text, closing, at);
    LibraryTextSplit split;
    split.listStart_ = listStart;
    auto next = closings.begin();
    for (;;) {
        next = std::lower_bound(next, closings.end(), at);
        if (next == closings.end()) return std::nullopt;
        const std::size_t end = *next + closing.size();
        split.profiles_.push_back(text.substr(at, end - at));
        at = skipSpace(text, end);
        if (at < text.size() && text[at] == ']') break;
        if (at >= text.size() || text[at] != ',') return std::nullopt;
        at = skipSpace(text, at + 1);
        if (at >= text.size() || text[at] != '{') return std::nullopt;
    }
    split.listEnd_ = at;
    return split;
}

std::string LibraryTextSplit::frame(std::string_view text, std::size_t spare) const {
    std::string frame;
    frame.reserve(listStart_ + (text.size() - listEnd_) + spare);
    frame.append(text.substr(0, listStart_));
    frame.append(text.substr(listEnd_));
    return frame;
}

}  // namespace quorvel
