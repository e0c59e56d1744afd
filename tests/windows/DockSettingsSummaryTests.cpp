/*
 * Fixes the texts that the settings summary shows for a Dock layout and for tiles that were
 * skipped. Layouts are built in memory, often with one app and a single changed value, and the
 * results are compared as strings. Sizes that can't be used fall back to a default, 48 for the
 * tiles and 64 for magnification. Locale and position names are passed in by the test, so apart
 * from the date, which follows the local time zone, the texts don't depend on the machine's
 * settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/views/DockPositionTitle.h"
#include "app/windows/DockSettingsSummary.h"
#include "core/dock/DockKey.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

using namespace DockSettingsSummary;

class DockSettingsSummaryTest : public ::testing::Test {
protected:
    void SetUp() override { windowsTestApplication(); }
    // Starts from a layout with one app and sets `key`, replacing a value already there. The view
    // is turned into a string because the values are keyed by strings.
    static DockLayout with(std::string_view key, PlistValue value) {
        DockLayout layout = layoutOf({"Finder"});
        layout.values.edit()[std::string(key)] = std::move(value);
        return layout;
    }
};

TEST_F(DockSettingsSummaryTest, SizesRoundHalvesAwayFromZeroAndNeverConvertNonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // The last group must give the fallback. 9.3e18 is finite but just above the largest long
    // long, about 9.22e18, so a test for infinity alone would let it through to an undefined
    // conversion.
    struct Case {
        double size;
        long long shown;
    } cases[] = {
        {47.5, 48},         {36.4, 36}, {36.5, 37}, {-0.5, -1},  {0, 0},       {128, 128},
        {std::nan(""), 48}, {inf, 48},  {-inf, 48}, {1e300, 48}, {-1e300, 48}, {9.3e18, 48},
    };
    for (const Case& c : cases) EXPECT_EQ(roundedSize(c.size, 48), c.shown) << c.size;
}

TEST_F(DockSettingsSummaryTest, SizeAndMagnificationTexts) {
    // Here 48 comes from rounding 47.5 up. In the next two checks the same text comes from the
    // default, once for a NaN and once for a missing key.
    EXPECT_EQ(str(sizeText(with(DockKey::tileSize, PlistValue::real(47.5)))), "48 points");
    EXPECT_EQ(str(sizeText(with(DockKey::tileSize, PlistValue::real(std::nan(""))))), "48 points");
    DockLayout noSize = layoutOf({"Finder"});
    noSize.values.edit().erase(std::string(DockKey::tileSize));
    EXPECT_EQ(str(sizeText(noSize)), "48 points");

    EXPECT_EQ(str(magnificationText(layoutOf({"Finder"}))), "Off");
    DockLayout magnified = with(DockKey::magnification, PlistValue::boolean(true));
    EXPECT_EQ(str(magnificationText(magnified)), "On, up to 64 points");
    // The magnified size rounds the same way, 100.5 to 101, and an infinite one falls back to 64
    // while magnification stays on.
    magnified.values.edit()[std::string(DockKey::largeSize)] = PlistValue::real(100.5);
    EXPECT_EQ(str(magnificationText(magnified)), "On, up to 101 points");
    magnified.values.edit()[std::string(DockKey::largeSize)] =
        PlistValue::real(std::numeric_limits<double>::infinity());
    EXPECT_EQ(str(magnificationText(magnified)), "On, up to 64 points");
}

TEST_F(DockSettingsSummaryTest, RowsInOrderWithDefaultsForMissingKeys) {
    const DockLayout layout =
        DockLayout::make({appTile("Finder"), appTile("Mail"), DockTile::spacer(false)},
                         {DockTile::folder("Downloads", "/home/Downloads", 1, 0, 1)});
    // 2001-01-01 00:00 UTC plus one day, nine hours and five minutes.
    Profile profile(Uuid::random(), "Work", "house", layout, 0, 86400 + 9 * 3600 + 5 * 60);
    const std::vector<Row> shown = rows(profile, QLocale(QLocale::English, QLocale::UnitedStates),
                                        [](DockPosition position) { return title(position); });
    // Must stop the test if it fails, because the values are read by fixed index further down.
    ASSERT_EQ(shown.size(), 7u);
    std::vector<std::string> labels, values;
    for (const Row& row : shown) {
        labels.push_back(str(row.label));
        values.push_back(str(row.value));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Apps and folders", "Size", "Magnification",
                                                "Position on screen", "Automatically hide and show",
                                                "Recent apps in the Dock", "Saved from the Dock"}));
    // Two apps and one folder make 3; the spacer is a tile too but isn't counted.
    EXPECT_EQ(values[0], "3");
    EXPECT_EQ(values[1], "48 points");
    EXPECT_EQ(values[2], "Off");
    EXPECT_EQ(values[3], "Bottom");
    EXPECT_EQ(values[4], "Off");
    EXPECT_EQ(values[5], "Shown");
    // The date is the local time of the test machine; only its shape is fixed.
    EXPECT_NE(values[6].find("Jan"), std::string::npos) << values[6];
    // The moment is 09:05 UTC on 2 January. In zones from UTC-12 to UTC+14 that is between 21:05
    // on the 1st and 23:05 on the 2nd, so month and year hold everywhere.
    EXPECT_NE(values[6].find("2001"), std::string::npos) << values[6];
    EXPECT_TRUE(values[6].find("AM") != std::string::npos ||
                values[6].find("PM") != std::string::npos)
        << values[6];
}

TEST_F(DockSettingsSummaryTest, CountsAreGroupedAsTheLocaleGroupsDigits) {
    std::vector<PlistValue> apps(1234, appTile("Finder"));
    Profile profile(Uuid::random(), "Many", "house", DockLayout::make(apps, {}), 0);
    // No function for position names is given, as just the first row is looked at.
    const auto english = rows(profile, QLocale(QLocale::English, QLocale::UnitedStates), {});
    EXPECT_EQ(str(english[0].value), "1,234");
    const auto german = rows(profile, QLocale(QLocale::German, QLocale::Germany), {});
    EXPECT_EQ(str(german[0].value), "1.234");
}

TEST_F(DockSettingsSummaryTest, SettingsThatAreOn) {
    // The two booleans at the end turn hiding on and recent apps off, which rows 4 and 5 show as
    // "On" and "Hidden". The size 36.4 rounds down to 36.
    DockLayout layout =
        DockLayout::make({appTile("Finder")}, {}, 36.4, 80, true, DockPosition::left, true, false);
    Profile profile(Uuid::random(), "Work", "house", layout, 0);
    const auto shown = rows(profile, QLocale(QLocale::English, QLocale::UnitedStates),
                            [](DockPosition position) { return title(position); });
    EXPECT_EQ(str(shown[1].value), "36 points");
    EXPECT_EQ(str(shown[2].value), "On, up to 80 points");
    EXPECT_EQ(str(shown[3].value), "Left");
    EXPECT_EQ(str(shown[4].value), "On");
    EXPECT_EQ(str(shown[5].value), "Hidden");
}

TEST_F(DockSettingsSummaryTest, SkippedTilesAreNamedByLabelThenFileName) {
    // The label is empty, so the last part of the path serves as the name. A tile with neither, as
    // in the last check, gives an empty title and not a placeholder.
    const DockTile folder(DockTile::folder("", "/home/me/Old Stuff", 1, 0, 1), 0);
    EXPECT_EQ(str(skippedTitle(folder)), "Old Stuff");
    EXPECT_EQ(str(skippedSymbol(folder)), "folder.badge.questionmark");
    const DockTile app(appTile("Mail"), 0);
    EXPECT_EQ(str(skippedTitle(app)), "Mail");
    EXPECT_EQ(str(skippedSymbol(app)), "questionmark.app.dashed");
    EXPECT_EQ(str(skippedTitle(DockTile())), "");
}

}  // namespace
}  // namespace quorvel::test
