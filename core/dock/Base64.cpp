/*
 * Converts bytes to padded Base64 text and back. Both directions work through whole groups of
 * three bytes and four digits, packing each into one 32-bit number, and then handle a shorter last
 * group apart. Decoding looks digits up in a table built from the encoding alphabet at compile
 * time, so the two cannot disagree, and one invalid group makes the whole result none.
 */
#include "core/dock/Base64.h"

#include <array>

#include "base/StringRoom.h"

namespace quorvel::Base64 {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's digit value; `invalid` (high bit set) for every byte that is not a digit, "="
// included, so that four digits are checked with one test.
constexpr std::uint8_t invalid = 0xFF;
constexpr std::array<std::uint8_t, 256> digits = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(invalid);
    for (std::uint8_t value = 0; value < 64; ++value) {
        table[static_cast<unsigned char>(alphabet[value])] = value;
    }
    return table;
}();

// The cast matters where char is signed: a byte of 0x80 or more would otherwise become a negative
// index.
std::uint8_t digit(char c) {
    return digits[static_cast<unsigned char>(c)];
}

}  // namespace

void appendEncoded(const std::vector<std::uint8_t>& bytes, std::string& out) {
    const std::size_t whole = bytes.size() / 3;
    const std::size_t rest = bytes.size() % 3;
    // A started group of three takes four characters too: 4 bytes give (1 + 1) * 4 = 8.
    const std::size_t length = (whole + (rest > 0 ? 1 : 0)) * 4;
    const std::size_t start = out.size();
    // Sized once and written through a pointer: every new character is overwritten below.
    strings::resizeUnwritten(out, start + length);
    char* to = out.data() + start;
    const std::uint8_t* from = bytes.data();
    for (std::size_t i = 0; i < whole; ++i, from += 3, to += 4) {
        // For the bytes 4D 61 6E, n is 0x4D616E and its 6-bit parts 19, 22, 5 and 46 spell "TWFu".
        const std::uint32_t n =
            (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) | std::uint32_t{from[2]};
        to[0] = alphabet[(n >> 18) & 63];
        to[1] = alphabet[(n >> 12) & 63];
        to[2] = alphabet[(n >> 6) & 63];
        to[3] = alphabet[n & 63];
    }
    if (rest > 0) {
        std::uint32_t n = std::uint32_t{from[0]} << 16;
        if (rest == 2) n |= std::uint32_t{from[1]} << 8;
        to[0] = alphabet[(n >> 18) & 63];
        to[1] = alphabet[(n >> 12) & 63];
        to[2] = rest == 2 ? alphabet[(n >> 6) & 63] : '=';
        to[3] = '=';
    }
}

std::string encoded(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    appendEncoded(bytes, out);
    return out;
}

std::optional<std::vector<std::uint8_t>> decoded(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Must come before the padding test, which reads the last two characters.
    if (text.empty()) return std::vector<std::uint8_t>();
    // "=" may stand only as the last one or two characters; anywhere else it is no digit.
    const std::size_t padding = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
    // A padded last group is left out of the loop: 8 characters ending in "==" give whole = 1 and
    // room for 8 / 4 * 3 - 2 = 4 bytes.
    const std::size_t whole = text.size() / 4 - (padding > 0 ? 1 : 0);
    std::vector<std::uint8_t> out(text.size() / 4 * 3 - padding);
    const char* from = text.data();
    std::uint8_t* to = out.data();
    for (std::size_t i = 0; i < whole; ++i, from += 4, to += 3) {
        const std::uint8_t a = digit(from[0]), b = digit(from[1]), c = digit(from[2]),
                           d = digit(from[3]);
        // Valid digits are at most 63, so bit 7 of the combined value is set only when at least
        // one of them is `invalid`.
        if ((a | b | c | d) & 0x80) return std::nullopt;
        const std::uint32_t n = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) |
                                (std::uint32_t{c} << 6) | std::uint32_t{d};
        to[0] = static_cast<std::uint8_t>(n >> 16);
        to[1] = static_cast<std::uint8_t>(n >> 8);
        to[2] = static_cast<std::uint8_t>(n);
    }
    if (padding > 0) {
        const std::uint8_t a = digit(from[0]), b = digit(from[1]);
        // With two "=" the third digit counts as 0; looking it up would give `invalid` and refuse
        // well-formed text.
        const std::uint8_t c = padding == 1 ? digit(from[2]) : 0;
        if ((a | b | c) & 0x80) return std::nullopt;
        const std::uint32_t n =
            (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6);
        to[0] = static_cast<std::uint8_t>(n >> 16);
        if (padding == 1) to[1] = static_cast<std::uint8_t>(n >> 8);
    }
    return out;
}

}  // namespace quorvel::Base64
