#include <gtest/gtest.h>

#include <limits>

#include "core/dock/DockLayout.h"
#include "platform/ScreenCoordinates.h"
#include "platform/X11DockPlace.h"

namespace quorvel {
namespace {

TEST(ScreenCoordinatesTest, convertsBothWaysWithAPrimaryScreenAwayFromTheOrigin) {
    // The primary screen of 1440 × 900 sits at (200, 100) of Qt's virtual desktop.
    const ScreenCoordinates coordinates(QRect(200, 100, 1440, 900));
    struct Case {
        QRectF global;
        Rect screen;  // bottom-left origin, y up
        Rect server;  // top-left origin, y down
    };
    const Case cases[] = {
        {{200, 100, 1440, 900}, {0, 0, 1440, 900}, {0, 0, 1440, 900}},
        {{620, 925, 600, 64}, {420, 11, 600, 64}, {420, 825, 600, 64}},
        // A screen to the left of and above the primary one.
        {{0, 0, 200, 300}, {-200, 700, 200, 300}, {-200, -100, 200, 300}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coordinates.toScreenSpace(c.global), c.screen);
        EXPECT_EQ(coordinates.fromScreenSpace(c.screen), c.global);
        EXPECT_EQ(coordinates.toWindowServer(c.global), c.server);
        EXPECT_EQ(coordinates.fromWindowServer(c.server), c.global);
    }
    // X11 pixels at a device pixel ratio of 2 are half as many points.
    EXPECT_EQ(ScreenCoordinates(QRect(0, 0, 720, 450), 2.0).fromPixels(QRect(10, 20, 100, 50)),
              QRectF(5, 10, 50, 25));
}

TEST(ScreenCoordinatesTest, roundsToAFrameTheWindowSystemCanTake) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ScreenCoordinates::rounded(QRectF(0.5, -0.5, 10.4, 10.6)), QRect(1, -1, 10, 11));
    EXPECT_EQ(ScreenCoordinates::rounded(QRectF(nan, 1e12, -5, 0)), QRect(0, 1000000, 1, 1));
}

TEST(DockPlaceTest, withoutItsWindowTheDocksStripComesFromItsPreferences) {
    struct Case {
        std::optional<DockLayout> layout;
        std::optional<DockReservation> reservation;
    };
    const Case cases[] = {
        {std::nullopt, DockReservation{DockPosition::bottom, 71}},
        {DockLayout::make({}, {}, 48.0, {}, {}, DockPosition::left),
         DockReservation{DockPosition::left, 71}},
        {DockLayout::make({}, {}, 10.0), DockReservation{DockPosition::bottom, 39}},
        {DockLayout::make({}, {}, 300.0, {}, {}, DockPosition::right),
         DockReservation{DockPosition::right, 151}},
        {DockLayout::make({}, {}, std::numeric_limits<double>::infinity()),
         DockReservation{DockPosition::bottom, 71}},
        {DockLayout::make({}, {}, 48.0, {}, {}, {}, true), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(X11DockPlace::fromPreferences(c.layout), c.reservation);
    }
}

TEST(DockPlaceTest, aStrutCountsOnlyWithinThePrimaryScreenAndNotAtAllBeyondHalfOfIt) {
    struct Case {
        double strut, rootExtent, start, end;
        bool farEdge;
        double thickness;
    };
    const Case cases[] = {
        {71, 900, 0, 900, true, 71},        // bottom of a lone screen
        {251, 1080, 0, 900, true, 71},      // the root reaches 180 below the primary screen
        {100, 2880, 1440, 2880, false, 0},  // a left strut that ends before the primary screen
        {5000, 900, 0, 900, true, 0},       // larger than the screen
        {451, 900, 0, 900, true, 0},        // more than half of it
        {450, 900, 0, 900, true, 450},      // half of it
        {630, 1080, 0, 900, true, 450},     // half of it, measured from the root's edge
        {0, 900, 0, 900, true, 0},         {10, 900, 0, 0, true, 0},  // a screen of no size
    };
    for (const Case& c : cases) {
        EXPECT_EQ(X11DockPlace::strutThickness(c.strut, c.rootExtent, c.start, c.end, c.farEdge),
                  c.thickness);
    }
}

}  // namespace
}  // namespace quorvel
