// The display-bar operations of BarSettings: matching a connected display to its stored bar,
// editing, forgetting and listing bars.
#include <algorithm>
#include <set>

#include "core/bars/BarSettings.h"

namespace quorvel {

namespace {

bool isKeyOfAnyDisplay(const std::string& key, const std::vector<ConnectedDisplay>& connected) {
    return std::ranges::any_of(connected, [&](const ConnectedDisplay& d) { return d.key == key; });
}

// The index of the display's bar in `bars`. A bar follows its display by fallback key when the
// display's UUID changed, but is never taken over while its own display is still connected.
std::optional<std::size_t> matchIndex(const std::vector<DisplayBar>& bars,
                                      const ConnectedDisplay& display,
                                      const std::vector<ConnectedDisplay>& connected) {
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (bars[i].key == display.key) return i;
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (bars[i].fallbackKey == display.fallbackKey &&
            !isKeyOfAnyDisplay(bars[i].key, connected)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<DisplayBar> BarSettings::displayBar(
    const ConnectedDisplay& display, const std::vector<ConnectedDisplay>& connected) const {
    if (auto index = matchIndex(displays_, display, connected)) return displays_[*index];
    return std::nullopt;
}

std::optional<DisplayBar> BarSettings::displayBar(const Uuid& id) const {
    auto found = std::ranges::find(displays_, id, &DisplayBar::id);
    if (found == displays_.end()) return std::nullopt;
    return *found;
}

void BarSettings::updateDisplay(const ConnectedDisplay& display,
                                const std::vector<ConnectedDisplay>& connected,
                                const std::function<void(DisplayBar&)>& edit) {
    // The edit goes to the first bar with the matched bar's identifier, which is the matched bar
    // itself unless damaged settings hold two bars under one identifier.
    if (auto index = matchIndex(displays_, display, connected)) {
        const Uuid id = displays_[*index].id;
        auto& bar = *std::ranges::find(displays_, id, &DisplayBar::id);
        bar.key = display.key;
        bar.fallbackKey = display.fallbackKey;
        bar.name = display.name;
        edit(bar);
        return;
    }
    DisplayBar bar = DisplayBar::forDisplay(display);
    edit(bar);
    displays_.push_back(std::move(bar));
}

void BarSettings::updateDisplay(const Uuid& id, const std::function<void(DisplayBar&)>& edit) {
    auto found = std::ranges::find(displays_, id, &DisplayBar::id);
    if (found != displays_.end()) edit(*found);
}

void BarSettings::forgetDisplay(const Uuid& id) {
    std::erase_if(displays_, [&](const DisplayBar& bar) { return bar.id == id; });
}

std::vector<DisplayBar> BarSettings::disconnectedDisplays(
    const std::vector<ConnectedDisplay>& connected) const {
    std::set<Uuid> matched;
    for (const auto& display : connected) {
        if (auto index = matchIndex(displays_, display, connected)) {
            matched.insert(displays_[*index].id);
        }
    }
    std::vector<DisplayBar> result;
    for (const auto& bar : displays_) {
        if (!matched.contains(bar.id)) result.push_back(bar);
    }
    return result;
}

std::vector<ActiveDisplayBar> BarSettings::activeDisplayBars(
    const std::vector<ConnectedDisplay>& displays) const {
    std::vector<ActiveDisplayBar> result;
    std::set<Uuid> shown;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const auto& display = displays[i];
        if (!display.canHaveBar()) continue;
        auto index = matchIndex(displays_, display, displays);
        if (!index) continue;
        const DisplayBar& bar = displays_[*index];
        if (bar.mode == DisplayBarMode::none) continue;
        if (!shown.insert(bar.id).second) continue;
        result.push_back({bar, static_cast<int>(i)});
    }
    return result;
}

}  // namespace quorvel
