/*
 * Checks where rows and display bars go and when they show, mostly through tables of named cases.
 * The values build on each other: dockSpot() finds the Dock from the screens' insets or estimates
 * it, a base depth adds a gap of 4 to its thickness, and the frame functions turn a depth into a
 * rectangle on the screen. Visibility is decided separately, from the Dock's state and full-screen
 * windows. Screen rectangles have their origin at the bottom left with y growing upwards. Results
 * are compared exactly, so rounding and clamping are part of what is checked.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/bars/BarPlacement.h"
#include "core/bars/BarRow.h"
#include "core/bars/BarVisibility.h"
#include "core/bars/DisplayBar.h"

namespace quorvel {
namespace {

// Used as input and never as an expected value, since NaN does not even equal itself.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A screen whose visible rectangle gives up the given insets of its frame.
ScreenArea screen(Rect frame, double bottom = 0, double left = 0, double right = 0,
                  double top = 25) {
    // With y growing upwards, the bottom inset raises the origin while the top one only shortens
    // the height: laptop with a bottom inset of 70 gives {0, 70, 1440, 805}, as 900 - 70 - 25 =
    // 805.
    return {frame,
            {frame.x + left, frame.y + bottom, frame.width - left - right,
             frame.height - bottom - top}};
}

const Rect laptop{0, 0, 1440, 900};

// An inset of at least 10 at the bottom, left or right is taken as the Dock itself, and then the
// intended side and the tile size do not matter. Otherwise the spot is a guess on screen 0 at the
// intended side, with the last field false and a thickness of the tile size plus 23: 48 + 23 = 71.
// Screens are taken in order, so an inset of 50 on the second beats 70 on the third.
TEST(DockSpot, FoundFromTheScreensInsetsOrEstimated) {
    const struct {
        const char* name;
        std::vector<ScreenArea> screens;
        DockPosition intended;
        double tileSize;
        std::optional<DockSpot> expected;
    } cases[] = {
        {"the example screen",
         {{laptop, {0, 70, 1440, 805}}},
         DockPosition::left,
         48,
         DockSpot{0, DockPosition::bottom, 70, true}},
        {"an inset of 9 counts for nothing",
         {screen(laptop, 9)},
         DockPosition::bottom,
         48,
         DockSpot{0, DockPosition::bottom, 71, false}},
        {"a left inset of 10 counts",
         {screen(laptop, 9, 10)},
         DockPosition::bottom,
         48,
         DockSpot{0, DockPosition::left, 10, true}},
        {"bottom wins a tie with left",
         {screen(laptop, 60, 60)},
         DockPosition::right,
         48,
         DockSpot{0, DockPosition::bottom, 60, true}},
        {"the largest inset wins",
         {screen(laptop, 0, 60, 61)},
         DockPosition::bottom,
         48,
         DockSpot{0, DockPosition::right, 61, true}},
        {"the top edge is never the Dock's",
         {screen(laptop, 0, 0, 0, 80)},
         DockPosition::bottom,
         48,
         DockSpot{0, DockPosition::bottom, 71, false}},
        {"the first screen with an inset holds the Dock",
         {screen(laptop), screen({1440, 0, 1920, 1080}, 0, 0, 50),
          screen({-1920, 0, 1920, 1080}, 70)},
         DockPosition::bottom,
         48,
         DockSpot{1, DockPosition::right, 50, true}},
        {"a hidden Dock with a small tile size",
         {screen(laptop)},
         DockPosition::left,
         12,
         DockSpot{0, DockPosition::left, 39, false}},
        {"a hidden Dock with a damaged tile size",
         {screen(laptop)},
         DockPosition::right,
         nan,
         DockSpot{0, DockPosition::right, 71, false}},
        {"no screens", {}, DockPosition::bottom, 48, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarPlacement::dockSpot(c.screens, c.intended, c.tileSize), c.expected) << c.name;
    }
}

TEST(DockSpot, ThicknessAndTileSize) {
    // The tile size is held to 16 to 128 before 23 is added: 10 counts as 16 and gives 39, 500
    // counts as 128 and gives 151. Infinity, NaN and 1e300 are not clamped but replaced by 48,
    // which gives 71.
    const struct {
        double tileSize;
        double thickness;
    } thicknesses[] = {{16, 39},   {10, 39},  {-3, 39},  {48, 71},   {128, 151},
                       {500, 151}, {inf, 71}, {nan, 71}, {1e300, 71}};
    for (const auto& c : thicknesses) {
        EXPECT_EQ(BarPlacement::estimatedThickness(c.tileSize), c.thickness) << c.tileSize;
    }

    // A measured thickness decides and the preference is ignored: 70 - 23 = 47, while 30 - 23 = 7
    // is raised to 16 and 200 - 23 = 177 is cut to 128. With an estimated spot the preference is
    // used, in the same range. NaN in whichever value is used gives 48, so a damaged measurement
    // does not fall back to the preference of 36.
    const struct {
        DockSpot spot;
        double preference;
        double expected;
    } tiles[] = {
        {{0, DockPosition::bottom, 70, true}, 200, 47},
        {{0, DockPosition::bottom, 30, true}, 48, 16},
        {{0, DockPosition::bottom, 200, true}, 48, 128},
        {{0, DockPosition::bottom, 71, false}, 200, 128},
        {{0, DockPosition::bottom, 71, false}, 36, 36},
        {{0, DockPosition::bottom, 71, false}, nan, 48},
        {{0, DockPosition::bottom, nan, true}, 36, 48},
    };
    for (const auto& c : tiles) {
        EXPECT_EQ(BarPlacement::dockTileSize(c.spot, c.preference), c.expected)
            << c.spot.thickness << " " << c.preference;
    }
}

TEST(BarPlacement, RowsStackFromTheDock) {
    const DockSpot reserved{0, DockPosition::bottom, 70, true};
    const DockSpot hidden{0, DockPosition::bottom, 71, false};
    // A measured Dock takes its room even when the flag is false: 70 + 4 = 74. An estimated one
    // does so only when the flag is true, 71 + 4 = 75; otherwise just the gap of 4 remains.
    EXPECT_EQ(BarPlacement::baseDepth(reserved, false), 74);
    EXPECT_EQ(BarPlacement::baseDepth(hidden, true), 75);
    EXPECT_EQ(BarPlacement::baseDepth(hidden, false), 4);

    EXPECT_EQ(BarPlacement::stackOffsets({}, 4), std::vector<double>{});
    EXPECT_EQ(BarPlacement::stackOffsets({50}, 4), std::vector<double>{0});
    // Each offset is the one before plus that row's thickness and the gap: 50 + 4 = 54, then 54 +
    // 60 + 4 = 118. The last row's own thickness moves nothing.
    EXPECT_EQ(BarPlacement::stackOffsets({50, 60, 70}, 4), (std::vector<double>{0, 54, 118}));
}

// Depth is measured from the edge of the frame, not of the visible rectangle, so a bottom panel at
// 74 lies at y 74 and not at 70 + 74. Panels are centred on the frame as well, then pushed to a
// margin of 8. A length of 1430 would start at x 5 and is moved to 8; a side panel of 800 would
// start at y 50 and is moved to 70 + 8 = 78. The near margin wins when both cannot be kept.
TEST(BarPlacement, PanelFrames) {
    const ScreenArea main = screen(laptop, 70);
    // Negative coordinates show the direction of rounding: the centre is at -870, so a width of 1
    // starts at -870.5 and becomes -871, while 100 + 4.5 becomes 105.
    const ScreenArea left = screen({-1740, 100, 1740, 1000}, 0, 0, 0, 50);
    const struct {
        const char* name;
        Size size;
        double depth;
        DockPosition side;
        ScreenArea area;
        Rect expected;
    } cases[] = {
        {"centred on the bottom edge",
         {300, 60},
         74,
         DockPosition::bottom,
         main,
         {570, 74, 300, 60}},
        {"wider than the screen", {1500, 60}, 4, DockPosition::bottom, main, {8, 4, 1500, 60}},
        {"too long for both margins", {1430, 60}, 4, DockPosition::bottom, main, {8, 4, 1430, 60}},
        {"halves away from zero", {1, 40}, 4.5, DockPosition::bottom, left, {-871, 105, 1, 40}},
        {"left edge", {60, 300}, 75, DockPosition::left, main, {75, 300, 60, 300}},
        {"right edge", {60, 300}, 75, DockPosition::right, main, {1305, 300, 60, 300}},
        {"taller than the visible height less 16",
         {60, 800},
         4,
         DockPosition::left,
         main,
         {4, 78, 60, 800}},
        {"side panel kept above the visible rect's bottom margin",
         {60, 780},
         4,
         DockPosition::right,
         main,
         {1376, 78, 60, 780}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarPlacement::frame(c.size, c.depth, c.side, c.area), c.expected) << c.name;
    }
}

TEST(BarPlacement, RoomAndIconFitting) {
    const ScreenArea main = screen(laptop, 70);
    // A margin of 8 at both ends is taken off: 1440 - 16 = 1424 along the bottom. The sides use
    // the visible height, 805 - 16 = 789.
    EXPECT_EQ(BarPlacement::availableLength(DockPosition::bottom, main), 1424);
    EXPECT_EQ(BarPlacement::availableLength(DockPosition::left, main), 789);
    EXPECT_EQ(BarPlacement::availableLength(DockPosition::right, main), 789);

    // Ten icons have nine gaps of 6 between them, and the result is rounded down: (704 - 170 - 54)
    // / 10 = 48, but one point less gives 47.9 and so 47. The size never exceeds the preferred one
    // nor, in these cases, drops below 16. A count of zero or less returns the preferred size,
    // which avoids dividing by it.
    const struct {
        double preferred;
        int count;
        double available;
        double fixed;
        double expected;
    } cases[] = {
        {48, 10, 600, 170, 37}, {48, 10, 900, 170, 48}, {48, 10, 200, 170, 16},
        {48, 10, 704, 170, 48}, {48, 10, 703, 170, 47}, {48, 0, 10, 170, 48},
        {48, -2, 10, 170, 48},  {60, 1, 100, 70, 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarPlacement::fittingIconSize(c.preferred, c.count, c.available, 6, c.fixed),
                  c.expected)
            << c.count << " icons into " << c.available;
    }
}

TEST(BarPlacement, QuartzRectangles) {
    // Flips y between an origin at the bottom and one at the top, using the height passed in: 900
    // - 20 - 50 = 830. The same call turns the result back.
    EXPECT_EQ(BarPlacement::quartzRect({10, 20, 100, 50}, 900), (Rect{10, 830, 100, 50}));
    EXPECT_EQ(BarPlacement::quartzRect({1440, -300, 1920, 1080}, 900),
              (Rect{1440, 120, 1920, 1080}));
}

// A single window has to cover the display. One point short is tolerated and three are not, and a
// window of the right size elsewhere does not count.
TEST(BarVisibility, FullScreenApps) {
    const Rect display{0, 0, 1440, 900};
    const struct {
        const char* name;
        std::vector<Rect> windows;
        bool expected;
    } cases[] = {
        {"no windows", {}, false},
        {"a window the size of the display", {{0, 0, 1440, 900}}, true},
        {"a window one point short", {{0, 0, 1440, 899}}, true},
        {"a window 3 points short on one side", {{3, 0, 1437, 900}}, false},
        {"an ordinary window", {{100, 100, 800, 600}}, false},
        {"a larger window among others", {{100, 100, 800, 600}, {-10, -10, 1460, 920}}, true},
        {"a window on another display", {{1440, 0, 1440, 900}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarVisibility::fullScreenApp(c.windows, display), c.expected) << c.name;
    }
}

TEST(BarVisibility, DockAndRowsShowing) {
    const DockSpot reserved{0, DockPosition::bottom, 70, true};
    const DockSpot hidden{0, DockPosition::bottom, 71, false};
    // Either a measured spot or a true first flag is enough, but a true last flag overrules both.
    EXPECT_TRUE(BarVisibility::dockShowing(false, reserved, false));
    EXPECT_TRUE(BarVisibility::dockShowing(true, hidden, false));
    EXPECT_FALSE(BarVisibility::dockShowing(false, hidden, false));
    EXPECT_FALSE(BarVisibility::dockShowing(true, reserved, true));

    BarRow follows;
    BarRow stays;
    // `follows` keeps the default, which is to hide with the Dock. Full screen hides both rows,
    // whatever this setting says.
    stays.hideWithDock = false;
    const struct {
        const BarRow& row;
        bool dockShowing;
        bool fullScreen;
        bool expected;
    } cases[] = {
        {follows, true, false, true}, {follows, false, false, false}, {stays, false, false, true},
        {stays, true, true, false},   {follows, true, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarVisibility::shows(c.row, c.dockShowing, c.fullScreen), c.expected)
            << c.row.hideWithDock << c.dockShowing << c.fullScreen;
    }
}

// Room is made only when the bar asks for it and shares the Dock's edge on a display where the
// Dock can appear. The measured 70 applies to the Dock's own screen; on another display with
// separate Spaces the thickness is estimated from the tile size, 48 + 23 + 4 = 75.
TEST(DisplayBarPlacement, MakesRoomForTheDockWhereItCanAppear) {
    const DockSpot reserved{0, DockPosition::bottom, 70, true};
    // The 39 is deliberately at odds with the tile size of 36 used below: the expected 63 is 36 +
    // 23 + 4, so an estimated spot's own thickness is not used.
    const DockSpot hidden{0, DockPosition::bottom, 39, false};
    DisplayBar bottom;
    DisplayBar noRoom;
    noRoom.leaveRoomForDock = false;
    DisplayBar leftEdge;
    leftEdge.edge = DockPosition::left;
    const struct {
        const char* name;
        const DisplayBar& bar;
        int displayIndex;
        std::optional<DockSpot> spot;
        bool separateSpaces;
        double tileSize;
        double expected;
    } cases[] = {
        {"the Dock's screen, reserved", bottom, 0, reserved, false, 48, 74},
        {"another display, one Space", bottom, 1, reserved, false, 48, 4},
        {"another display, separate Spaces", bottom, 1, reserved, true, 48, 75},
        {"separate Spaces, small tiles", bottom, 1, reserved, true, 10, 43},
        {"the Dock's screen, hidden Dock", bottom, 0, hidden, false, 36, 63},
        {"no room asked", noRoom, 0, reserved, false, 48, 4},
        {"another edge", leftEdge, 0, reserved, false, 48, 4},
        {"no Dock found", bottom, 0, std::nullopt, true, 48, 4},
        {"damaged tile size", bottom, 1, reserved, true, nan, 75},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarPlacement::displayBaseDepth(c.bar, c.displayIndex, c.spot, c.separateSpaces,
                                                 c.tileSize),
                  c.expected)
            << c.name;
    }
    // The edge has to match and a spot has to be known. Separate Spaces lift only the condition
    // that the display is the Dock's own.
    EXPECT_TRUE(BarPlacement::dockCanAppear(0, DockPosition::bottom, reserved, false));
    EXPECT_FALSE(BarPlacement::dockCanAppear(1, DockPosition::bottom, reserved, false));
    EXPECT_TRUE(BarPlacement::dockCanAppear(1, DockPosition::bottom, reserved, true));
    EXPECT_FALSE(BarPlacement::dockCanAppear(0, DockPosition::right, reserved, true));
    EXPECT_FALSE(BarPlacement::dockCanAppear(0, DockPosition::bottom, std::nullopt, true));
}

TEST(DisplayBarPlacement, FramesClearTheRows) {
    const DockSpot reserved{0, DockPosition::bottom, 70, true};
    const ScreenArea main = screen(laptop, 70);
    DisplayBar bar;
    // The last argument is the depth the rows already take up, and the larger depth wins: 120 over
    // 70 + 4 = 74, and 74 over 0.
    EXPECT_EQ(BarPlacement::displayBarFrame({300, 60}, bar, 0, main, reserved, false, 47, 120),
              (Rect{570, 120, 300, 60}));
    EXPECT_EQ(BarPlacement::displayBarFrame({300, 60}, bar, 0, main, reserved, false, 47, 0),
              (Rect{570, 74, 300, 60}));
    // On the right edge there is no Dock to clear, so just the gap of 4 remains: 1440 - 4 - 60 =
    // 1376.
    bar.edge = DockPosition::right;
    EXPECT_EQ(BarPlacement::displayBarFrame({60, 300}, bar, 0, main, reserved, false, 47, 0),
              (Rect{1376, 300, 60, 300}));
}

}  // namespace
}  // namespace quorvel
