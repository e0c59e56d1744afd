#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::JsonIndent {

// Appends `compact`, a value as JsonOutput writes it without `pretty`, laid out as JsonOutput
// writes it with `pretty` when the value stands `depth` containers deep. Kept texts stay compact,
// about half their laid-out size, and are laid out only when a file is put together.
void appendPretty(std::string& out, std::string_view compact, std::size_t depth);

}  // namespace quorvel::JsonIndent
