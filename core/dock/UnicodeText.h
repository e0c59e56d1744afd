#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// The Unicode rules names and texts need (ICU underneath). Texts are UTF-8.
namespace UnicodeText {
// Canonically equivalent texts are equal ("é" precomposed equals "e" + U+0301).
bool canonicallyEqual(std::string_view a, std::string_view b);
// Full Unicode lower-casing (not byte-wise ASCII).
std::string lowercased(std::string_view text);
// The number of user-perceived characters (extended grapheme clusters).
std::size_t characterCount(std::string_view text);
// The first `count` user-perceived characters.
std::string prefixCharacters(std::string_view text, std::size_t count);
}  // namespace UnicodeText

}  // namespace quorvel
