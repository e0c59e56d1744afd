/*
 * Tests SystemLocator against real files: whether a file exists, which bundle has a given
 * identifier, and how icons are made and kept. The fixture builds files and app bundles in a
 * temporary folder and points the applications path there. Icons come from a replaceable static
 * source, which the tests swap for small functions that count their calls or return known values.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "app/model/SystemLocator.h"
#include "core/dock/PlistCoding.h"
#include "tests/model/ModelTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

class SystemLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureTestEnvironment();
        folder = fs::path(dir.path().toStdString());
        environment.set("QUORVEL_APPLICATIONS_PATH", (folder / "Applications").string());
    }
    // The source is static and the tests' lambdas refer to their local counters, so one left in
    // place would reach into a test that has ended.
    void TearDown() override { SystemLocator::setIconSource({}); }

    EnvironmentGuard environment;

    // Builds a small app bundle: an Info.plist carrying the identifier that appURL is asked for,
    // and a script as its executable.
    fs::path makeBundle(const std::string& name, const std::string& bundleID) {
        const fs::path bundle = folder / "Applications" / (name + ".app");
        fs::create_directories(bundle / "Contents" / "MacOS");
        DomainDictionary info{{"CFBundleIdentifier", PlistValue::string(bundleID)},
                              {"CFBundleName", PlistValue::string(name)},
                              {"CFBundleExecutable", PlistValue::string(name)}};
        const auto bytes = PlistCoding::xmlData(info);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a locator can read the file.
        std::ofstream(bundle / "Contents" / "Info.plist", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::ofstream(bundle / "Contents" / "MacOS" / name) << "#!/bin/sh\n";
        return bundle;
    }
    fs::path makeFile(const std::string& name, const std::string& text = "x") {
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    // Label and identifier are the same for all these tiles, so a difference in their icons can
    // come from the path alone.
    static DockTile tileAt(const fs::path& path) {
        return DockTile(DockTile::app("Tile", path.string(), "com.example.tile"), 0);
    }

    // Icons are kept by path for the whole run. A folder with a unique name keeps one test from
    // meeting an icon made in another.
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/quorvel-locator-XXXXXX")};
    fs::path folder;
};

TEST_F(SystemLocatorTest, FileExistsForFilesAndFoldersByDecodedPath) {
    // A space is written as %20 in a file URL, so a check on the undecoded path would miss this
    // file.
    const fs::path file = makeFile("With Space.txt");
    fs::create_directories(folder / "A Folder");
    const SystemLocator locator;
    EXPECT_TRUE(locator.fileExists(Url::fromFilePath(file.string(), false)));
    EXPECT_TRUE(locator.fileExists(Url::fromFilePath((folder / "A Folder").string(), true)));
    EXPECT_FALSE(locator.fileExists(Url::fromFilePath((folder / "Gone.txt").string(), false)));
}

TEST_F(SystemLocatorTest, AppURLFindsTheBundleWithTheIdentifier) {
    const fs::path bundle = makeBundle("Notes", "com.example.notes");
    const SystemLocator locator;
    const auto url = locator.appURL("com.example.notes");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->path(), bundle.string());
    EXPECT_FALSE(locator.appURL("com.example.nobody"));
    EXPECT_FALSE(locator.appURL(""));
}

TEST_F(SystemLocatorTest, NoIconWithoutAnExistingLocalFile) {
    int made = 0;
    SystemLocator::setIconSource([&](const QString&) {
        ++made;
        return QVariant(made);
    });
    // The three tiles lack a local file in different ways: this one has a web address, the spacer
    // has no address, and the last names a path where nothing exists. The counter staying at 0
    // shows that the source was not even asked.
    const DockTile web(
        PlistValue::dictionary(
            {{"tile-type", PlistValue::string("url-tile")},
             {"tile-data",
              PlistValue::dictionary(
                  {{"label", PlistValue::string("Site")},
                   {"url", PlistValue::dictionary(
                               {{"_CFURLString", PlistValue::string("https://example.com/")},
                                {"_CFURLStringType", PlistValue::integer(15)}})}})}}),
        0);
    const DockTile spacer(DockTile::spacer(false), 0);
    EXPECT_FALSE(SystemLocator::icon(web));
    EXPECT_FALSE(SystemLocator::icon(spacer));
    EXPECT_FALSE(SystemLocator::icon(tileAt(folder / "Moved Away.app")));
    EXPECT_EQ(made, 0);
}

TEST_F(SystemLocatorTest, IconIsMadeOncePerPathAndKeptForTheRun) {
    int made = 0;
    SystemLocator::setIconSource([&](const QString& path) {
        ++made;
        // The number makes a repeated call visible: the first icon ends in 1, and one made again
        // would end in 2 and differ.
        return QVariant(path + QString::number(made));
    });
    const fs::path file = makeFile("Report.txt", "first");
    const auto first = SystemLocator::icon(tileAt(file));
    const auto second = SystemLocator::icon(tileAt(file));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(made, 1);

    // Another file at the same path keeps the first icon; a removed one has none at once.
    fs::remove(file);
    makeFile("Report.txt", "second, longer");
    EXPECT_EQ(SystemLocator::icon(tileAt(file)), first);
    EXPECT_EQ(made, 1);
    fs::remove(file);
    EXPECT_FALSE(SystemLocator::icon(tileAt(file)));
}

TEST_F(SystemLocatorTest, WithoutIconSourceTheIconIsEmptyAndNotKept) {
    const fs::path file = makeFile("Early.txt");
    const auto early = SystemLocator::icon(tileAt(file));
    // An icon that is present but invalid means that the file exists and no source is set yet; a
    // missing file gives no value at all. Had the invalid one been kept, the source set below
    // would not get to answer with 7.
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->isValid());
    SystemLocator::setIconSource([](const QString&) { return QVariant(7); });
    EXPECT_EQ(SystemLocator::icon(tileAt(file)), QVariant(7));
}

}  // namespace
}  // namespace quorvel::test
