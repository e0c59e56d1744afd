/*
 * Checks how a screen gets its key, how stored bars are matched to the screens now connected, and
 * how a bar is read from and written to JSON. The matching tests build bars and screens with two
 * small helpers, put the bars into a BarSettings in memory and ask it which bar belongs to which
 * screen. Those lookups take the whole list of connected screens, because a bar can be matched by
 * its fallback key only while no other screen holds it by its own key. Each test makes its own
 * values, so the tests can run in any order and need no real screen.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "core/bars/BarSettings.h"
#include "core/bars/DisplayKey.h"
#include "core/dock/CodingError.h"

namespace quorvel {
namespace {

using nlohmann::json;

// A UUID wins and is put in upper case; a missing or empty one gives way to the name and size.
// Spaces and tabs around the name are dropped but a newline stays. Sizes round to the nearest
// whole number with halves going up, so 596.5 gives 597 and 596.4 gives 596. A size that is not a
// number or is too large, such as 1e300, becomes 0.
TEST(DisplayKey, UuidOrFallback) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::optional<std::string> uuid;
        std::string name;
        double width;
        double height;
        std::string expected;
    } cases[] = {
        {"37d8832a-2d66-02ca-b9f7-8f30a301b230", "Studio", 597, 336,
         "uuid:37D8832A-2D66-02CA-B9F7-8F30A301B230"},
        {std::nullopt, "Studio", 597, 336, "name:Studio@597x336"},
        {"", "Studio", 597, 336, "name:Studio@597x336"},
        {std::nullopt, "  DELL U2720Q  ", 596.7, 335.6, "name:DELL U2720Q@597x336"},
        {std::nullopt, "\tTV \t", 596.5, 596.4, "name:TV@597x596"},
        {std::nullopt, "\nTV", 1920, 1080, "name:\nTV@1920x1080"},
        {std::nullopt, "", 0.4, 0, "name:@0x0"},
        {std::nullopt, "Odd", nan, 1e300, "name:Odd@0x0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayKey::make(c.uuid, c.name, c.width, c.height), c.expected) << c.name;
    }
    EXPECT_EQ(DisplayKey::fallback("Studio", 597, 336), "name:Studio@597x336");
}

// The name is derived from the key, so a screen that comes back under a new key also has a new
// name, and a test can see whether a stored name was refreshed.
ConnectedDisplay display(const std::string& key, const std::string& fallbackKey,
                         bool isMain = false) {
    return {key, fallbackKey, "Display " + key, {}, isMain, false};
}

// The mode defaults to mirror here, while a bar decoded without a mode gets none. The name stays
// empty, and tests tell bars apart by their ids.
DisplayBar bar(const std::string& key, const std::string& fallbackKey,
               DisplayBarMode mode = DisplayBarMode::mirror) {
    DisplayBar bar;
    bar.key = key;
    bar.fallbackKey = fallbackKey;
    bar.mode = mode;
    return bar;
}

TEST(DisplayBars, AChangedUuidIsMatchedByFallbackAndTakesTheNewKey) {
    const DisplayBar stored = bar("uuid:K1", "name:F@1x1");
    BarSettings settings({.displays = {stored}});
    const ConnectedDisplay now = display("uuid:K2", "name:F@1x1");
    const std::vector<ConnectedDisplay> connected = {display("uuid:MAIN", "name:M", true), now};

    // No connected screen has the key K1, so the bar is free and the shared fallback key F is
    // enough to find it.
    EXPECT_EQ(settings.displayBar(now, connected)->id, stored.id);
    // Besides running the edit, this writes the screen's present key and name into the matched
    // bar. The id stays, so the result is still one bar and not a second one beside it.
    settings.updateDisplay(now, connected, [](DisplayBar& b) { b.edge = DockPosition::left; });
    ASSERT_EQ(settings.displays().size(), 1u);
    const DisplayBar& edited = settings.displays()[0];
    EXPECT_EQ(edited.id, stored.id);
    EXPECT_EQ(edited.key, "uuid:K2");
    EXPECT_EQ(edited.name, "Display uuid:K2");
    EXPECT_EQ(edited.edge, DockPosition::left);

    // While the bar's own display is still connected, a second one of that model can't take it.
    const std::vector<ConnectedDisplay> both = {display("uuid:K2", "name:F@1x1"),
                                                display("uuid:K3", "name:F@1x1")};
    EXPECT_FALSE(settings.displayBar(both[1], both));
    // The name alone never matches.
    const ConnectedDisplay sameName{"uuid:K9", "name:G@1x1", edited.name, {}, false, false};
    EXPECT_FALSE(settings.displayBar(sameName, {sameName}));
}

// Exact keys are settled before fallback keys. All three bars share one fallback key, but A and B
// hold b1 and b2 by their own keys, so the newcomer D can only get b3, whose screen C is away.
TEST(DisplayBars, IdenticalMonitorsKeepTheirOwnBars) {
    const std::string model = "name:Twin@600x340";
    const DisplayBar b1 = bar("uuid:A", model);
    const DisplayBar b2 = bar("uuid:B", model);
    const DisplayBar b3 = bar("uuid:C", model);
    const BarSettings settings({.displays = {b1, b2, b3}});
    const ConnectedDisplay a = display("uuid:A", model);
    const ConnectedDisplay b = display("uuid:B", model);
    const ConnectedDisplay newcomer = display("uuid:D", model);

    const std::vector<ConnectedDisplay> connected = {a, b, newcomer};
    EXPECT_EQ(settings.displayBar(a, connected)->id, b1.id);
    EXPECT_EQ(settings.displayBar(b, connected)->id, b2.id);
    EXPECT_EQ(settings.displayBar(newcomer, connected)->id, b3.id);

    // With C back, all three bars are held by their own screens and D is left without one.
    const std::vector<ConnectedDisplay> withC = {a, b, display("uuid:C", model), newcomer};
    EXPECT_FALSE(settings.displayBar(newcomer, withC));
}

TEST(DisplayBars, ActiveBars) {
    const DisplayBar mirror = bar("uuid:M", "name:M");
    const DisplayBar off = bar("uuid:N", "name:N", DisplayBarMode::none);
    const DisplayBar onMain = bar("uuid:P", "name:P", DisplayBarMode::profile);
    const DisplayBar mirroredSet = bar("uuid:Q", "name:Q");
    const DisplayBar shared = bar("uuid:GONE", "name:S", DisplayBarMode::profile);
    const BarSettings settings({.displays = {mirror, off, onMain, mirroredSet, shared}});

    ConnectedDisplay mirrored = display("uuid:Q", "name:Q");
    mirrored.mirrored = true;
    const std::vector<ConnectedDisplay> displays = {
        display("uuid:P", "name:P", true),  // the main display never has a bar
        display("uuid:N", "name:N"),       mirrored,
        display("uuid:S1", "name:S"),  // both match the shared bar by fallback key
        display("uuid:M", "name:M"),       display("uuid:S2", "name:S"),
    };
    // The numbers are positions in the list of screens, and the result follows that list, not the
    // stored order: shared is stored last but comes first. It goes to S1 at position 3 and is not
    // given again to S2 at position 5. Positions 0, 1 and 2 drop out as the main screen, a bar
    // with mode none and a mirrored screen.
    const std::vector<ActiveDisplayBar> expected = {{shared, 3}, {mirror, 4}};
    EXPECT_EQ(settings.activeDisplayBars(displays), expected);
    EXPECT_TRUE(settings.activeDisplayBars({}).empty());
}

TEST(DisplayBars, DisconnectedForgottenAndRecreated) {
    const DisplayBar home = bar("uuid:H", "name:H");
    const DisplayBar office = bar("uuid:O", "name:O");
    BarSettings settings({.displays = {home, office}});
    const ConnectedDisplay h = display("uuid:H", "name:H");
    const ConnectedDisplay o = display("uuid:O", "name:O");

    EXPECT_EQ(settings.disconnectedDisplays({h}), std::vector<DisplayBar>{office});
    EXPECT_TRUE(settings.disconnectedDisplays({h, o}).empty());
    // With no screens at all, every bar is listed, in stored order.
    EXPECT_EQ(settings.disconnectedDisplays({}), (std::vector<DisplayBar>{home, office}));

    settings.forgetDisplay(office.id);
    EXPECT_EQ(settings.displays(), std::vector<DisplayBar>{home});
    // Starts at a value the new bar must not have, so the check below fails if the edit is not
    // run.
    DisplayBarMode seen = DisplayBarMode::profile;
    // No bar is left for this screen, so one is made from its key, fallback key and name and added
    // at the end. It has mode none when the edit receives it, so it stays off unless the edit
    // turns it on.
    settings.updateDisplay(o, {h, o}, [&](DisplayBar& b) {
        seen = b.mode;
        b.mode = DisplayBarMode::mirror;
    });
    EXPECT_EQ(seen, DisplayBarMode::none);
    ASSERT_EQ(settings.displays().size(), 2u);
    const DisplayBar& fresh = settings.displays()[1];
    EXPECT_NE(fresh.id, office.id);
    EXPECT_EQ(fresh.key, "uuid:O");
    EXPECT_EQ(fresh.fallbackKey, "name:O");
    EXPECT_EQ(fresh.name, "Display uuid:O");
    EXPECT_EQ(fresh.mode, DisplayBarMode::mirror);
    EXPECT_FALSE(fresh.profileID);
    EXPECT_EQ(fresh.edge, DockPosition::bottom);
    EXPECT_EQ(fresh.iconSize, BarIconSize::dock);
    EXPECT_TRUE(fresh.leaveRoomForDock);
}

TEST(DisplayBars, EditsByIdentifier) {
    const DisplayBar stored = bar("uuid:H", "name:H");
    BarSettings settings({.displays = {stored}});
    settings.updateDisplay(stored.id, [](DisplayBar& b) { b.iconSize = BarIconSize::small; });
    EXPECT_EQ(settings.displayBar(stored.id)->iconSize, BarIconSize::small);
    const BarSettings before = settings;
    // An unknown id changes nothing and makes no bar, unlike an update by screen, which creates
    // the missing one.
    settings.updateDisplay(Uuid::random(), [](DisplayBar& b) { b.name = "x"; });
    settings.forgetDisplay(Uuid::random());
    EXPECT_EQ(settings, before);
    EXPECT_FALSE(settings.displayBar(Uuid::random()));
}

// An id is accepted in lower case and comes back as upper-case text, so ids must not be compared
// with the raw JSON string.
TEST(DisplayBarCoding, OnlyAnIdGivesTheDefaults) {
    const DisplayBar decoded =
        DisplayBar::fromJson({{"id", "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"}});
    EXPECT_EQ(decoded.id.text(), "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    EXPECT_EQ(decoded.key, "");
    EXPECT_EQ(decoded.fallbackKey, "");
    EXPECT_EQ(decoded.name, "");
    EXPECT_EQ(decoded.mode, DisplayBarMode::none);
    EXPECT_FALSE(decoded.profileID);
    EXPECT_EQ(decoded.edge, DockPosition::bottom);
    EXPECT_EQ(decoded.iconSize, BarIconSize::dock);
    EXPECT_TRUE(decoded.leaveRoomForDock);
}

// An unknown word or a wrong JSON type in one of the three enumerations gives its default instead
// of losing the whole bar. The last row holds valid values, to show that the default is not simply
// returned each time.
TEST(DisplayBarCoding, EnumerationsFallBackOtherMembersFail) {
    const struct {
        const char* text;
        DisplayBarMode mode;
        DockPosition edge;
        BarIconSize iconSize;
    } lenient[] = {
        {R"({"mode":"sideways","edge":"top","iconSize":"tiny"})", DisplayBarMode::none,
         DockPosition::bottom, BarIconSize::dock},
        {R"({"mode":1,"edge":false,"iconSize":[]})", DisplayBarMode::none, DockPosition::bottom,
         BarIconSize::dock},
        {R"({"mode":"profile","edge":"right","iconSize":"large"})", DisplayBarMode::profile,
         DockPosition::right, BarIconSize::large},
    };
    for (const auto& c : lenient) {
        const DisplayBar decoded = DisplayBar::fromJson(json::parse(c.text));
        EXPECT_EQ(decoded.mode, c.mode) << c.text;
        EXPECT_EQ(decoded.edge, c.edge) << c.text;
        EXPECT_EQ(decoded.iconSize, c.iconSize) << c.text;
    }
    // Each text has one wrong value, and the last is not an object at all. A malformed profileID
    // throws too; it is not read as unset.
    const char* const failing[] = {
        R"({"key":1})",  R"({"fallbackKey":true})",       R"({"name":[]})", R"({"profileID":"no"})",
        R"({"id":"x"})", R"({"leaveRoomForDock":"yes"})", R"("bar")",
    };
    for (const char* text : failing) {
        EXPECT_THROW(DisplayBar::fromJson(json::parse(text)), DecodingError) << text;
    }
}

TEST(DisplayBarCoding, WritesEveryMemberAndProfileOnlyWhenSet) {
    DisplayBar stored = bar("uuid:H", "name:H@1x2");
    stored.name = "Home";
    json written = stored.toJson();
    EXPECT_FALSE(written.contains("profileID"));
    // The eight are id, key, fallbackKey, name, mode, edge, iconSize and leaveRoomForDock. A new
    // stored member must raise this count.
    EXPECT_EQ(written.size(), 8u);
    EXPECT_EQ(written["mode"], "mirror");
    EXPECT_EQ(written["edge"], "bottom");
    EXPECT_EQ(written["iconSize"], "dock");
    EXPECT_EQ(written["leaveRoomForDock"], true);
    EXPECT_EQ(written["id"], stored.id.text());

    stored.profileID = *Uuid::parse("abcdef01-2345-4678-89ab-cdef01234567");
    written = stored.toJson();
    EXPECT_EQ(written["profileID"], "ABCDEF01-2345-4678-89AB-CDEF01234567");
    // Reading back must give an equal bar, including the profile id that was parsed from lower
    // case and written in upper case.
    EXPECT_EQ(DisplayBar::fromJson(written), stored);

    const BarSettings settings({.displays = {stored}});
    EXPECT_EQ(BarSettings::fromJson(settings.toJson()), settings);
}

}  // namespace
}  // namespace quorvel
