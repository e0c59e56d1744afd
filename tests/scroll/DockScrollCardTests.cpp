/*
 * Drives the Dock scroll card at three levels: the card widget alone, the panel that receives
 * keys, and the window object that owns the showing and placing. Tests add profiles to the
 * fixture's model, set a target or progress on a DockScrollState, and read the outcome from the
 * card's child widgets. The profiles come first because a target that isn't in the library leaves
 * the card empty. Key events go straight to the panel and a callback supplies the frames, so
 * neither focus nor the real screen layout matters.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <filesystem>
#include <fstream>

#include "app/scroll/DockScrollCard.h"
#include "app/scroll/DockScrollCardWindow.h"
#include "app/scroll/DockScrollPanel.h"
#include "app/scroll/DockScrollState.h"
#include "app/views/TileIcon.h"
#include "app/views/TileIcons.h"
#include "core/dock/DockTile.h"
#include "platform/fake/MemoryFileIcons.h"
#include "tests/support/TestEnvironment.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

// A layout of `apps` app tiles with `spacers` spacers among them.
DockLayout appsAndSpacers(int apps, int spacers) {
    std::vector<PlistValue> tiles;
    for (int i = 0; i < apps; ++i) {
        tiles.push_back(appTile("App" + std::to_string(i)));
        // A spacer follows each of the first apps, alternating its kind, so there can't be more
        // spacers than apps. With 10 and 2 the row is App0, spacer, App1, spacer, App2 and so on,
        // 12 tiles in all.
        if (i < spacers) tiles.push_back(DockTile::spacer(i % 2 == 0));
    }
    return DockLayout::make(tiles, {}, 48.0);
}

QString labelText(const QWidget& card, const char* name) {
    auto* label = card.findChild<QLabel*>(QString::fromLatin1(name));
    // The marker keeps a label that doesn't exist apart from one with empty text.
    return label ? label->text() : QStringLiteral("<none>");
}

using DockScrollCardTest = WindowsFixture;

TEST_F(DockScrollCardTest, ShowsUpToNineIconsAndCountsTheRest) {
    const struct {
        const char* name;
        DockLayout layout;
        int icons;
        QString more;
    } cases[] = {
        {"10 apps and 2 spacers", appsAndSpacers(10, 2), 9, "+1"},
        {"exactly 9 apps", appsAndSpacers(9, 3), 9, "<none>"},
        {"no apps", appsAndSpacers(0, 0), 0, "<none>"},
    };
    for (const auto& c : cases) {
        const Uuid id = addProfile(c.name, c.layout);
        DockScrollState state;
        // The card is built before the target is set, so its content has to come from following
        // the state.
        DockScrollCard card(state, model());
        state.setTarget(id);
        EXPECT_EQ(card.findChildren<TileIcon*>().size(), c.icons) << c.name;
        EXPECT_EQ(labelText(card, "more"), c.more) << c.name;
        EXPECT_NE(card.findChild<QProgressBar*>(), nullptr) << c.name;
    }
}

TEST_F(DockScrollCardTest, NamesTheProfileItsPlaceAndFollowsTheCountdown) {
    std::vector<Uuid> ids;
    // The ampersand checks that the name reaches the label unchanged, since Qt can read that sign
    // as a shortcut marker.
    for (const char* name : {"One", "Two", "Three & Co", "Four", "Five"}) {
        ids.push_back(addProfile(name));
    }
    DockScrollState state;
    DockScrollCard card(state, model());
    EXPECT_TRUE(card.isEmpty());
    state.setTarget(ids[2]);
    EXPECT_FALSE(card.isEmpty());
    EXPECT_EQ(labelText(card, "profileName"), "Three & Co");
    EXPECT_EQ(labelText(card, "position"), "3 of 5");
    EXPECT_TRUE(card.accessibleName().contains("Three & Co"));
    EXPECT_EQ(card.progressBar()->accessibleName(), "Time until the Dock switches");
    state.setProgress(0.25);
    // Progress is a fraction and the bar counts in thousandths, so 0.25 shows as 250.
    EXPECT_EQ(card.progressBar()->value(), 250);
    EXPECT_GE(card.sizeHint().width(), 348);

    state.setTarget(Uuid::random());  // not in the library: nothing drawn
    EXPECT_TRUE(card.isEmpty());
}

TEST_F(DockScrollCardTest, ALongNameWidensTheCard) {
    const Uuid shortName = addProfile("A");
    // Sixty is the longest name a profile keeps, and W is a wide letter, so this comes near the
    // widest card a name can ask for.
    const Uuid longName = addProfile(std::string(60, 'W'));
    DockScrollState state;
    DockScrollCard card(state, model());
    state.setTarget(shortName);
    const int narrow = card.sizeHint().width();
    // The same card is measured twice, so its size hint must be worked out anew when the target
    // changes.
    state.setTarget(longName);
    EXPECT_GT(card.sizeHint().width(), narrow);
}

TEST_F(DockScrollCardTest, ThePanelTakesEscOnlyAndSetsItsFrameOnlyWhenItChanges) {
    DockScrollPanel panel;
    int cancels = 0;
    panel.onCancel = [&] { ++cancels; };
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &escape);
    QCoreApplication::sendEvent(&panel, &other);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(escape.isAccepted());
    // A new QKeyEvent starts out accepted, so false here means the panel's handling ignored the
    // key and left it for others.
    EXPECT_FALSE(other.isAccepted());

    EXPECT_TRUE(panel.setFrame({100, 700, 360, 150}));
    // An equal rectangle returns false and isn't counted, which lets callers place the panel
    // repeatedly without moving it.
    EXPECT_FALSE(panel.setFrame({100, 700, 360, 150}));
    EXPECT_EQ(panel.frameChanges(), 1);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowTransparentForInput));
}

TEST_F(DockScrollCardTest, TheCardWindowIsMadeOnceAndPlacedWhereItIsTold) {
    const Uuid id = addProfile("A");
    DockScrollState state;
    int frames = 0;
    // The callback receives the size the card wants and answers with the frame. Its corner is
    // fixed, so the frame can change only if the size does.
    DockScrollCardWindow window(state, model(), [&](QSize size) {
        ++frames;
        return std::optional(QRect(QPoint(546, 690), size));
    });
    int cancels = 0;
    window.setOnCancel([&] { ++cancels; });
    state.setTarget(id);
    window.show();
    DockScrollPanel* panel = window.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(window.isShowing());
    EXPECT_EQ(panel->geometry().topLeft(), QPoint(546, 690));
    window.place();
    window.place();
    // The two extra placements ask for the same frame, so the count stays at the one change made
    // by the first show.
    EXPECT_EQ(panel->frameChanges(), 1);
    window.hide();
    EXPECT_FALSE(window.isShowing());
    window.show();
    // Hiding keeps the panel, and the second show reuses it. The Esc below therefore also proves
    // that the cancel callback survives a hide.
    EXPECT_EQ(window.panel(), panel);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &escape);
    EXPECT_EQ(cancels, 1);
    // The first show, both placements and the second show may each ask for a frame. The bound is a
    // minimum, so the exact number of calls stays free.
    EXPECT_GE(frames, 3);
}

TEST_F(DockScrollCardTest, TheCardsTheFirstNotchCanShowAreBuiltAheadWithoutShowingAnything) {
    // One app per profile, each at a file of its own, so the icon requests tell which cards
    // were built.
    const std::filesystem::path folder = testRoot() / "card-ahead";
    std::filesystem::create_directories(folder);
    auto icons = std::make_shared<MemoryFileIcons>();
    // The installed icons outlive this test unless replaced, so the last line removes them again.
    // The test keeps its own pointer to the fake to read the request counts.
    TileIcons::install(std::make_shared<TileIcons>(icons));
    std::vector<Uuid> ids;
    std::vector<QString> paths;
    for (const char* name : {"One", "Two", "Three", "Four"}) {
        const std::filesystem::path file = folder / (std::string(name) + ".app");
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // profile refers to it.
        std::ofstream(file) << name;
        paths.push_back(QString::fromStdString(file.string()));
        ids.push_back(addProfile(
            name,
            DockLayout::make({DockTile::app(name, file.string(), "com.example.app")}, {}, 48.0)));
    }
    // With the first of four profiles active, one notch can lead to index 1 or, wrapping
    // backwards, to index 3.
    model().editLibrary([&](ProfileLibrary& library) { library.activeID = ids[0]; });

    DockScrollState state;
    DockScrollCardWindow window(
        state, model(), [](QSize size) { return std::optional(QRect(QPoint(0, 0), size)); });
    window.prepare();
    EXPECT_EQ(icons->requests(paths[1]), 0);  // not while the setting turns on
    // prepare only queues the work, and running the event loop carries it out. The counts before
    // and after this call show that.
    QCoreApplication::processEvents();
    EXPECT_EQ(icons->requests(paths[1]), 1);  // the next profile
    EXPECT_EQ(icons->requests(paths[3]), 1);  // the previous one, wrapping
    // Neither the active profile nor the one two notches away is built ahead.
    EXPECT_EQ(icons->requests(paths[0]), 0);
    EXPECT_EQ(icons->requests(paths[2]), 0);
    EXPECT_FALSE(window.isShowing());
    EXPECT_TRUE(window.card()->isEmpty());
    EXPECT_TRUE(window.card()->accessibleName().isEmpty());
    // topLevelWidgets also lists hidden windows, so a card built ahead may exist here but must not
    // be visible.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
    }

    // The real card then shows as it always did.
    state.setTarget(ids[1]);
    window.show();
    // Positions count from one, so index 1 reads as 2.
    EXPECT_EQ(labelText(*window.card(), "position"), "2 of 4");
    TileIcons::install(nullptr);
}

}  // namespace
}  // namespace quorvel::test
