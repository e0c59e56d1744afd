// XML property lists with markup that readers could end in different places, at the three places
// such files come in: the Dock's preferences file, a backup being restored and an application's
// Info.plist in the applications folder. Each is read as libplist reads it while it nests too
// little to matter, and refused without a crash, whatever a reader makes of its markup, when it
// could nest deeper than any value of ours.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/dock/PlistError.h"
#include "core/switching/BackupShelf.h"
#include "core/switching/FilePreferencesStore.h"
#include "core/switching/PreferencesStore.h"
#include "core/switching/SystemDockPreferences.h"
#include "platform/SystemLocator.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/MarkupTrick.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using V = PlistValue;

const std::string bundleID = "com.example.Odd";

// A property list as an app or the Dock writes it, with `prolog` after the XML declaration and
// `value` as the value of "k".
std::string document(const std::string& prolog, const std::string& value) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog +
           "\n<plist version=\"1.0\">\n<dict>\n\t<key>CFBundleIdentifier</key>\n\t<string>" +
           bundleID + "</string>\n\t<key>k</key>\n\t" + value + "\n</dict>\n</plist>\n";
}

const std::string appleDoctype =
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";

// `count` elements, each opened by `open`, nested in one another.
std::string nested(const std::string& open, const std::string& close, std::size_t count) {
    std::string text;
    text.reserve(count * (open.size() + close.size()));
    for (std::size_t i = 0; i < count; ++i) text += open;
    for (std::size_t i = 0; i < count; ++i) text += close;
    return text;
}

class HostileXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGuiApp();
        root = fs::path(dir.path().toStdString());
        environment.set("QUORVEL_APPLICATIONS_PATH", (root / "Applications").string());
    }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    // The value of "k" as each place reads the file; none where the place refused it.
    std::optional<V> asDockFile(const std::string& text) {
        write(root / "Preferences" / "com.apple.dock.plist", text);
        SystemDockPreferences preferences(
            std::make_shared<FilePreferencesStore>(root / "Preferences"));
        try {
            return preferences.readDomain().at("k");
        } catch (const PreferencesError& error) {
            EXPECT_TRUE(std::string(error.what()).ends_with("is not a property list."))
                << error.what();
            return std::nullopt;
        }
    }
    std::optional<V> asBackup(const std::string& text) {
        write(root / "Backups" / "Dock backup.plist", text);
        try {
            return BackupShelf(root / "Backups")
                .load(root / "Backups" / "Dock backup.plist")
                .at("k");
        } catch (const PlistError& error) {
            EXPECT_EQ(error.kind(), PlistError::Kind::parse);
            return std::nullopt;
        }
    }
    // Whether the app is found by its identifier among the applications.
    bool foundAsInfoPlist(const std::string& text) {
        write(root / "Applications" / "Odd.app" / "Contents" / "Info.plist", text);
        return SystemLocator().appURL(bundleID).has_value();
    }

    EnvironmentGuard environment;
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/quorvel-hostile-XXXXXX")};
    fs::path root;
};

