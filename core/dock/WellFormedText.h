#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// Texts are UTF-8, but a property list's bytes may hold some that are not. The library file
// writes each ill-formed run as one U+FFFD, the way ICU reads such text.
namespace WellFormedText {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not valid.
inline std::size_t sequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t min = 0;
    char32_t code = 0;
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

// Length of the ill-formed bytes starting at text[i] that one U+FFFD stands for: the longest
// start of a valid sequence there (at least one byte), as the Unicode standard recommends and as
// ICU reads such text, so that a text compared after it was written back compares equal.
inline std::size_t illFormedLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    std::size_t taken = 1;
    while (taken < length && i + taken < text.size()) {
        const unsigned char next = byte(i + taken);
        if (taken == 1 ? next < low || next > high : (next & 0xC0) != 0x80) break;
        ++taken;
    }
    return taken;
}

// Where the first ill-formed byte is; the text's size when there is none.
inline std::size_t firstIllFormed(std::string_view text) {
    std::size_t i = 0;
    for (std::size_t length = 0; i < text.size() && (length = sequenceLength(text, i)) > 0;) {
        i += length;
    }
    return i;
}

inline bool isWellFormed(std::string_view text) {
    return firstIllFormed(text) == text.size();
}

// The text with each ill-formed run replaced by U+FFFD, as the library file writes it.
inline std::string wellFormed(std::string text) {
    std::size_t i = firstIllFormed(text);
    if (i == text.size()) return text;
    std::string out(text, 0, i);
    while (i < text.size()) {
        if (const std::size_t length = sequenceLength(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            i += illFormedLength(text, i);
        }
    }
    return out;
}

}  // namespace WellFormedText

}  // namespace quorvel
