#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::Base64 {

// Padded standard Base64.
std::string encoded(const std::vector<std::uint8_t>& bytes);
// The same text appended to `out`, for a writer that reuses one buffer.
void appendEncoded(const std::vector<std::uint8_t>& bytes, std::string& out);
// Strict: padded to a multiple of four, no whitespace, "=" only at the end.
std::optional<std::vector<std::uint8_t>> decoded(std::string_view text);

}  // namespace quorvel::Base64
