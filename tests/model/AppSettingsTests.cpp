/*
 * Checks how AppSettings is read from and written to the "settings" key of a QSettings store. The
 * fixture empties that store before a test; store() then plants a raw value, and
 * AppSettings::load() has to make sense of it. The expected default bars are spelled out once in
 * expectDefaultBars, which the first-run test and the table of damaged values share.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "app/model/AppSettings.h"
#include "tests/model/ModelTestSupport.h"

namespace quorvel::test {
namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come before the first QSettings: the folders must be redirected before
        // anything reads them, and clear() below wipes whatever store it opens.
        ensureTestEnvironment();
        QSettings defaults(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
        defaults.clear();
        defaults.sync();
    }
    static void store(const QVariant& value) {
        QSettings defaults(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
        defaults.setValue(QStringLiteral("settings"), value);
        defaults.sync();
    }
};

void expectDefaultBars(const BarSettings& bars) {
    EXPECT_FALSE(bars.showRows);
    // The assertion guards the rows()[0] reads below. In a helper it returns from the helper
    // alone, so the calling test goes on after a failure.
    ASSERT_EQ(bars.rows().size(), 1u);
    EXPECT_EQ(bars.rows()[0].iconSize, BarIconSize::dock);
    EXPECT_FALSE(bars.rows()[0].profileID);
    EXPECT_FALSE(bars.rows()[0].hoverOnly);
    EXPECT_TRUE(bars.rows()[0].hideWithDock);
    EXPECT_TRUE(bars.scrollOnBars);
    EXPECT_TRUE(bars.scrollWraps);
    EXPECT_TRUE(bars.displays().empty());
    EXPECT_FALSE(bars.scrollOverDock);
    EXPECT_FALSE(bars.dockScrollNeedsOption);
    EXPECT_DOUBLE_EQ(bars.dockScrollDelay(), 0.6);
}

TEST_F(AppSettingsTest, FirstRunGivesTheDefaults) {
    const AppSettings settings = AppSettings::load();
    EXPECT_FALSE(settings.onboardingDone);
    expectDefaultBars(settings.bars);
}

TEST_F(AppSettingsTest, StoredValuesDecodeTolerantly) {
    const std::string validBars = R"({"showRows":true,"scrollWraps":false})";
    struct Case {
        const char* name;
        QByteArray stored;
        bool onboardingDone;
        bool defaultBars;
    };
    // The two members fail differently. Damaged bars fall back to the default bars and leave
    // onboardingDone as stored, while a string for onboardingDone discards the valid bars beside
    // it as well.
    const std::vector<Case> cases = {
        {"no bars member", R"({"onboardingDone":true})", true, true},
        {"bars a number", R"({"onboardingDone":true,"bars":5})", true, true},
        {"bars damaged inside", R"({"onboardingDone":true,"bars":{"showRows":1}})", true, true},
        {"onboarding null", R"({"onboardingDone":null})", false, true},
        {"onboarding a string",
         QByteArray::fromStdString(R"({"onboardingDone":"yes","bars":)" + validBars + "}"), false,
         true},
        {"not JSON", "onboardingDone=true", false, true},
        {"a JSON array", "[true]", false, true},
        {"valid", QByteArray::fromStdString(R"({"onboardingDone":true,"bars":)" + validBars + "}"),
         true, false},
    };
    for (const Case& c : cases) {
        // Names the case in failures, including those reported from inside expectDefaultBars.
        SCOPED_TRACE(c.name);
        store(c.stored);
        const AppSettings settings = AppSettings::load();
        EXPECT_EQ(settings.onboardingDone, c.onboardingDone);
        if (c.defaultBars) {
            expectDefaultBars(settings.bars);
        } else {
            EXPECT_TRUE(settings.bars.showRows);
            EXPECT_FALSE(settings.bars.scrollWraps);
        }
    }
}

TEST_F(AppSettingsTest, JsonStoredAsTextIsNotUsed) {
    // A QString instead of a QByteArray. The same JSON stored as bytes would give true, so false
    // shows that the stored type decides.
    store(QStringLiteral(R"({"onboardingDone":true})"));
    EXPECT_FALSE(AppSettings::load().onboardingDone);
}

TEST_F(AppSettingsTest, SavedValueLoadsEqualAndIsStoredAsData) {
    AppSettings settings;
    settings.onboardingDone = true;
    settings.bars.showRows = true;
    settings.bars.setDockScrollDelay(1.5);
    settings.save();

    // Two fresh values are unequal, as TwoDefaultValuesDiffer shows, so equality here means that
    // whatever tells them apart is saved too.
    EXPECT_EQ(AppSettings::load(), settings);
    QSettings defaults(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
    const QVariant stored = defaults.value(QStringLiteral("settings"));
    // load() ignores JSON stored as a string, so save() must write a byte array.
    EXPECT_EQ(stored.typeId(), QMetaType::QByteArray);
    const auto json = nlohmann::json::parse(stored.toByteArray().toStdString());
    EXPECT_TRUE(json.contains("onboardingDone"));
    EXPECT_TRUE(json.contains("bars"));
}

TEST_F(AppSettingsTest, TwoDefaultValuesDiffer) {
    EXPECT_FALSE(AppSettings() == AppSettings());
}

}  // namespace
}  // namespace quorvel::test
