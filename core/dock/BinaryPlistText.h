#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Texts between our UTF-8 and the binary format's big-endian UTF-16.
namespace BinaryPlistText {

// Appends the UTF-8 form of `units` big-endian UTF-16 code units. False for UTF-16 that is not
// well formed (a surrogate without its partner).
bool utf16ToUtf8(const std::uint8_t* units, std::size_t count, std::string& out);

// Appends the big-endian UTF-16 form of the text and answers the number of code units; none
// (nothing appended) when the text is not well-formed UTF-8.
bool utf8ToUtf16(std::string_view text, std::vector<std::uint8_t>& out, std::size_t& units);

bool isAscii(std::string_view text);

}  // namespace BinaryPlistText

}  // namespace quorvel
