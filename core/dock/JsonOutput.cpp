#include "core/dock/JsonOutput.h"

#include <charconv>
#include <cmath>

#include "core/dock/CodingError.h"

namespace quorvel {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not valid.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool isPlain(unsigned char c) {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\' && c != '/';
}

}  // namespace

void JsonOutput::integer(std::int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonOutput::integer(std::uint64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonOutput::real(double value) {
    if (!std::isfinite(value)) {
        throw EncodingError("Unable to encode a non-finite number in JSON.");
    }
    // Shortest text that reads back as the same double; an integral value has no ".0".
    // Plain decimals within the range people read as numbers (787000000, not 7.87e+08);
    // exponent form only beyond it, where plain digits would run to hundreds of characters.
    char buffer[400];
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e21);
    auto result =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonOutput::string(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out_.push_back('"');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain ASCII goes out in runs; only the bytes below need a look of their own.
        std::size_t run = i;
        while (run < text.size() && isPlain(static_cast<unsigned char>(text[run]))) ++run;
        if (run > i) {
            out_.append(text, i, run - i);
            i = run;
            if (i == text.size()) break;
        }
        auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out_ += "\\\"";
                continue;
            case '\\':
                out_ += "\\\\";
                continue;
            case '\n':
                out_ += "\\n";
                continue;
            case '\r':
                out_ += "\\r";
                continue;
            case '\t':
                out_ += "\\t";
                continue;
            case '\b':
                out_ += "\\b";
                continue;
            case '\f':
                out_ += "\\f";
                continue;
            case '/':
                out_ += options_.escapeSlashes ? "\\/" : "/";
                continue;
            default:
                break;
        }
        if (c < 0x20) {
            out_ += "\\u00";
            out_.push_back(hex[c >> 4]);
            out_.push_back(hex[c & 0xF]);
        } else if (c < 0x80) {
            out_.push_back(static_cast<char>(c));
        } else if (std::size_t length = utf8SequenceLength(text, i); length > 0) {
            out_.append(text, i, length);
            i += length - 1;
        } else {
            // Not UTF-8: the byte becomes U+FFFD so the file stays valid JSON.
            out_ += "\xEF\xBF\xBD";
        }
    }
    out_.push_back('"');
}

void JsonOutput::open(char bracket) {
    out_.push_back(bracket);
    written_.push_back(false);
}

void JsonOutput::close(char bracket) {
    const bool any = written_.back();
    written_.pop_back();
    if (any && options_.pretty) newline(written_.size());
    out_.push_back(bracket);
}

void JsonOutput::separate() {
    if (written_.back()) out_.push_back(',');
    written_.back() = true;
    if (options_.pretty) newline(written_.size());
}

void JsonOutput::key(std::string_view name) {
    separate();
    string(name);
    out_ += options_.pretty ? " : " : ":";
}

void JsonOutput::item() {
    separate();
}

void JsonOutput::newline(std::size_t depth) {
    out_.push_back('\n');
    out_.append(depth * 2, ' ');
}

}  // namespace quorvel
