#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel {

// One backup file of the Dock's domain.
struct DockBackup {
    enum class Kind { original, beforeRestore, manual };
    // Microseconds reach back far enough for the distant past.
    using Time = std::chrono::sys_time<std::chrono::microseconds>;
    // The date of a backup whose file date cannot be read: 0001-01-01 00:00:00 UTC.
    static constexpr Time distantPast =
        std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1};

    std::filesystem::path url;  // the file; also its identity in lists
    Kind kind = Kind::manual;
    Time date = distantPast;  // when the file was created

    const std::filesystem::path& id() const { return url; }
    bool operator==(const DockBackup&) const = default;
};

std::string_view toString(DockBackup::Kind kind);  // "original", "beforeRestore", "manual"
std::optional<DockBackup::Kind> dockBackupKindFromString(std::string_view text);

}  // namespace quorvel
