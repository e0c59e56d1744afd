/*
 * Checks that SystemLocator finds files by URL and applications by bundle identifier. The fixture
 * points QUORVEL_APPLICATIONS_PATH at a temporary folder in SetUp, and each test fills that folder
 * before it constructs its locator, so the locator starts with everything in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "core/dock/PlistCoding.h"
#include "platform/SystemLocator.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/EnvironmentGuard.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

class SystemLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGuiApp();
        // Until this runs folder is empty, so the helpers below work only from a test body.
        folder = fs::path(dir.path().toStdString());
        environment.set("QUORVEL_APPLICATIONS_PATH", (folder / "Applications").string());
    }

    EnvironmentGuard environment;

    // Inside the fixture this hides the free makeBundle of the shared header. The program it
    // writes is a stub that gets no execute bits, as these tests never run it.
    fs::path makeBundle(const std::string& name, const std::string& bundleID) {
        const fs::path bundle = folder / "Applications" / (name + ".app");
        fs::create_directories(bundle / "Contents" / "MacOS");
        DomainDictionary info{{"CFBundleIdentifier", PlistValue::string(bundleID)},
                              {"CFBundleName", PlistValue::string(name)},
                              {"CFBundleExecutable", PlistValue::string(name)}};
        const auto bytes = PlistCoding::xmlData(info);
        // The temporary stream closes at the end of the statement, so the plist is complete on
        // disk before a locator reads it.
        std::ofstream(bundle / "Contents" / "Info.plist", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::ofstream(bundle / "Contents" / "MacOS" / name) << "#!/bin/sh\n";
        return bundle;
    }
    fs::path makeFile(const std::string& name, const std::string& text = "x") {
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    static DockTile tileAt(const fs::path& path) {
        return DockTile(DockTile::app("Tile", path.string(), "com.example.tile"), 0);
    }

    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/quorvel-locator-XXXXXX")};
    fs::path folder;
};

TEST_F(SystemLocatorTest, FileExistsForFilesAndFoldersByDecodedPath) {
    // The space is the point: a URL carries it as %20, and the locator has to decode that before
    // it asks the file system.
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
    // An identifier that no bundle declares gives no URL, and neither does an empty one.
    EXPECT_FALSE(locator.appURL("com.example.nobody"));
    EXPECT_FALSE(locator.appURL(""));
}

}  // namespace
}  // namespace quorvel::test
