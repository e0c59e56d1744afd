#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>

#include "platform/AppBundle.h"
#include "platform/BundleDirectory.h"
#include "platform/PlatformError.h"
#include "platform/fake/MemoryAppDirectory.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/EnvironmentGuard.h"

namespace quorvel {
namespace {

using test::BundleSpec;
using test::EnvironmentGuard;
using test::makeBundle;

// GoogleTest builds a new fixture for each test, so every test starts with its own empty root,
// which QTemporaryDir removes at the end.
class BundleDirectoryTest : public ::testing::Test {
protected:
    // Creates the folder as well as naming it, so a test that needs a missing folder builds the
    // path by hand.
    QString folder(const QString& name) {
        const QString path = root_.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }
    QTemporaryDir root_;
};

TEST_F(BundleDirectoryTest, firstBundleWithTheIdentifierWinsInSearchOrder) {
    const QString first = folder("first");
    const QString second = folder("second");
    // Bundles are created in the reverse of the expected order, here and for Zulu before Beta, so
    // an answer in creation order would fail.
    makeBundle(second, {.name = "Alpha", .identifier = "com.example.shared"});
    makeBundle(first, {.name = "Zulu", .identifier = "com.example.shared"});
    makeBundle(first, {.name = "Beta", .identifier = "com.example.shared"});

    BundleDirectory directory({first, second});
    auto found = directory.find("com.example.shared");
    ASSERT_TRUE(found);
    // The first folder of the path before the second, then name order inside a folder.
    EXPECT_EQ(found->path, first + "/Beta.app");
    // Bundles hidden from find by an earlier one with the same identifier are still listed.
    EXPECT_EQ(directory.bundles().size(), 3u);

    BundleDirectory reversed({second, first});
    // Swapping the folders changes the winner, although Alpha comes first by name in both cases:
    // folder order outranks name order.
    EXPECT_EQ(reversed.find("com.example.shared")->path, second + "/Alpha.app");
}

TEST_F(BundleDirectoryTest, identifiersMatchWithoutRegardToCase) {
    const QString apps = folder("apps");
    makeBundle(apps, {.name = "Mail", .identifier = "com.Example.Mail"});
    EXPECT_TRUE(BundleDirectory({apps}).find("com.example.mail"));
    // The whole identifier must match; a prefix is not enough, and an empty one finds nothing.
    EXPECT_FALSE(BundleDirectory({apps}).find("com.example.mai"));
    EXPECT_FALSE(BundleDirectory({apps}).find(""));
}

TEST_F(BundleDirectoryTest, looksOneFolderLevelDownButNotIntoBundlesOrDeeper) {
    const QString apps = folder("apps");
    // Utilities is the one folder level that is searched. Deep/Er below is two levels down, and
    // Helpers lies inside a bundle, so their contents stay unseen.
    makeBundle(apps + "/Utilities", {.name = "Tool", .identifier = "com.example.tool"});
    makeBundle(apps + "/Deep/Er", {.name = "Hidden", .identifier = "com.example.hidden"});
    const QString outer = makeBundle(apps, {.name = "Outer", .identifier = "com.example.outer"});
    makeBundle(outer + "/Contents/Helpers", {.name = "Inner", .identifier = "com.example.inner"});

    BundleDirectory directory({apps});
    EXPECT_TRUE(directory.find("com.example.tool"));
    EXPECT_TRUE(directory.find("com.example.outer"));
    EXPECT_FALSE(directory.find("com.example.hidden"));
    EXPECT_FALSE(directory.find("com.example.inner"));
}

// {"CFBundleIdentifier": "com.example.nul", "a\0b": true} in the binary format, the second key
// in UTF-16.
QByteArray nulKeyInfoPlist() {
    const QByteArray objects[] = {
        QByteArray("\xD2\x01\x02\x03\x04", 5),
        QByteArray("\x5F\x10\x12", 3) + "CFBundleIdentifier",
        QByteArray("\x63\x00\x61\x00\x00\x00\x62", 7),
        QByteArray("\x5F\x10\x0F", 3) + "com.example.nul",
        QByteArray("\x09", 1),
    };
    QByteArray bytes("bplist00");
    QByteArray offsets;
    for (const QByteArray& object : objects) {
        // Noted before the object is appended, so it is the object's start: 8 for the first, right
        // after the header, then 13 for the second, as the first is 5 bytes long. One byte per
        // offset is enough while the data stays this short.
        offsets.append(static_cast<char>(bytes.size()));
        bytes.append(object);
    }
    // The offset table starts where the objects end, at byte 60 here.
    const auto table = static_cast<char>(bytes.size());
    bytes.append(offsets);
    QByteArray trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    // The number of entries in objects; change it whenever an object is added or removed.
    trailer[15] = 5;
    trailer[31] = table;
    return bytes + trailer;
}

// One folder holds several kinds of broken bundle beside two good ones. A broken neighbour must
// neither stop the listing nor appear in it.
TEST_F(BundleDirectoryTest, foldersThatAreNoReadableBundleAreSkipped) {
    const QString apps = folder("apps");
    QDir().mkpath(apps + "/NoInfo.app/Contents/MacOS");
    test::writeFile(apps + "/Broken.app/Contents/Info.plist", "this is not a property list");
    // A list where a dictionary belongs: parses, but is no Info.plist.
    test::writeFile(apps + "/List.app/Contents/Info.plist",
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    QDir().mkpath(apps + "/Folder.app/Contents/Info.plist");  // a folder where the file belongs
    // Nested 100,000 deep: refused before any parser recurses into it.
    test::writeFile(apps + "/Deep.app/Contents/Info.plist",
                    "<plist><dict><key>k</key>" +
                        QByteArray(100000 * 7, 'x').replace("xxxxxxx", "<array>") +
                        "</dict></plist>");
    // A FIFO that nobody writes: reading it must not wait.
    QDir().mkpath(apps + "/Fifo.app/Contents");
    // Asserted because without the FIFO the folder would merely lack the file, and the later check
    // would pass for the wrong reason.
    ASSERT_EQ(::mkfifo((apps + "/Fifo.app/Contents/Info.plist").toLocal8Bit().constData(), 0600),
              0);
    makeBundle(apps, {.name = "Good", .identifier = "com.example.good"});
    // A key holding U+0000 in UTF-16 is just a key of a good bundle.
    QDir().mkpath(apps + "/Nul.app/Contents/MacOS");
    test::writeFile(apps + "/Nul.app/Contents/Info.plist", nulKeyInfoPlist());

    BundleDirectory directory({apps});
    const std::vector<AppBundle> all = directory.bundles();
    // Asserted before indexing. Good comes before Nul by name order.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].bundleIdentifier, "com.example.good");
    EXPECT_EQ(all[1].bundleIdentifier, "com.example.nul");

    struct Case {
        const char* folder;
        PlatformError::Kind kind;
    };
    // The listing skips these folders silently, while read() says why. Something other than a
    // regular file in the place of Info.plist, such as a folder or a FIFO, counts as missing; a
    // file whose content cannot serve counts as bad.
    for (const Case& c : {Case{"NoInfo.app", PlatformError::Kind::missingInfoPlist},
                          Case{"Broken.app", PlatformError::Kind::badInfoPlist},
                          Case{"List.app", PlatformError::Kind::badInfoPlist},
                          Case{"Folder.app", PlatformError::Kind::missingInfoPlist},
                          Case{"Deep.app", PlatformError::Kind::badInfoPlist},
                          Case{"Fifo.app", PlatformError::Kind::missingInfoPlist}}) {
        try {
            AppBundle::read(apps + "/" + c.folder);
            // Without this line a read that succeeds would pass unnoticed, since the check of the
            // kind sits in the handler.
            ADD_FAILURE() << c.folder << " read as a bundle";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.folder;
        }
    }
}

TEST_F(BundleDirectoryTest, readsBinaryAndXmlInfoAndKeepsOnlyPlainFileNames) {
    const QString apps = folder("apps");
    // Asks for XML through .binary = false, while the bundle with the U+0000 key above covers the
    // binary format.
    const QString xml = makeBundle(
        apps,
        {.name = "Xml", .identifier = "com.example.xml", .iconFile = "icon", .binary = false});
    AppBundle bundle = AppBundle::read(xml);
    EXPECT_EQ(bundle.bundleIdentifier, "com.example.xml");
    EXPECT_EQ(bundle.name, "Xml");
    EXPECT_EQ(bundle.iconFile, "icon");
    EXPECT_EQ(bundle.executablePath(), xml + "/Contents/MacOS/Xml");
    EXPECT_TRUE(bundle.regular);

    // Info.plist names files inside the bundle; a path could lead out of it.
    DomainDictionary info;
    info["CFBundleIdentifier"] = PlistValue::string("com.example.escape");
    // A name with a path in it does not make the bundle unreadable: the field is left empty and
    // the rest is kept.
    info["CFBundleExecutable"] = PlistValue::string("../../../../bin/sh");
    info["CFBundleIconFile"] = PlistValue::string("/etc/passwd");
    info["LSUIElement"] = PlistValue::boolean(true);
    test::writePlist(apps + "/Escape.app/Contents/Info.plist", info);
    bundle = AppBundle::read(apps + "/Escape.app");
    EXPECT_TRUE(bundle.executable.isEmpty());
    // An empty executable must give an empty path, not the path of the MacOS folder.
    EXPECT_TRUE(bundle.executablePath().isEmpty());
    EXPECT_TRUE(bundle.iconFile.isEmpty());
    EXPECT_EQ(bundle.name, "Escape");  // no CFBundleName: the folder's name
    // Follows from the LSUIElement value set above.
    EXPECT_FALSE(bundle.regular);
}

TEST_F(BundleDirectoryTest, aChangedInfoPlistIsReadAgain) {
    const QString apps = folder("apps");
    makeBundle(apps, {.name = "App", .identifier = "com.example.old"});
    BundleDirectory directory({apps});
    ASSERT_TRUE(directory.find("com.example.old"));
    // Overwrites the same bundle while the directory object lives on. Returning what the first
    // find read would keep the old identifier alive and miss the new one.
    makeBundle(apps, {.name = "App", .identifier = "com.example.renamed.longer"});
    EXPECT_FALSE(directory.find("com.example.old"));
    EXPECT_TRUE(directory.find("com.example.renamed.longer"));
}

TEST_F(BundleDirectoryTest, bundlesAddedOrRemovedAfterALookupAreSeenAtTheNext) {
    const QString apps = folder("apps");
    makeBundle(apps, {.name = "Mail", .identifier = "com.example.mail"});
    BundleDirectory directory({apps});
    ASSERT_TRUE(directory.find("com.example.mail"));
    // This miss must not be remembered, as the same identifier is expected to be found once its
    // bundle exists.
    EXPECT_FALSE(directory.find("com.example.tool"));

    makeBundle(apps + "/Utilities", {.name = "Tool", .identifier = "com.example.tool"});
    EXPECT_TRUE(directory.find("com.example.tool"));
    // Adds to a subfolder that has been searched already. The top folder's own entries do not
    // change this time, so watching that folder alone would miss the new bundle.
    makeBundle(apps + "/Utilities", {.name = "Other", .identifier = "com.example.other"});
    EXPECT_TRUE(directory.find("com.example.other"));
    EXPECT_EQ(directory.bundles().size(), 3u);

    // Asserted because the lookups that follow mean nothing if the bundle is still on disk.
    ASSERT_TRUE(QDir(apps + "/Mail.app").removeRecursively());
    EXPECT_FALSE(directory.find("com.example.mail"));
    ASSERT_TRUE(QDir(apps + "/Utilities").removeRecursively());
    EXPECT_FALSE(directory.find("com.example.tool"));
    EXPECT_TRUE(directory.bundles().empty());
}

TEST_F(BundleDirectoryTest, searchPathComesFromTheEnvironment) {
    EnvironmentGuard environment;
    // Splits into "/one", "", "~/two" and "". The empty parts are dropped and the tilde becomes
    // the home folder, which leaves two entries.
    environment.set("QUORVEL_APPLICATIONS_PATH", "/one::~/two:");
    EXPECT_EQ(BundleDirectory::searchPath(), QStringList({"/one", QDir::homePath() + "/two"}));
    // With the variable unset, the user's own Applications folder comes before the system one.
    environment.unset("QUORVEL_APPLICATIONS_PATH");
    EXPECT_EQ(BundleDirectory::searchPath(),
              QStringList({QDir::homePath() + "/Applications", "/Applications"}));

    // One existing folder on the path is enough to search; a missing one beside it does no harm.
    EXPECT_FALSE(BundleDirectory({root_.path() + "/missing"}).canSearch());
    EXPECT_TRUE(BundleDirectory({root_.path() + "/missing", folder("apps")}).canSearch());
}

TEST(AppBundleText, bundleFolderOfAnExecutableLooksAtTheShapeOfThePath) {
    struct Case {
        const char* file;
        const char* bundle;
    };
    // None of these files needs to exist. The folder's spelling is kept, as with .APP, and ".." is
    // resolved before the shape is judged. The executable must lie directly in Contents/MacOS, and
    // ".app" with nothing before the dot is not a bundle name.
    for (const Case& c : {Case{"/A/Mail.app/Contents/MacOS/mail", "/A/Mail.app"},
                          Case{"/A/Mail.APP/Contents/MacOS/mail", "/A/Mail.APP"},
                          Case{"/A/Mail.app/Contents/MacOS/../MacOS/mail", "/A/Mail.app"},
                          Case{"/A/Mail.app/Contents/Resources/mail", ""},
                          Case{"/A/Mail.app/Contents/MacOS/sub/mail", ""},
                          Case{"/A/.app/Contents/MacOS/mail", ""}, Case{"/usr/bin/sleep", ""}}) {
        EXPECT_EQ(AppBundle::bundleFolderOfExecutable(c.file), QString(c.bundle)) << c.file;
    }
}

// The in-memory directory must follow the rules tested above for the real one: case is ignored and
// the first match wins, here in the order of adding.
TEST(MemoryAppDirectory, findsTheFirstWithTheIdentifier) {
    MemoryAppDirectory directory;
    directory.add({.path = "/a/One.app", .bundleIdentifier = "com.example.x"});
    directory.add({.path = "/b/Two.app", .bundleIdentifier = "com.example.x"});
    EXPECT_EQ(directory.find("COM.example.x")->path, "/a/One.app");
    EXPECT_FALSE(directory.find("com.example.y"));
}

}  // namespace
}  // namespace quorvel
