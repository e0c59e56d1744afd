/*
 * Checks how a package picks the language of its texts and finds them in its bundle's tables. The
 * pure steps come first: choosing "en" or "es" from what the host offers, cutting a locale
 * identifier down to its language, and filling values into a format. Fixture cases then write a
 * bundle into a temporary folder, hand that folder and a host callback to PackageLocalization and
 * read texts back, covering the fallbacks and what is worked out once or kept. The last cases read
 * the real tables from the resources, which have to be loaded before a lookup.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "menus/HostLanguages.h"
#include "menus/MenuvineBundle.h"
#include "menus/PackageLocalization.h"

namespace quorvel {
namespace {

// One row of the choice table: the four inputs in the order choose takes them, then the language
// it must return. isApp separates apps, judged by their preferred localizations, from tools, which
// without declared localizations are judged by the user's languages.
struct ChoiceCase {
    // Also becomes the end of the generated test's name, so it must be unique in the table and
    // made of letters, digits or underscores.
    const char* name;
    QStringList localizations;
    QStringList preferred;
    QStringList languages;
    bool isApp;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChoiceCase; without it a failing row would be printed as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoice, FollowsTheHost) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(PackageLocalization::choose(c.localizations, c.preferred, c.languages, c.isApp),
              c.expected);
}

// For an app the first preferred entry decides: {"fr", "es"} gives "en" although Spanish comes
// second. A tool without localizations walks the user's languages instead, so German, Spanish,
// English passes over "de" and gives "es". A tool whose sole localization is "Base" is treated the
// same way, while one declaring "en" beside it stays English for a Spanish user.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(
        ChoiceCase{"AppBaseOnly", {"Base"}, {"Base"}, {"es-ES"}, true, "en"},
        ChoiceCase{"AppSpanishUser", {"en", "es"}, {"es"}, {"es-MX"}, true, "es"},
        ChoiceCase{"AppFrenchFirstNotSupported",
                   {"en", "fr"},
                   {"fr", "es"},
                   {"fr-FR", "es-ES"},
                   true,
                   "en"},
        ChoiceCase{"ToolGermanSpanishEnglish", {}, {}, {"de-DE", "es-ES", "en-US"}, false, "es"},
        ChoiceCase{"ToolGermanOnly", {}, {}, {"de-DE"}, false, "en"},
        ChoiceCase{"ToolNoLanguages", {}, {}, {}, false, "en"},
        ChoiceCase{"ToolBaseOnly", {"Base"}, {"Base"}, {"es-ES"}, false, "es"},
        ChoiceCase{"AppNoPreferred", {"en", "es"}, {}, {"es"}, true, "en"},
        ChoiceCase{"ToolDeclaringLanguage", {"Base", "en"}, {"en"}, {"es-ES"}, false, "en"},
        ChoiceCase{"ToolLatinAmericanSpanish", {}, {}, {"es-419", "en"}, false, "es"},
        ChoiceCase{"ToolBrazilianPortuguese", {}, {}, {"pt-BR"}, false, "en"},
        ChoiceCase{"AppLatinAmericanSpanish", {"en", "es-419"}, {"es-419"}, {}, true, "es"},
        ChoiceCase{"AppBrazilianPortuguese", {"en", "pt-BR"}, {"pt-BR"}, {}, true, "en"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& choice) {
        return std::string(choice.param.name);
    });

TEST(PackageLocalizationTest, LanguageCodeOfLocaleIdentifiers) {
    // The identifier is cut at its first hyphen or underscore, so "zh-Hans-CN" loses both script
    // and region. Without a separator it passes through unchanged, which covers "Base" and the
    // empty string.
    const std::pair<QString, QString> cases[] = {
        {"es-419", "es"},
        {"en_GB", "en"},
        {"pt-BR", "pt"},
        {"es", "es"},
        {"Base", "Base"},
        {"", ""},
        {"zh-Hans-CN", "zh"},
        // languages Qt does not know keep their language part
        {"zz-ZZ", "zz"},
        {"zz_ZZ", "zz"},
        {"x-klingon", "x"},
        {"zz", "zz"}};
    for (const auto& [identifier, code] : cases) {
        EXPECT_EQ(PackageLocalization::languageCode(identifier), code) << identifier.toStdString();
    }
}

TEST(PackageLocalizationTest, HostOrdersItsLocalizationsForTheUser) {
    using H = HostLanguages;
    // A single match is returned, not an ordered list: "en" would fit the user's second language,
    // en-US, but is left out.
    EXPECT_EQ(H::preferredLocalizations({"en", "es"}, {"es-MX", "en-US"}), QStringList{"es"});
    EXPECT_EQ(H::preferredLocalizations({"en", "fr"}, {"fr-FR", "es-ES"}), QStringList{"fr"});
    // The entry comes back in the host's own spelling, es_MX, although the user's language is
    // written es-MX.
    EXPECT_EQ(H::preferredLocalizations({"en", "es_MX"}, {"es-MX"}), QStringList{"es_MX"});
    // When no localization fits the user's German, {"Base", "es"} gives "Base", and adding "en" to
    // the list makes it "en".
    EXPECT_EQ(H::preferredLocalizations({"Base", "es"}, {"de-DE"}), QStringList{"Base"});
    EXPECT_EQ(H::preferredLocalizations({"Base", "en", "es"}, {"de-DE"}), QStringList{"en"});
    EXPECT_EQ(H::preferredLocalizations({"Base"}, {"es"}), QStringList{"Base"});
    EXPECT_EQ(H::preferredLocalizations({}, {"es"}), QStringList{});
}

TEST(PackageLocalizationTest, InsertsValuesInOrderAndByPosition) {
    using P = PackageLocalization;
    EXPECT_EQ(P::insert("%@ Help", {"Quorvel"}), "Quorvel Help");
    // Positions count from 1, so %2$@ takes "B" even though it is read first.
    EXPECT_EQ(P::insert("%2$@ de %1$@", {"A", "B"}), "B de A");
    EXPECT_EQ(P::insert("100%% %@", {"x"}), "100% x");
    // An inserted value is never read as a format itself.
    EXPECT_EQ(P::insert("%@ Help", {"%@ 50%"}), "%@ 50% Help");
    // A placeholder without a value becomes empty text, which leaves the space before it at the
    // end.
    EXPECT_EQ(P::insert("%@ and %@", {"one"}), "one and ");
    EXPECT_EQ(P::insert("ends with %", {}), "ends with %");
    EXPECT_EQ(P::insert("%d stays", {"x"}), "%d stays");
}

// A package bundle in a temporary folder, standing in for one built into the resources.
class PackageBundleTest : public ::testing::Test {
protected:
    // An ASSERT here ends this helper, not the calling test. Truncating lets a second call replace
    // a table, and the file closes on return, so its text is on disk before the next lookup.
    void writeTable(const QString& language, const QJsonObject& entries) {
        const QString folder = root.filePath("Test_Package.bundle/" + language + ".lproj");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + "/Localizable.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(entries).toJson());
    }

    // Builds the callback a PackageLocalization asks for its host's languages. With a counter it
    // shows how often that happens; the counter must outlive the returned function.
    static std::function<HostLanguages()> tool(QStringList languages, int* calls = nullptr) {
        return [languages, calls] {
            if (calls) ++*calls;
            return HostLanguages{{}, {}, languages, false};
        };
    }

    QTemporaryDir root;
};

TEST_F(PackageBundleTest, LooksTextsUpInTheChosenTable) {
    writeTable("en", {{"%@ Help", "%@ Help"}});
    writeTable("es", {{"%@ Help", "Ayuda de %@"}, {"Close Window", "Cerrar ventana"}});
    PackageLocalization texts("Test_Package", PackageLocalization::StringsBundle::openedPerLookup,
                              tool({"es-419"}), {root.path()});
    EXPECT_EQ(texts.language(), "es");
    EXPECT_EQ(texts.localized("Close Window"), "Cerrar ventana");
    EXPECT_EQ(texts.localized("%@ Help", {"Quorvel"}), "Ayuda de Quorvel");
    // Neither table has this key, so the key itself serves as the format and still receives its
    // value.
    EXPECT_EQ(texts.localized("Opens %@ in the store", {"Quorvel"}), "Opens Quorvel in the store");
}

TEST_F(PackageBundleTest, MissingLanguageFolderFallsBackToThePackageBundle) {
    writeTable("en", {{"Close Window", "Close Window"}});
    PackageLocalization texts("Test_Package", PackageLocalization::StringsBundle::openedPerLookup,
                              tool({"es-ES"}), {root.path()});
    EXPECT_EQ(texts.language(), "es");
    // Spanish stays the chosen language although es.lproj is absent. Its bundle becomes the
    // package folder, which holds no table of its own, so the lookup below ends at the key and not
    // in en.lproj.
    EXPECT_EQ(texts.bundle("es"), root.filePath("Test_Package.bundle"));
    EXPECT_EQ(texts.bundle("en"), root.filePath("Test_Package.bundle/en.lproj"));
    EXPECT_EQ(texts.localized("%@ Help", {"Quorvel"}), "Quorvel Help");
}

TEST_F(PackageBundleTest, DamagedTableShowsEnglish) {
    // Makes the es.lproj folder, which opening a file for writing would not create.
    writeTable("es", {});
    QFile file(root.filePath("Test_Package.bundle/es.lproj/Localizable.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"Close Window\": ");
    // Puts the cut-off JSON on disk before the lookup, as it could otherwise still sit in the
    // file's buffer.
    file.close();
    PackageLocalization texts("Test_Package", PackageLocalization::StringsBundle::openedPerLookup,
                              tool({"es"}), {root.path()});
    EXPECT_EQ(texts.localized("Close Window"), "Close Window");
}

TEST_F(PackageBundleTest, BundleAndLanguageAreWorkedOutOnce) {
    writeTable("es", {{"Close Window", "Cerrar ventana"}});
    int hostReads = 0;
    QTemporaryDir empty;
    // The first folder lacks the bundle: the search goes on to the next one.
    PackageLocalization texts("Test_Package", PackageLocalization::StringsBundle::openedPerLookup,
                              tool({"es"}, &hostReads), {empty.path(), root.path()});
    const QString bundle = texts.packageBundle();
    EXPECT_EQ(bundle, root.filePath("Test_Package.bundle"));
    EXPECT_EQ(texts.language(), "es");
    EXPECT_EQ(texts.language(), "es");
    // The second language() call is answered from the first one's result, without asking the host
    // again.
    EXPECT_EQ(hostReads, 1);
    // A bundle that appears earlier in the search afterwards is not looked for again.
    ASSERT_TRUE(QDir(empty.path()).mkpath("Test_Package.bundle"));
    EXPECT_EQ(texts.packageBundle(), bundle);
}

TEST_F(PackageBundleTest, TableKeptOnlyWhenThePackageAsksForIt) {
    writeTable("es", {{"Close Window", "Cerrar ventana"}});
    PackageLocalization perLookup("Test_Package",
                                  PackageLocalization::StringsBundle::openedPerLookup, tool({"es"}),
                                  {root.path()});
    PackageLocalization kept("Test_Package",
                             PackageLocalization::StringsBundle::keptAfterFirstLookup, tool({"es"}),
                             {root.path()});
    EXPECT_EQ(perLookup.localized("Close Window"), "Cerrar ventana");
    EXPECT_EQ(kept.localized("Close Window"), "Cerrar ventana");
    // Replacing the file between two lookups tells the modes apart: the one opened per lookup sees
    // "Cerrar", the kept one still answers from its first reading.
    writeTable("es", {{"Close Window", "Cerrar"}});
    EXPECT_EQ(perLookup.localized("Close Window"), "Cerrar");
    EXPECT_EQ(kept.localized("Close Window"), "Cerrar ventana");
}

TEST_F(PackageBundleTest, PackagesShareNothing) {
    writeTable("es", {{"Close Window", "Cerrar ventana"}});
    PackageLocalization spanish("Test_Package", PackageLocalization::StringsBundle::openedPerLookup,
                                tool({"es"}), {root.path()});
    // German falls back to English. There is no English table here, so the key is shown, and the
    // Spanish object's table must not leak in.
    PackageLocalization english("Test_Package", PackageLocalization::StringsBundle::openedPerLookup,
                                tool({"de"}), {root.path()});
    EXPECT_EQ(spanish.localized("Close Window"), "Cerrar ventana");
    EXPECT_EQ(english.localized("Close Window"), "Close Window");
}

TEST(PackageLocalizationDeathTest, MissingBundleStopsTheProcess) {
    // This style runs the test binary afresh for the child process instead of carrying on from a
    // bare fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir empty;
    EXPECT_DEATH(
        {
            PackageLocalization texts("NoSuch_Package",
                                      PackageLocalization::StringsBundle::openedPerLookup,
                                      &HostLanguages::live, {":/", empty.path()});
            texts.localized("Close Window");
        },
        "unable to find bundle named NoSuch_Package");
}

// The kit's own tables, compiled into its resources.
class MenuvineTablesTest : public ::testing::Test {
protected:
    void SetUp() override { MenuvineBundle::loadResources(); }

    static QJsonObject table(const QString& language) {
        QFile file(":/CrestlineKit_Menuvine.bundle/" + language + ".lproj/Localizable.json");
        // ASSERT needs a function returning void, so a failed open is recorded here and an empty
        // object goes back to the caller.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << language.toStdString();
        return QJsonDocument::fromJson(file.readAll()).object();
    }
};

TEST_F(MenuvineTablesTest, BothLanguagesGiveTheMenuTitles) {
    const std::tuple<QString, QString, QString> cases[] = {
        {"en-US", "Close Window", "Quorvel Help"},
        {"es-MX", "Cerrar ventana", "Ayuda de Quorvel"},
    };
    for (const auto& [language, close, help] : cases) {
        // No search folders are passed, so this also checks that the default search reaches the
        // resources.
        PackageLocalization texts(MenuvineBundle::name(),
                                  PackageLocalization::StringsBundle::openedPerLookup, [language] {
                                      return HostLanguages{{}, {}, {language}, false};
                                  });
        EXPECT_EQ(texts.packageBundle(), ":/CrestlineKit_Menuvine.bundle");
        EXPECT_EQ(texts.localized("Close Window"), close);
        EXPECT_EQ(texts.localized("%@ Help", {"Quorvel"}), help);
    }
}

TEST_F(MenuvineTablesTest, EveryEnglishKeyIsTranslated) {
    const QJsonObject english = table("en");
    const QJsonObject spanish = table("es");
    // Two empty tables would agree in the checks below, so a failed load has to stop the test
    // here.
    ASSERT_FALSE(english.isEmpty());
    // QJsonObject keeps its keys sorted, so the order of entries in the two files does not matter.
    EXPECT_EQ(english.keys(), spanish.keys());
    for (auto entry = english.begin(); entry != english.end(); ++entry) {
        // English texts equal their keys, so showing a key when a table is missing reads the same
        // as the English table.
        EXPECT_EQ(entry.value().toString(), entry.key()) << entry.key().toStdString();
        const QString translated = spanish.value(entry.key()).toString();
        // A translation that drops or adds a placeholder would lose a value or leave a gap.
        EXPECT_EQ(translated.count("%@"), entry.key().count("%@")) << entry.key().toStdString();
    }
}

}  // namespace
}  // namespace quorvel
