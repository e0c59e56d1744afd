/*
 * Checks the arithmetic that turns a tile size, a screen edge and a dock length into a window
 * frame and the twelve strut numbers that keep other windows off it. The frame is centred along
 * its edge of the primary screen. The strut is counted from the edge of the whole desktop, so the
 * two differ when screens are side by side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DockStrip.h"

namespace quorvel {
namespace {

TEST(DockStrip, thicknessIsTheClampedTileSizePlus23) {
    EXPECT_EQ(DockStrip::thickness(48), 71);
    // Sizes are held between 16 and 128, so 4 gives 16 + 23 = 39. One that is not finite counts as
    // 48.
    EXPECT_EQ(DockStrip::thickness(4), 39);
    EXPECT_EQ(DockStrip::thickness(500), 151);
    EXPECT_EQ(DockStrip::thickness(std::numeric_limits<double>::quiet_NaN()), 71);
    EXPECT_EQ(DockStrip::thickness(std::numeric_limits<double>::infinity()), 71);
}

TEST(DockStrip, sitsAtItsEdgeOfThePrimaryScreenAndReservesItFromTheRootsEdge) {
    // Two screens side by side, the primary one on the right and lower than the other's top.
    const QRect desktop(0, 0, 3200, 1200);
    const QRect primary(1280, 400, 1920, 800);
    struct Case {
        DockPosition edge;
        QRect frame;
        std::array<quint32, 12> strut;
    };
    // On the left, the frame starts at y = 400 + (800 - 200) / 2 = 700 and its last row is 899.
    // The strut is 1280 + 71 = 1351 because it also spans the screen to the left.
    const std::vector<Case> cases = {
        {DockPosition::bottom,
         QRect(2140, 1129, 200, 71),
         {0, 0, 0, 71, 0, 0, 0, 0, 0, 0, 2140, 2339}},
        {DockPosition::left,
         QRect(1280, 700, 71, 200),
         {1351, 0, 0, 0, 700, 899, 0, 0, 0, 0, 0, 0}},
        {DockPosition::right, QRect(3129, 700, 71, 200), {0, 71, 0, 0, 0, 0, 700, 899, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const DockStrip strip = DockStrip::place(desktop, primary, c.edge, 48, 200, false);
        EXPECT_EQ(strip.frame, c.frame) << static_cast<int>(c.edge);
        EXPECT_EQ(strip.strut, c.strut) << static_cast<int>(c.edge);
        EXPECT_TRUE(strip.reserves);
    }
}

TEST(DockStrip, hidingReservesNothingAndALongDockIsCutToTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    const DockStrip hidden = DockStrip::place(screen, screen, DockPosition::bottom, 48, 300, true);
    EXPECT_FALSE(hidden.reserves);
    EXPECT_EQ(hidden.strut, (std::array<quint32, 12>{}));
    EXPECT_EQ(hidden.frame, QRect(490, 729, 300, 71));

    const DockStrip longDock =
        DockStrip::place(screen, screen, DockPosition::left, 48, 5000, false);
    EXPECT_EQ(longDock.frame, QRect(0, 0, 71, 800));
}

}  // namespace
}  // namespace quorvel
