/*
 * Maps a Dock section to its short text and to its key in the Dock's values; dockSectionFromString
 * accepts only the short text, in exactly that spelling.
 */
#include "core/dock/DockSection.h"

#include "core/dock/DockKey.h"

namespace quorvel {

std::string_view toString(DockSection section) {
    return section == DockSection::apps ? "apps" : "others";
}

std::optional<DockSection> dockSectionFromString(std::string_view text) {
    if (text == "apps") return DockSection::apps;
    if (text == "others") return DockSection::others;
    return std::nullopt;
}

std::string_view key(DockSection section) {
    return section == DockSection::apps ? DockKey::apps : DockKey::others;
}

}  // namespace quorvel
