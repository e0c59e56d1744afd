/*
 * Checks the pure geometry behind the card and the Dock's area, with screens, panels and windows
 * passed in as plain rectangles. Input frames and the card's frame count y upwards from the
 * bottom, while the Dock area comes back with y counted downwards from the top. Both functions
 * give no value when there is no screen.
 */
#include <gtest/gtest.h>

#include "core/scroll/DockScrollPlacement.h"

namespace quorvel {
namespace {

using namespace DockScrollPlacement;

// A 1440 x 900 primary screen with a 64-point Dock reserved at the bottom, menu bar 25.
const ScreenArea bottomDock{{0, 0, 1440, 900}, {0, 64, 1440, 811}};
// A second screen to the right.
const ScreenArea second{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1055}};

// The card is centred along the Dock's edge, (1440 - 348) / 2 = 546, and stands 8 beyond the
// farthest thing there. With no rows that is 64 + 8 = 72; a row from 68 with height 62 reaches 130
// and gives 138. A panel that merely shares the border at x 1440 overlaps nothing and is ignored.
// The tall stack would put the card at 776 and its top at 926, so it is pulled down to 875 - 150 =
// 725.
TEST(DockScrollPlacement, TheCardStandsBeyondTheDockOrTheFarthestRowOnItsScreen) {
    const Size card{348, 150};
    const struct {
        const char* name;
        std::vector<ScreenArea> screens;
        DockPosition side;
        std::vector<Rect> panels;
        Rect expected;
    } cases[] = {
        {"no rows", {bottomDock}, DockPosition::bottom, {}, {546, 72, 348, 150}},
        {"a row reaching 130",
         {bottomDock},
         DockPosition::bottom,
         {{400, 68, 640, 62}},
         {546, 138, 348, 150}},
        {"a row on another screen",
         {bottomDock, second},
         DockPosition::bottom,
         {{1600, 68, 640, 300}},
         {546, 72, 348, 150}},
        {"a panel that only touches the screen",
         {bottomDock, second},
         DockPosition::bottom,
         {{1440, 68, 640, 300}},
         {546, 72, 348, 150}},
        {"left Dock",
         {{{0, 0, 1440, 900}, {70, 0, 1370, 875}}},
         DockPosition::left,
         {},
         {78, 375, 348, 150}},
        {"right Dock beyond a bar",
         {{{0, 0, 1440, 900}, {0, 0, 1370, 875}}},
         DockPosition::right,
         {{1300, 300, 66, 300}},
         {1440 - 140 - 8 - 348, 375, 348, 150}},
        {"a stack too tall: kept inside the visible frame",
         {bottomDock},
         DockPosition::bottom,
         {{400, 68, 640, 700}},
         {546, 900 - 25 - 150, 348, 150}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(computeCardFrame(c.screens, c.side, 48, c.panels, card), c.expected) << c.name;
    }
    EXPECT_EQ(computeCardFrame({}, DockPosition::bottom, 48, {}, card), std::nullopt);
}

// Reserved space is enough to prove a Dock: 64 at the bottom gives y 900 - 64 = 836. A hidden Dock
// reserves nothing, so its window has to be on screen, and the height cannot come from the visible
// frame. A window that fills the whole screen removes the area even where space is reserved.
TEST(DockScrollPlacement, TheDockAreaNeedsAShowingDockAndNoFullScreenApp) {
    const ScreenArea hiddenDock{{0, 0, 1440, 900}, {0, 0, 1440, 875}};
    const struct {
        const char* name;
        ScreenArea screen;
        bool dockWindow;
        std::vector<Rect> windows;
        std::optional<Rect> expected;
    } cases[] = {
        {"reserved", bottomDock, false, {}, Rect{0, 836, 1440, 64}},
        {"hidden Dock with its window on screen", hiddenDock, true, {}, Rect{0, 829, 1440, 71}},
        {"hidden Dock, no window", hiddenDock, false, {}, std::nullopt},
        {"an app in full screen", bottomDock, true, {{0, 0, 1440, 900}}, std::nullopt},
        {"an ordinary window", bottomDock, true, {{10, 10, 800, 600}}, Rect{0, 836, 1440, 64}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(computeDockArea({c.screen}, DockPosition::bottom, 48, c.dockWindow, c.windows),
                  c.expected)
            << c.name;
    }
    EXPECT_EQ(computeDockArea({}, DockPosition::bottom, 48, true, {}), std::nullopt);
}

}  // namespace
}  // namespace quorvel
