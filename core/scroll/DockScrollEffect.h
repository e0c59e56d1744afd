#pragma once

#include <optional>

#include "core/dock/Uuid.h"

namespace quorvel {

// What the application must do after the scroll session decided.
struct DockScrollEffect {
    enum class Kind {
        preview,   // show or refresh the card for `id`
        switchTo,  // hide the card and switch the Dock to `id`
        none,
        hide,  // hide the card
    };

    Kind kind = Kind::none;
    std::optional<Uuid> id;  // set for preview and switchTo only

    bool operator==(const DockScrollEffect&) const = default;

    static DockScrollEffect preview(const Uuid& id) { return {Kind::preview, id}; }
    static DockScrollEffect switchTo(const Uuid& id) { return {Kind::switchTo, id}; }
    static DockScrollEffect nothing() { return {}; }
    static DockScrollEffect hide() { return {Kind::hide, std::nullopt}; }
};

}  // namespace quorvel
