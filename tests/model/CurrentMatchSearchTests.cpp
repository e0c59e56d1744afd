#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>

#include "app/model/CurrentMatchSearch.h"
#include "tests/model/ModelTestSupport.h"

namespace quorvel::test {
namespace {

class CurrentMatchSearchTest : public ModelFixture {
protected:
    // `others` profiles of the Dock's size, each with an app the Dock lacks, then the Dock's
    // own: each takes a file check, and the match comes last.
    AppModel& libraryBefore(int others) {
        AppModel& m = makeModel();
        for (int i = 0; i < others; ++i) {
            addProfile("Profile " + std::to_string(i),
                       layoutOf({"Finder", "App " + std::to_string(i)}));
        }
        addProfile("Home", layoutOf({"Finder", "Mail"}));
        m.setCurrent(layoutOf({"Finder", "Mail"}));
        return m;
    }
    AppModel& longLibrary() { return libraryBefore(3000); }
};

TEST_F(CurrentMatchSearchTest, ASmallLibraryIsMatchedInTheTurnThatAsks) {
    AppModel& m = libraryBefore(15);
    int known = 0;
    CurrentMatchSearch search(
        m, [&] { ++known; }, nullptr);
    EXPECT_TRUE(search.ready());
    const std::optional<Profile> match = m.profileMatching(*m.current());
    ASSERT_TRUE(match);
    EXPECT_EQ(match->name, "Home");
    EXPECT_EQ(known, 0);
}

TEST_F(CurrentMatchSearchTest, AViewAskingAtEveryTurnStillGetsTheMatch) {
    AppModel& m = longLibrary();
    int known = 0;
    CurrentMatchSearch search(
        m, [&] { ++known; }, nullptr);
    EXPECT_FALSE(search.ready());
    // Each ask puts the next slice off by a frame at most once per slice, never for good.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            search.ready();
            return known > 0;
        },
        20000));
    EXPECT_EQ(known, 1);
    EXPECT_TRUE(search.ready());
    const std::optional<Profile> match = m.profileMatching(*m.current());
    ASSERT_TRUE(match);
    EXPECT_EQ(match->name, "Home");
}

TEST_F(CurrentMatchSearchTest, ADockReadAgainDuringTheSearchIsTheOneMatched) {
    AppModel& m = longLibrary();
    addProfile("Away", layoutOf({"Finder", "Notes"}));
    int known = 0;
    CurrentMatchSearch search(
        m, [&] { ++known; }, nullptr);
    EXPECT_FALSE(search.ready());
    m.setCurrent(layoutOf({"Finder", "Notes"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return known > 0; }, 20000));
    EXPECT_TRUE(search.ready());
    const std::optional<Profile> match = m.profileMatching(*m.current());
    ASSERT_TRUE(match);
    EXPECT_EQ(match->name, "Away");
}

}  // namespace
}  // namespace quorvel::test
