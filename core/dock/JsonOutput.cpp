#include "core/dock/JsonOutput.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "base/StringRoom.h"
#include "core/dock/Base64.h"
#include "core/dock/CodingError.h"
#include "core/dock/WellFormedText.h"

namespace quorvel {

namespace {

// How each byte of a string is written.
enum class Byte : std::uint8_t {
    plain,    // as it is
    control,  // an escape: below 0x20, '"' and '\'
    slash,    // "\/" or "/" as asked
    high,     // the start of a UTF-8 sequence, or not UTF-8
};

constexpr std::array<Byte, 256> byteKinds = [] {
    std::array<Byte, 256> kinds{};
    for (std::size_t c = 0; c < 256; ++c) {
        kinds[c] = c < 0x20 || c == '"' || c == '\\' ? Byte::control
                   : c == '/'                        ? Byte::slash
                   : c >= 0x80                       ? Byte::high
                                                     : Byte::plain;
    }
    return kinds;
}();

// The escape of a byte below 0x20, '"' or '\'.
std::string_view controlEscape(unsigned char c, char (&buffer)[6]) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            buffer[0] = '\\', buffer[1] = 'u', buffer[2] = '0', buffer[3] = '0';
            buffer[4] = hex[c >> 4], buffer[5] = hex[c & 0xF];
            return {buffer, 6};
        }
    }
}

}  // namespace

void JsonOutput::expand(std::size_t atLeast) {
    const std::size_t size = std::max({atLeast, 2 * out_.size(), std::size_t{256}});
    // The new room is left as it is: grow() hands out only bytes its caller then writes.
    strings::resizeUnwritten(out_, size);
}

void JsonOutput::reserve(std::size_t bytes) {
    if (bytes > out_.size()) expand(bytes);
}

std::string JsonOutput::take() {
    out_.resize(size_);
    size_ = 0;
    return std::move(out_);
}

void JsonOutput::integer(std::int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    append({buffer, result.ptr});
}

void JsonOutput::integer(std::uint64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    append({buffer, result.ptr});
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
    append({buffer, result.ptr});
}

void JsonOutput::string(std::string_view text) {
    put('"');
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // Plain ASCII goes out in runs; only the bytes after a run need a look of their own.
        std::size_t run = i;
        while (run < size && byteKinds[static_cast<unsigned char>(text[run])] == Byte::plain) {
            ++run;
        }
        append(text.substr(i, run - i));
        if (run == size) break;
        i = run;
        const auto c = static_cast<unsigned char>(text[i]);
        char buffer[6];
        switch (byteKinds[c]) {
            case Byte::control:
                append(controlEscape(c, buffer));
                ++i;
                break;
            case Byte::slash:
                append(options_.escapeSlashes ? "\\/" : "/");
                ++i;
                break;
            default:
                if (std::size_t length = WellFormedText::sequenceLength(text, i); length > 0) {
                    append(text.substr(i, length));
                    i += length;
                } else {
                    // Not UTF-8: the bytes become U+FFFD so the file stays valid JSON.
                    append("\xEF\xBF\xBD");
                    i += WellFormedText::illFormedLength(text, i);
                }
                break;
        }
    }
    put('"');
}

void JsonOutput::base64(const std::vector<std::uint8_t>& bytes) {
    scratch_.clear();
    Base64::appendEncoded(bytes, scratch_);
    string(scratch_);
}

void JsonOutput::open(char bracket) {
    put(bracket);
    written_.push_back(false);
}

void JsonOutput::close(char bracket) {
    const bool any = written_.back();
    written_.pop_back();
    if (any && options_.pretty) newline(written_.size());
    put(bracket);
}

void JsonOutput::separate() {
    if (written_.back()) put(',');
    written_.back() = true;
    if (options_.pretty) newline(written_.size());
}

void JsonOutput::key(std::string_view name) {
    separate();
    string(name);
    append(options_.pretty ? std::string_view(" : ") : ":");
}

void JsonOutput::item() {
    separate();
}

void JsonOutput::newline(std::size_t depth) {
    char* at = grow(1 + 2 * depth);
    at[0] = '\n';
    std::memset(at + 1, ' ', 2 * depth);
}

}  // namespace quorvel
