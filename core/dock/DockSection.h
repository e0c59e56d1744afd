#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

// The Dock's two tile lists: apps ("persistent-apps") and others ("persistent-others").
enum class DockSection { apps, others };

std::string_view toString(DockSection section);  // "apps", "others"
std::optional<DockSection> dockSectionFromString(std::string_view text);
std::string_view key(DockSection section);  // the Dock key of the section

}  // namespace quorvel
