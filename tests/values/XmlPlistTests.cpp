// XML property lists with more arrays and dictionaries than values of ours may nest, which the
// check before libplist reads for structure: a Dock file edited by hand still reads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/dock/PlistCoding.h"
#include "core/dock/XmlPlist.h"

namespace quorvel {
namespace {

using V = PlistValue;

// Binary mode keeps line ends as they are in the file, which matters because the anchors used
// later span several lines. A file that can't be opened gives an empty string rather than an
// error, so the caller checks for that.
std::string readText(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_TEST_DATA) + "/dock/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Goes through the same entry point for original and edited texts, so two results can be compared
// value by value. A refusal leaves here as a PlistError.
DomainDictionary read(const std::string& text) {
    return PlistCoding::domain(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// None where the text is refused.
std::optional<DomainDictionary> readIfAccepted(const std::string& text) {
    // ADD_FAILURE records the refusal with its message without ending the test, so the remaining
    // cases of a table still run.
    try {
        return read(text);
    } catch (const PlistError& error) {
        ADD_FAILURE() << error.what();
        return std::nullopt;
    }
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// How many arrays and dictionaries the text opens or closes itself.
std::size_t containerTags(const std::string& text) {
    // Looks at what follows each '<'. A closing tag has '/' there and doesn't count, while a
    // self-closed one does: "<array/><dict></dict>" gives 2. The scan knows nothing of XML
    // comments, so a tag written inside one is counted as well.
    std::size_t tags = 0;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        tags += text.compare(at, 6, "<array") == 0 || text.compare(at, 5, "<dict") == 0;
    }
    return tags;
}

// A Dock file with `count` app tiles: each a dictionary holding its tile data, which holds the
// app's file reference, so three dictionaries a tile.
DomainDictionary dockOfApps(int count) {
    // The labels hold characters that XML has to escape, such as & and <, and letters beyond
    // ASCII. The file names carry the same difficulties in percent-encoded form.
    struct App {
        const char* label;
        const char* file;  // as the URL spells it
        const char* identifier;
    };
    const std::vector<App> apps = {
        {"Notizen", "Notizen", "de.example.notizen"},
        {"Ann's Notes", "Ann's%20Notes", "com.example.anns-notes"},
        {"Caf\xC3\xA9 Kasse", "Cafe%CC%81%20Kasse", "fr.example.cafe"},
        {"Mail & Kalender", "Mail%20&%20Kalender", "com.example.mail"},
        {"\xE8\xA1\xA8\xE8\xA8\x88\xE7\xAE\x97", "%E8%A1%A8%E8%A8%88%E7%AE%97", "jp.example.hyo"},
        {"Tabellen <beta>", "Tabellen%20%3Cbeta%3E", "com.example.tabellen-beta"},
        {"x", "x", "org.example.x"},
    };
    V::Array tiles;
    for (int i = 0; i < count; ++i) {
        // The seven apps repeat in turn. From tile 7 on, the number is added to label and URL so
        // that repeats differ: tile 7 is "Notizen 7" at "Notizen%207.app". The identifier has the
        // number from the start, as in "de.example.notizen0".
        const App& app = apps[static_cast<std::size_t>(i) % apps.size()];
        const std::string n = std::to_string(i);
        V fileData = V::dictionary(
            {{"_CFURLString", V::string("file:///Applications/" + std::string(app.file) +
                                        (i < 7 ? "" : "%20" + n) + ".app/")},
             {"_CFURLStringType", V::integer(15)}});
        // The two dates start above the range of a signed 32-bit integer, so they read back equal
        // only if the whole path keeps 64 bits.
        V tileData = V::dictionary({{"bundle-identifier", V::string(app.identifier + n)},
                                    {"dock-extra", V::boolean(i % 5 == 0)},
                                    {"file-data", fileData},
                                    {"file-label", V::string(app.label + (i < 7 ? "" : " " + n))},
                                    {"file-mod-date", V::integer(3700000000 + i * 86413)},
                                    {"file-type", V::integer(41)},
                                    {"parent-mod-date", V::integer(3700100000 + i * 7)}});
        tiles.push_back(V::dictionary({{"GUID", V::integer(1000000 + i * 7919)},
                                       {"tile-data", tileData},
                                       {"tile-type", V::string("file-tile")}}));
    }
    // The empty persistent-others array is what the writer turns into the "<array/>" that a case
    // below looks for. The size 48.5 is exact in binary, so comparing whole dictionaries for
    // equality is sound.
    return {{"mod-count", V::integer(3050)},
            {"orientation", V::string("bottom")},
            {"persistent-apps", V::array(std::move(tiles))},
            {"persistent-others", V::array({})},
            {"tilesize", V::real(48.5)},
            {"version", V::integer(1)}};
}

// The Dock file as a standard writer writes it, with `declaration` as its first line.
std::string writtenWithDeclaration(const DomainDictionary& dock, const std::string& declaration) {
    // Drops everything before the first line break and keeps the break itself, so `declaration`
    // must not end with one. This relies on the writer putting its own declaration alone on the
    // first line.
    const std::vector<std::uint8_t> written = PlistCoding::xmlData(dock);
    const std::string text(written.begin(), written.end());
    return declaration + text.substr(text.find('\n'));
}

// Puts `addition` before the first `anchor` in `text`.
void insertBefore(std::string& text, const std::string& anchor, const std::string& addition) {
    // ASSERT_NE can be used only in a function that returns void, which is why the text is changed
    // in place instead of being returned. A missing anchor leaves it unchanged.
    const std::size_t at = text.find(anchor);
    ASSERT_NE(at, std::string::npos) << anchor;
    text.insert(at, addition);
}

TEST(XmlPlistTest, AHandEditedDockFileWithCommentsAndDeepButLegalNestingReads) {
    const std::string original = readText("mac-travel.xml");
    ASSERT_FALSE(original.empty());
    constexpr int depth = 500;
    std::string deep = "\t<key>deep</key>\n\t";
    V expected = V::array({});
    // All the opening tags come before all the closing ones, so this is one chain 500 deep with an
    // empty array at its core, not 500 arrays side by side.
    for (int i = 0; i < depth; ++i) deep += "<array>";
    for (int i = 0; i < depth; ++i) deep += "</array>";
    // Starts at 1 because `expected` is already the innermost array: 499 wraps around it give the
    // same 500 levels as the text.
    for (int i = 1; i < depth; ++i) expected = V::array({expected});

    std::string edited = original;
    insertBefore(
        edited, "\t<key>tilesize</key>",
        "\t<!-- Reisen: das Dock vom MacBook, \"Reise\" & Co. Don't touch. -->\n" + deep + "\n");
    // The comment contains a whole tile. If its contents were read as markup, the Dock would gain
    // a spacer and the comparison at the end would fail.
    insertBefore(edited, "\t\t<dict>\n\t\t\t<key>GUID</key>\n\t\t\t<integer>3424210818",
                 "\t\t<!-- <dict><key>tile-type</key><string>spacer-tile</string></dict> -->\n");
    insertBefore(edited, "</plist>", "<!-- Ende -->\n");
    // More arrays and dictionaries than any value may nest, so their structure is what decides.
    ASSERT_GT(containerTags(edited), static_cast<std::size_t>(V::maximumDepth) + 4);

    // What the edited file should give is derived from the unedited one plus the new key, so the
    // three inserted comments must leave no trace in the result.
    DomainDictionary domain = read(original);
    domain["deep"] = expected;
    EXPECT_EQ(read(edited), domain);
}

TEST(XmlPlistTest, ALargeDockFileWithASingleQuotedDeclarationReadsEveryTile) {
    const DomainDictionary dock = dockOfApps(250);
    const std::string text = writtenWithDeclaration(dock, "<?xml version='1.0' encoding='UTF-8'?>");
    // With 250 tiles there are 750 dictionaries, plus the outer one and two arrays, 753 in all.
    // The assertion makes sure that this is still over the limit if the limit changes; below it
    // the test would pass without covering the scan.
    ASSERT_GT(containerTags(text), static_cast<std::size_t>(V::maximumDepth) + 4);
    // The local variable hides the function of the same name, hence the qualified call.
    const DomainDictionary read = quorvel::read(text);
    ASSERT_NE(read.at("persistent-apps").arrayValue(), nullptr);
    EXPECT_EQ(read.at("persistent-apps").arrayValue()->size(), 250u);
    EXPECT_EQ(read, dock);
}

// Single quotes in the markup of a file with too many arrays and dictionaries to go to the parser
// unscanned: a pair that every reader ends at the same '>' reads, any other is refused.
TEST(XmlPlistTest, SingleQuotesInALargeDockFileReadOnlyWhereEveryReaderAgrees) {
    const DomainDictionary dock = dockOfApps(200);
    const std::string written =
        writtenWithDeclaration(dock, "<?xml version='1.0' encoding='UTF-8'?>");
    ASSERT_GT(containerTags(written), static_cast<std::size_t>(V::maximumDepth) + 4);
    // A case replaces the first place where `markup` stands in the written file. The text must
    // occur there exactly as the writer spells it, tabs and line breaks included.
    struct Case {
        const char* name;
        std::string markup;       // in the written file
        std::string replacement;  // what stands there instead
        bool reads;
    };
    const std::string doctype =
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    // The accepted cases come first, then the refused ones. As an example of disagreement, in
    // "<?app a='?>' ?>" an XML parser ends the instruction at the first "?>", while a reader that
    // honours quotes would go on to the second. The two would then see different markup after it.
    const std::vector<Case> cases = {
        {"declaration with a standalone declaration", "<?xml version='1.0' encoding='UTF-8'?>",
         "<?xml version = '1.0' encoding='UTF-8' standalone='no' ?>", true},
        {"document type with single-quoted identifiers", doctype,
         "<!DOCTYPE plist PUBLIC '-//Apple//DTD PLIST 1.0//EN' "
         "'http://www.apple.com/DTDs/PropertyList-1.0.dtd'>",
         true},
        {"instruction with quotes of both kinds apart", doctype,
         doctype + "\n<?editor by='Ann/Ben' at=\"2025-09-21\" empty=''?>", true},
        {"element with a single-quoted attribute", "<plist version=\"1.0\">",
         "<plist version='1.0'>", true},
        {"container with single-quoted attributes", "<key>persistent-apps</key>\n\t<array>",
         "<key>persistent-apps</key>\n\t<array\tid='apps' note='a/b'>", true},
        {"container self-closed after a single-quoted attribute", "<array/>",
         "<array kind='others'/>", true},

        {"declaration holding >", "<?xml version='1.0' encoding='UTF-8'?>",
         "<?xml version='1.0' encoding='UTF-8>'?>", false},
        {"instruction ending within single quotes", doctype, doctype + "<?app a='?>' ?>", false},
        {"single-quoted value holding a tag", "<plist version=\"1.0\">", "<plist version='<dict>'>",
         false},
        {"single-quoted value holding a double quote", "<plist version=\"1.0\">",
         "<plist version='\"1.0'>", false},
        {"document type with a single-quoted identifier holding a double quote", doctype,
         "<!DOCTYPE plist SYSTEM 'a\"b.dtd'>", false},
        {"single-quoted value holding <", "<plist version=\"1.0\">", "<plist version='1.0<'>",
         false},
        {"single quote never closed", "<plist version=\"1.0\">", "<plist version='1.0>", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh copy for each case, so replacements don't add up.
        std::string text = written;
        const std::size_t at = text.find(test.markup);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, test.markup.size(), test.replacement);
        if (test.reads) {
            // Accepting the text is not enough: the whole Dock has to come back, so added
            // attributes and instructions must not alter a value.
            EXPECT_EQ(readIfAccepted(text), dock);
        } else {
            // The check is called directly, so that a refusal further along the reading path can't
            // pass for one made here.
            EXPECT_THROW(XmlPlist::check(bytesOf(text)), PlistError);
        }
    }
}

}  // namespace
}  // namespace quorvel
