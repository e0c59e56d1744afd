/*
 * Converts strictly in both directions between UTF-8 and big-endian UTF-16 bytes: ill-formed input
 * makes a conversion fail instead of yielding replacement characters. Each direction goes by way
 * of single code points, which the helpers encode, and surrogate pairs are joined or split between
 * them. Output is appended to the caller's buffer.
 */
#include "core/dock/BinaryPlistText.h"

namespace quorvel::BinaryPlistText {

namespace {

// Does not check the code point: its caller passes neither surrogates nor anything above 0x10FFFF.
// 0xE9 becomes C3 A9.
void appendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void appendUnit(std::uint32_t unit, std::vector<std::uint8_t>& out) {
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
}

// The code point starting at `at`, advancing past it; none for anything that is not the shortest
// form of a scalar value.
bool nextCodePoint(std::string_view text, std::size_t& at, std::uint32_t& code) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(at);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        ++at;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        // Continuation bytes, C0 and C1 (which could only start overlong forms) and leads above F4
        // (beyond 0x10FFFF) end here.
        return false;
    }
    // `at` is below the size, so the subtraction cannot wrap.
    if (text.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length. E0 80 80 decodes to 0, below 0x800, and is refused as overlong; ED A0 80
    // decodes to the surrogate 0xD800.
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return false;
    }
    at += length;
    return true;
}

}  // namespace

// `units` must hold 2 * count bytes. On failure `out` keeps what was appended before the bad unit.
bool utf16ToUtf8(const std::uint8_t* units, std::size_t count, std::string& out) {
    out.reserve(out.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t unit = (std::uint32_t{units[2 * i]} << 8) | units[2 * i + 1];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= count) return false;
            std::uint32_t next = (std::uint32_t{units[2 * i + 2]} << 8) | units[2 * i + 3];
            if (next < 0xDC00 || next > 0xDFFF) return false;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
            // The pair used two units, so the low half is skipped.
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        } else {
            appendUtf8(unit, out);
        }
    }
    return true;
}

bool utf8ToUtf16(std::string_view text, std::vector<std::uint8_t>& out, std::size_t& units) {
    const std::size_t start = out.size();
    units = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code = 0;
        if (!nextCodePoint(text, at, code)) {
            // Takes back the units already appended, leaving earlier contents alone.
            out.resize(start);
            return false;
        }
        if (code >= 0x10000) {
            // 0x1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
            code -= 0x10000;
            appendUnit(0xD800 + (code >> 10), out);
            appendUnit(0xDC00 + (code & 0x3FF), out);
            units += 2;
        } else {
            appendUnit(code, out);
            units += 1;
        }
    }
    return true;
}

bool isAscii(std::string_view text) {
    for (char c : text) {
        // The cast matters where char is signed and such bytes would compare as negative.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace quorvel::BinaryPlistText