TEST_F(HostileXmlTest, MarkupHoldingTagEndsIsReadAsTheParserReadsIt) {
    const V x = V::array({V::string("x")});
    struct Case {
        const char* name;
        std::string prolog;
        std::string value;
        std::optional<V> expected;  // none: refused
    };
    const std::vector<Case> cases = {
        {"double-quoted attribute holding />", appleDoctype,
         "<array a=\"/>\"><string>x</string></array>", x},
        {"double-quoted attribute holding >", "",
         "<array a=\">\" b=\"\"><string>x</string></array>", x},
        {"single-quoted attribute", "", "<array a = 'x/y'><string>x</string></array >", x},
        {"self-closed after an attribute holding >", "", "<array a=\">\"/>", V::array({})},
        {"comment holding /> and >", "", "<array><!-- <array/> > --><string>x</string></array>", x},
        {"CDATA holding /> and >", "", "<string><![CDATA[<a/> > b]]></string>",
         V::string("<a/> > b")},
        {"processing instruction holding />", "<?app a=\"/>\" b > ?>",
         "<array><?app /> ?><string>x</string></array>", x},
        {"document type with > and /> in its identifiers",
         "<!DOCTYPE plist SYSTEM \"http://example.com/a>b/>.dtd\">",
         "<array><string>x</string></array>", x},
        {"internal subset with /> in a literal", "<!DOCTYPE plist [ <!ENTITY e \"a/>b\"> ]>",
         "<array><string>x</string></array>", x},
        // No XML, but nested too little to matter: libplist's reading holds.
        {"attribute holding <", "", "<array a=\"<array>\"><string>x</string></array>", x},
        {"end tag holding >", "", "<array><string>x</string></array a=\">\">", x},
        {"processing instruction with a quote open at its end", "<?app a=\"?>\"?>",
         "<array><string>x</string></array>", x},

        {"single-quoted attribute holding />", "", "<array a='/>'><string>x</string></array>", {}},
        {"single-quoted attribute holding >", "", "<array a='>'><string>x</string></array>", {}},
        {"single-quoted attribute holding a double quote",
         "",
         "<array a='\"'><string>x</string></array>",
         {}},
        {"attribute without quotes", "", "<array a=/><string>x</string></array>", {}},
        {"attribute value never closed", "", "<array a=\"/>", {}},
        {"end tag of another element", "", "<array><string>x</string></dict>", {}},
        {"document type with a single-quoted identifier holding >",
         "<!DOCTYPE plist SYSTEM 'a>b'>",
         "<array><string>x</string></array>",
         {}},
        {"internal subset ended by ] >",
         "<!DOCTYPE plist [ <!ENTITY e \"x\"> ] >",
         "<array><string>x</string></array>",
         {}},
        {"internal subset holding a comment with ]>",
         "<!DOCTYPE plist [ <!-- ]> --> ]>",
         "<array><string>x</string></array>",
         {}},
        {"internal subset holding ]> in a single-quoted literal",
         "<!DOCTYPE plist [ <!ENTITY e ']> <plist><array>'> ]>",
         "<array><string>x</string></array>",
         {}},
        {"markup declaration outside a document type",
         "<!ENTITY e \"/>\">",
         "<array><string>x</string></array>",
         {}},
        {"comment never closed", "", "<array><!-- /> </array>", {}},
        {"CDATA never closed", "", "<string><![CDATA[/> </string>", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string text = document(test.prolog, test.value);
        EXPECT_EQ(asDockFile(text), test.expected);
        EXPECT_EQ(asBackup(text), test.expected);
        EXPECT_EQ(foundAsInfoPlist(text), test.expected.has_value());
    }
}

TEST_F(HostileXmlTest, DeepNestingBehindTagEndsIsRefusedWithoutACrash) {
    constexpr std::size_t deep = 300000;
    struct Case {
        const char* name;
        std::string open;
    };
    const std::vector<Case> cases = {
        {"attribute holding />", "<array a=\"/>\">"},
        {"attribute holding >", "<array a=\">\">"},
        {"comment holding />", "<array><!-- /> -->"},
        {"CDATA holding />", "<array><![CDATA[/>]]>"},
        {"processing instruction holding />", "<array><?app /> ?>"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string text = document(appleDoctype, nested(test.open, "</array>", deep));
        EXPECT_EQ(asDockFile(text), std::nullopt);
        EXPECT_EQ(asBackup(text), std::nullopt);
        EXPECT_FALSE(foundAsInfoPlist(text));
    }
    // As deep as a value of ours may be, each still reads.
    const std::string allowed = document("", nested("<array a=\"/>\">", "</array>", 511));
    EXPECT_TRUE(asDockFile(allowed).has_value());
    EXPECT_TRUE(foundAsInfoPlist(allowed));
}

TEST_F(HostileXmlTest, NestingThatAnyReaderCouldTakeForDeepIsRefusedWithoutACrash) {
    const std::string members =
        "\t<key>CFBundleIdentifier</key>\n\t<string>" + bundleID + "</string>\n";
    for (const MarkupTrick& trick : MarkupTrick::all()) {
        SCOPED_TRACE(trick.name);
        const std::string deep = trick.propertyList(MarkupTrick::deep, members, "k");
        EXPECT_EQ(asDockFile(deep), std::nullopt);
        EXPECT_EQ(asBackup(deep), std::nullopt);
        EXPECT_FALSE(foundAsInfoPlist(deep));
        // Nested a little, each reads where libplist reads it.
        const std::string shallow = trick.propertyList(MarkupTrick::shallow, members, "k");
        EXPECT_EQ(asDockFile(shallow), trick.shallowValue);
        EXPECT_EQ(asBackup(shallow), trick.shallowValue);
        EXPECT_EQ(foundAsInfoPlist(shallow), trick.shallowValue.has_value());
    }
}

}  // namespace
}  // namespace quorvel::test
