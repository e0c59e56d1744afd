#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::Base64 {

// Padded standard Base64.
std::string encoded(const std::vector<std::uint8_t>& bytes);
// Strict: padded to a multiple of four, no whitespace, "=" only at the end.
std::optional<std::vector<std::uint8_t>> decoded(std::string_view text);

}  // namespace quorvel::Base64
