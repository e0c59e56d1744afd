/*
 * Runs scanWindows over hand-made window lists held by an in-memory scanner, and checks which
 * bounds it returns and when it reports a dock window.
 */
#include <gtest/gtest.h>

#include "app/bars/WindowScan.h"
#include "platform/fake/MemoryWindowScanner.h"

namespace quorvel {
namespace {

TEST(WindowScanTest, takesTheDocksFlagAndOtherApplicationsOrdinaryWindows) {
    constexpr qint64 own = 100;
    auto window = [](ScannedWindow::Kind kind, std::optional<qint64> pid, bool dock, Rect bounds) {
        return ScannedWindow{kind, pid, dock, bounds};
    };
    using Kind = ScannedWindow::Kind;
    MemoryWindowScanner scanner;
    scanner.setWindows({
        window(Kind::normal, 200, false, {0, 0, 800, 600}),         // another application's
        window(Kind::normal, std::nullopt, false, {5, 5, 10, 10}),  // owner unknown: counts
        window(Kind::normal, own, false, {0, 0, 1440, 900}),        // this process's
        window(Kind::dock, 300, false, {0, 860, 1440, 40}),         // a desktop panel
        window(Kind::other, 200, false, {0, 0, 100, 20}),           // a menu
        window(Kind::normal, 200, false, {0, 0, 0, 0}),             // no usable bounds
    });
    // Of the six, the first two pass. The panel has kind dock but its flag is false, so it neither
    // raises dockWindowOnScreen nor adds bounds.
    WindowScan scan = scanWindows(scanner, own);
    EXPECT_FALSE(scan.dockWindowOnScreen);
    EXPECT_EQ(scan.windowBounds, (std::vector<Rect>{{0, 0, 800, 600}, {5, 5, 10, 10}}));

    // Process 400 is not the caller's 100, yet its ordinary full-screen window is left out too,
    // because the same process owns the flagged dock window.
    scanner.setWindows({window(Kind::dock, 400, true, {0, 829, 1440, 71}),
                        window(Kind::normal, 400, true, {0, 0, 1440, 900})});
    scan = scanWindows(scanner, own);
    EXPECT_TRUE(scan.dockWindowOnScreen);
    EXPECT_TRUE(scan.windowBounds.empty());

    scanner.setReadable(false);
    EXPECT_EQ(scanWindows(scanner, own), WindowScan());
}

}  // namespace
}  // namespace quorvel
