#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/bars/RunningApp.h"
#include "core/dock/DockLayout.h"

namespace quorvel {

// What a mirroring display bar shows, as an ordinary layout: the Finder (when it runs and the
// Dock lacks it), the Dock's apps unchanged, the running apps the Dock lacks, the Dock's others
// unchanged, and the Dock's tile size as an integer.
namespace MirrorList {

inline constexpr std::string_view finderID = "com.apple.finder";
inline constexpr std::string_view finderPath = "/System/Library/CoreServices/Finder.app";

// `dock` is none while no layout of the Dock has been read; `running` in the application's order.
DockLayout layout(const std::optional<DockLayout>& dock, const std::vector<RunningApp>& running);

}  // namespace MirrorList

}  // namespace quorvel
