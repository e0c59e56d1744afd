#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace quorvel {

// The temporary files our writes leave behind when they are interrupted (a kill, a power cut).
namespace TemporaryFiles {

// How old a temporary file must be before no running write can still own it.
inline constexpr std::chrono::seconds staleAge{60};

// Removes from `folder` the regular files named `prefix` followed by exactly six letters or
// digits (what mkstemp makes of "<prefix>XXXXXX") whose last change is older than `age`.
// Nothing else is touched, links are not followed, and nothing fails: the number removed.
std::size_t removeStale(const std::filesystem::path& folder, std::string_view prefix,
                        std::chrono::seconds age = staleAge);

}  // namespace TemporaryFiles

}  // namespace quorvel
