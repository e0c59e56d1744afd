/*
 * Tests notesText, which turns an update's description and optional format into the plain text
 * shown as notes. A table of HTML cases covers tags, entities and white space; the tests after it
 * cover the choice by format, the running time on huge input and the length cap. These are calls
 * on strings alone, so no application is started.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "update-banner/UpdateBannerLogic.h"

namespace quorvel {
namespace {

using UpdateBannerLogic::notesText;

struct NotesCase {
    const char* name;
    const char16_t* description;
    const char16_t* expected;
};

// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const NotesCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlNotes : public ::testing::TestWithParam<NotesCase> {};

TEST_P(HtmlNotes, BecomePlainText) {
    const NotesCase& c = GetParam();
    // No format is given, yet tags are removed, so a missing format is treated as HTML.
    EXPECT_EQ(notesText(QString::fromUtf16(c.description), std::nullopt),
              QString::fromUtf16(c.expected));
}

// The names become part of the test names, so they must be unique and alphanumeric. The two
// ampersand cases fix the decoding order: a numeric ampersand followed by amp; ends as a bare
// ampersand, so numeric entities come before named ones, while an escaped ampersand followed by
// lt; stays an lt entity, so its result is not decoded again. Numeric entities that are malformed
// or name no valid character stay as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlNotes,
    ::testing::Values(
        NotesCase{"List", u"<ul><li>One</li><li>Two</li></ul>", u"\u2022 One\n\u2022 Two"},
        NotesCase{"Paragraphs", u"<p>First</p><p>Second</p>", u"First\nSecond"},
        NotesCase{"HeadingAndFoldedItem", u"<h2>New</h2><ul><li>Fast   <b>scroll</b></li></ul>",
                  u"New\n\u2022 Fast scroll"},
        NotesCase{"Breaks", u"a<br>b<BR/>c<br />d", u"a\nb\nc\nd"},
        NotesCase{"BreakBeforeNoBreakSpace", u"a<br\u00A0/>b", u"a\nb"},
        NotesCase{"BreakWithAttributeJoins", u"a<br class=\"x\">b", u"ab"},
        NotesCase{"ScriptGoes", u"<script>alert(1)</script>Text", u"Text"},
        NotesCase{"ScriptClosedInOtherCase", u"<SCRIPT>x</script>Kept", u"Kept"},
        NotesCase{"ScriptNeedsItsOwnClosingTag", u"<script>x</style>y", u"xy"},
        NotesCase{"CharacterData", u"<![CDATA[<b>Bold</b> & more]]>", u"Bold & more"},
        NotesCase{"UnclosedStyleLosesOnlyTheTag", u"<style>p{}\nAfter", u"p{}\nAfter"},
        NotesCase{"NoBreakSpaceEntities", u"a&nbsp;&nbsp;b", u"a b"},
        NotesCase{"NumericEntities", u"&#x41;&#66;", u"AB"},
        NotesCase{"EntityPastBmp", u"&#x1F600;", u"\U0001F600"},
        NotesCase{"SurrogateEntityStays", u"&#xD800;", u"&#xD800;"},
        NotesCase{"CapitalXStays", u"&#X41;", u"&#X41;"},
        NotesCase{"DecimalWithHexLetterStays", u"&#12a;", u"&#12a;"},
        NotesCase{"PastUnicodeStays", u"&#x110000;", u"&#x110000;"},
        NotesCase{"PastThirtyTwoBitsStays", u"&#99999999999999999999;", u"&#99999999999999999999;"},
        NotesCase{"EscapedAmpersand", u"&#38;amp;", u"&"},
        NotesCase{"DoubleEscapeComesOutOnce", u"&amp;lt;", u"&lt;"},
        NotesCase{"NamedEntities", u"&quot;&apos;&#39;&lt;&gt;&ndash;&mdash;&hellip;&rsquo;",
                  u"\"''<>\u2013\u2014\u2026\u2019"},
        NotesCase{"LineOfNoBreakSpacesDropped", u"a\n\u00A0\u00A0\u00A0\nb", u"a\nb"},
        NotesCase{"UnclosedTagStays", u"a <b c", u"a <b c"}),
    [](const ::testing::TestParamInfo<NotesCase>& p) { return std::string(p.param.name); });

TEST(PlainNotes, FormatDecidesThePath) {
    // Missing and empty descriptions both give an empty string, whatever the format.
    EXPECT_EQ(notesText(std::nullopt, std::nullopt), QString());
    EXPECT_EQ(notesText(QString(), QStringLiteral("html")), QString());
    // Plain text is trimmed at both ends. Formats other than HTML keep their tags as text, and the
    // format name is compared without regard to case.
    EXPECT_EQ(notesText(QStringLiteral("  word  "), QStringLiteral("plain-text")),
              QStringLiteral("word"));
    EXPECT_EQ(notesText(QStringLiteral("<b>x</b>"), QStringLiteral("markdown")),
              QStringLiteral("<b>x</b>"));
    EXPECT_EQ(notesText(QStringLiteral("<p>x</p>"), QStringLiteral("HTML")), QStringLiteral("x"));
}

TEST(PlainNotes, HostileDescriptionsAreCappedAndQuick) {
    // Script tags that never close and number entities that never end. If each opening tag
    // searched the rest of the text for its closing tag, the time would grow with the square of
    // the length.
    QString hostile;
    while (hostile.size() < 10 * 1024 * 1024) hostile += QStringLiteral("<script x=\"1\">&#x");
    QElapsedTimer timer;
    timer.start();
    const QString text = notesText(hostile, QStringLiteral("html"));
    // Two seconds is ample for a single pass, but not for quadratic work on input of this size.
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_LE(text.size(), UpdateBannerLogic::maxNotesLength);

    // The same trap for tags without a closing bracket. Such tags stay as text, so the result
    // cannot be empty.
    QString unclosedTags;
    while (unclosedTags.size() < 512 * 1024) unclosedTags += QStringLiteral("<li<p<div<br ");
    timer.restart();
    EXPECT_FALSE(notesText(unclosedTags, std::nullopt).isEmpty());
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(PlainNotes, CapKeepsSurrogatePairsWhole) {
    // Leaves room for one more unit, but the emoji takes two. A cut at the cap would split the
    // pair, so the whole character goes and the result is one short of the cap.
    QString text(UpdateBannerLogic::maxNotesLength - 1, QLatin1Char('a'));
    text += QString::fromUtf16(u"\U0001F600 tail");
    const QString result = notesText(text, QStringLiteral("text"));
    EXPECT_EQ(result.size(), UpdateBannerLogic::maxNotesLength - 1);
}

}  // namespace
}  // namespace quorvel
