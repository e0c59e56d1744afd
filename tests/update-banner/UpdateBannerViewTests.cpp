/*
 * Drives the bar's widgets: the headline, the buttons, the shortcut and the notes popover, and
 * checks what reaches the offer's handler. A test shows an offer, lets the layout settle and then
 * asks bar() for the widget it needs. It has to ask again after each answer, because answering
 * removes the bar. Expected texts are English except in the test that builds its own Spanish
 * banner.
 */
#include <QTextEdit>

#include "menus/HostLanguages.h"
#include "menus/PackageLocalization.h"
#include "tests/menus/UrlCatcher.h"
#include "tests/update-banner/BannerFixture.h"
#include "update-banner/UpdateBannerHeadline.h"
#include "update-banner/UpdateNotesPopover.h"

namespace quorvel::test {
namespace {

using View = BannerFixture;

TEST_F(View, TheHeadlineFitsTheWidth) {
    window();
    banner->show(offer(), [](UpdateBannerChoice) {});
    settle();
    UpdateBannerHeadline* headline = bar()->headline();
    // A window 800 wide has room for the wording that also names the installed version.
    EXPECT_EQ(headline->variant(), 1);
    EXPECT_EQ(headline->shownText(),
              QStringLiteral("Quorvel 2.1 is available You have version 2.0."));

    const QFontMetrics metrics(headline->findChild<QLabel*>()->font());
    // The width is measured in the label's own font, so the test does not depend on the platform's
    // font; two spare pixels absorb rounding. The longer wording no longer fits, so the headline
    // must step down to a shorter one.
    headline->resize(metrics.horizontalAdvance(QStringLiteral("Quorvel 2.1 is available")) + 2, 20);
    EXPECT_EQ(headline->shownText(), QStringLiteral("Quorvel 2.1 is available"));
    headline->resize(metrics.horizontalAdvance(QStringLiteral("Version 2.1")) + 2, 20);
    EXPECT_EQ(headline->shownText(), QStringLiteral("Version 2.1"));
}

TEST_F(View, ButtonsFollowTheOffer) {
    window();
    banner->show(offer(QStringLiteral("2.1"), QString(), UpdateBannerStage::installing),
                 [](UpdateBannerChoice) {});
    settle();
    // button() gives null for an action the offer does not have: empty notes remove whatsNew, and
    // the installing stage removes skip.
    EXPECT_EQ(bar()->button(UpdateBannerAction::whatsNew), nullptr);
    EXPECT_EQ(bar()->button(UpdateBannerAction::skip), nullptr);
    ASSERT_NE(bar()->button(UpdateBannerAction::install), nullptr);
    EXPECT_EQ(bar()->button(UpdateBannerAction::install)->text(),
              QStringLiteral("Restart to Update"));
    EXPECT_EQ(bar()->button(UpdateBannerAction::later)->toolTip(), QStringLiteral("⌃⌥⌘L"));

    // A new offer on a bar that is already up must change its buttons and their texts too.
    banner->show(offer(), [](UpdateBannerChoice) {});
    settle();
    EXPECT_NE(bar()->button(UpdateBannerAction::skip), nullptr);
    EXPECT_EQ(bar()->button(UpdateBannerAction::install)->text(), QStringLiteral("Install"));
}

TEST_F(View, EachButtonAnswersWithItsChoice) {
    const std::pair<UpdateBannerAction, UpdateBannerChoice> cases[] = {
        {UpdateBannerAction::skip, UpdateBannerChoice::skip},
        {UpdateBannerAction::later, UpdateBannerChoice::later},
        {UpdateBannerAction::install, UpdateBannerChoice::install},
    };
    window();
    for (const auto& [action, expected] : cases) {
        std::optional<UpdateBannerChoice> answer;
        banner->show(offer(), [&](UpdateBannerChoice choice) { answer = choice; });
        settle();
        // click() runs the handler before it returns, so the answer can be read on the next line.
        // It also ends the offer, which is why each round shows a new one.
        bar()->button(action)->click();
        EXPECT_EQ(answer, expected);
        EXPECT_EQ(bar(), nullptr);
    }
}

TEST_F(View, TheShortcutAnswersWithoutAClick) {
    QWidget* shown = window();
    std::optional<UpdateBannerChoice> answer;
    banner->show(offer(), [&](UpdateBannerChoice choice) { answer = choice; });
    settle();
    activate(shown);
    // A shortcut fires just in the active window and for a visible button. These two checks tell a
    // focus problem from a broken shortcut.
    ASSERT_EQ(QApplication::activeWindow(), shown);
    ASSERT_TRUE(bar()->button(UpdateBannerAction::later)->isVisible());
    // On macOS Qt swaps the two names: ControlModifier is the Command key and MetaModifier the
    // Control key, which matches the symbols in the tooltip.
    QTest::keyClick(shown, Qt::Key_L, Qt::MetaModifier | Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(answer, UpdateBannerChoice::later);
}

TEST_F(View, WhatsNewWithOnlyALinkOpensTheWebPageAlone) {
    UrlCatcher urls;
    window();
    // The notes are empty, so the link alone has to bring up the whatsNew button.
    auto linked = offer(QStringLiteral("2.1"), QString());
    linked.notesURL = QUrl(QStringLiteral("https://example.com/notes"));
    banner->show(linked, [](UpdateBannerChoice) {});
    settle();
    bar()->button(UpdateBannerAction::whatsNew)->click();
    EXPECT_EQ(urls.opened, QList<QUrl>{*linked.notesURL});
    // With no text to show the popover stays closed, and looking at the notes does not answer the
    // offer.
    EXPECT_FALSE(bar()->showNotes());
    EXPECT_TRUE(banner->offer());

    // The button is there for these links as well, but clicking it must open nothing, so the count
    // stays at the one web page from above.
    for (const char* unsafe : {"file:///etc/passwd", "quorvel-custom://x", "javascript:alert(1)"}) {
        linked.notesURL = QUrl(QString::fromLatin1(unsafe));
        banner->show(linked, [](UpdateBannerChoice) {});
        settle();
        bar()->button(UpdateBannerAction::whatsNew)->click();
    }
    EXPECT_EQ(urls.opened.size(), 1);
}

TEST_F(View, ThePopoverShowsNotesLiterallyAndAnswersItsKeys) {
    window();
    std::optional<UpdateBannerChoice> answer;
    banner->show(offer(QStringLiteral("2.1"), QStringLiteral("<b>x</b>")),
                 [&](UpdateBannerChoice choice) { answer = choice; });
    settle();
    bar()->button(UpdateBannerAction::whatsNew)->click();
    settle();
    ASSERT_TRUE(bar()->showNotes());
    UpdateNotesPopover* popover = bar()->popover();
    // Had the notes been read as HTML, the tags would be gone and just x would remain.
    EXPECT_EQ(popover->notesView()->toPlainText(), QStringLiteral("<b>x</b>"));
    // This offer has no link, so the popover has no button to open one.
    EXPECT_EQ(popover->openButton(), nullptr);
    EXPECT_LE(popover->notesView()->height(), 320);

    // Escape closes the popover and leaves the offer open; Return, further down, installs.
    QTest::keyClick(popover, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(bar()->showNotes());
    EXPECT_TRUE(banner->offer());
    EXPECT_EQ(answer, std::nullopt);

    bar()->button(UpdateBannerAction::whatsNew)->click();
    settle();
    // The popover is fetched again after reopening, since the earlier pointer need not be the one
    // now shown.
    QTest::keyClick(bar()->popover(), Qt::Key_Return);
    EXPECT_EQ(answer, UpdateBannerChoice::install);
    EXPECT_FALSE(banner->offer());
}

TEST_F(View, SpanishTextsComeFromTheBannersSpanishTable) {
    // The languages are supplied by the function below, so the result does not depend on the
    // machine's settings.
    PackageLocalization spanish(UpdateBannerBundle::name(),
                                PackageLocalization::StringsBundle::keptAfterFirstLookup, [] {
                                    return HostLanguages{{"en", "es"}, {"es"}, {"es-ES"}, true};
                                });
    // A second banner with its own host that shares the fixture's badge. It is declared after the
    // localization it uses and so is destroyed before it.
    UpdateBanner inSpanish(badge, spanish);
    window();
    inSpanish.show(offer(), [](UpdateBannerChoice) {});
    settle();
    UpdateBannerView* view = inSpanish.host().bar();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->button(UpdateBannerAction::later)->text(), QStringLiteral("Más tarde"));
    EXPECT_EQ(view->button(UpdateBannerAction::skip)->text(),
              QStringLiteral("Omitir esta versión"));
    EXPECT_EQ(view->headline()->shownText(),
              QStringLiteral("Quorvel 2.1 está disponible Tienes la versión 2.0."));
    EXPECT_EQ(view->accessibleName(), QStringLiteral("Actualización disponible"));
    EXPECT_EQ(view->button(UpdateBannerAction::later)->toolTip(), QStringLiteral("⌃⌥⌘L"));
    inSpanish.choose(UpdateBannerChoice::later);
}

TEST_F(View, MarkupInVersionsAndNamesStaysText) {
    window();
    auto hostile = offer(QStringLiteral("<img src=x>2.1"), QStringLiteral("<a href=x>y</a>"));
    banner->show(hostile, [](UpdateBannerChoice) {});
    settle();
    // By default a QLabel guesses from its text whether to render rich text, so each label in the
    // bar must be set to plain text explicitly.
    for (QLabel* label : bar()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace quorvel::test
