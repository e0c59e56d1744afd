/*
 * Opens tiles and builds menus through a real BarLauncher, while the workspace and the window
 * scanner are in-memory fakes and beeps are counted. A tile goes to open(), which activates,
 * unhides, launches or beeps. A follow-up then looks whether the app came forward, and the tests
 * reach it by moving the fixture's clock 300 ms. A test gets a running app by calling launch() on
 * the workspace itself, which does not count in launches(). The menu tests trigger actions without
 * showing the menu and read the outcome from the model, QSettings and the opener.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>

#include "app/bars/BarLauncher.h"
#include "app/bars/ClosureMenuItem.h"
#include "platform/fake/MemoryWindowScanner.h"
#include "platform/fake/MemoryWorkspace.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

class BarLauncherTest : public ModelFixture {
protected:
    void SetUp() override {
        // The base goes first: the launcher takes model(), and bundle() uses temp_ and locator_.
        ModelFixture::SetUp();
        launcher_ = std::make_unique<BarLauncher>(BarLauncher::Services{
            model(), [this] { return &workspace_; }, windows_, [this] { ++beeps_; }});
        mail_ = bundle("Mail", "com.example.Mail");
    }
    // A bundle folder on disk, known to the workspace.
    AppBundle bundle(const QString& name, const QString& identifier) {
        const QString path =
            temp_->path() + QStringLiteral("/Applications/") + name + QStringLiteral(".app");
        QDir().mkpath(path);
        AppBundle made{path, identifier, name, name, {}, true};
        // Registered twice: the workspace can open the bundle, and the locator can find it by
        // identifier when a tile's path is gone. The folder stays empty, without an Info.plist,
        // and that is still enough for it to be started.
        workspace_.install(made);
        locator_->apps[identifier.toStdString()] = path.toStdString();
        return made;
    }
    DockTile tileOf(const AppBundle& app) {
        return DockTile(DockTile::app(app.name.toStdString(), app.path.toStdString(),
                                      app.bundleIdentifier.toStdString()),
                        0);
    }
    // A window of `pid` on screen.
    void windowOf(qint64 pid) {
        // The scanner gets a list of this one window, so windowOf(pid + 1) leaves the app `pid`
        // with none.
        ScannedWindow window;
        window.pid = pid;
        window.bounds = {0, 0, 400, 300};
        windows_.setWindows({window});
    }

    // Declared before launcher_ and so destroyed after it, because the launcher's callback hands
    // out this object's address.
    MemoryWorkspace workspace_;
    MemoryWindowScanner windows_;
    int beeps_ = 0;
    std::unique_ptr<BarLauncher> launcher_;
    AppBundle mail_;
};

TEST_F(BarLauncherTest, aRunningAppWithAWindowIsActivatedAndStartedOnlyWhenItDidNotComeForward) {
    const qint64 pid = workspace_.launch(mail_).pid;
    windowOf(pid);
    // Nobody is in front, so coming forward has to be the result of the activation below.
    workspace_.setFrontmost(std::nullopt);
    launcher_->open(tileOf(mail_));
    EXPECT_EQ(workspace_.activations(), std::vector<qint64>{pid});
    clock_->advance(300ms);  // it came forward
    EXPECT_EQ(workspace_.activations().size(), 1u);
    EXPECT_TRUE(workspace_.launches().empty());

    // Another app stays in front: opened through the workspace, which activates the running
    // copy and never starts a second one.
    workspace_.setActivateResult(false);
    launcher_->open(tileOf(mail_));
    // Set after open(), so that the follow-up finds another app in front.
    workspace_.setFrontmost(pid + 1);
    clock_->advance(300ms);
    // One from the first open(), one from the second, and one from the follow-up opening the app
    // through the workspace.
    EXPECT_EQ(workspace_.activations().size(), 3u);
    EXPECT_TRUE(workspace_.launches().empty());
}

TEST_F(BarLauncherTest, aRunningAppWithoutAWindowOnScreenIsOpenedAtOnce) {
    const qint64 pid = workspace_.launch(mail_).pid;
    workspace_.setHidden(pid, true);
    // The list can be read but holds another process's window, which tells the launcher that this
    // app has none on screen.
    windowOf(pid + 1);
    launcher_->open(tileOf(mail_));
    // Opened (which activates the running copy), not unhidden first.
    EXPECT_TRUE(workspace_.unhidden().empty());
    EXPECT_EQ(workspace_.activations(), std::vector<qint64>{pid});

    // Only when the window list cannot be read is a hidden app unhidden and activated.
    windows_.setReadable(false);
    launcher_->open(tileOf(mail_));
    EXPECT_EQ(workspace_.unhidden(), std::vector<qint64>{pid});
}

TEST_F(BarLauncherTest, startsOnlyARecognisedBundleAndBeepsWhenThereIsNone) {
    // `launches` and `beeps` are what a single open() adds. An app that is nowhere to be found
    // beeps, while the plain program and the damaged bundle neither start nor beep.
    struct Case {
        const char* what;
        DockTile tile;
        int launches;
        int beeps;
    };
    const AppBundle notes = bundle("Notes", "com.example.Notes");
    const std::string broken = (temp_->path() + QStringLiteral("/Broken.app")).toStdString();
    QDir().mkpath(QString::fromStdString(broken) + QStringLiteral("/Contents"));
    QFile info(QString::fromStdString(broken) + QStringLiteral("/Contents/Info.plist"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // The text breaks off inside a key, so it cannot be parsed as a property list.
    info.write("<plist><dict><key>CFBundleExecutable");
    // Closed before the launcher looks, since QFile buffers what is written.
    info.close();
    const Case cases[] = {
        {"an installed app", tileOf(notes), 1, 0},
        {"moved: found by identifier",
         DockTile(DockTile::app("Notes", "/Gone/Notes.app", "com.example.Notes"), 0), 1, 0},
        {"no app anywhere", DockTile(DockTile::app("Nope", "/Gone/Nope.app", "com.none"), 0), 0, 1},
        {"a plain program", DockTile(DockTile::app("true", "/usr/bin/true", ""), 0), 0, 0},
        {"a bundle whose Info.plist is damaged", DockTile(DockTile::app("Broken", broken, ""), 0),
         0, 0},
    };
    for (const Case& c : cases) {
        // Both counters run on through the table, so each case is measured from where the one
        // before left them.
        const std::size_t launches = workspace_.launches().size();
        const int beeps = beeps_;
        // Notes is still found through the identifier that bundle() registered; Nope has no such
        // entry.
        locator_->missing = {"/Gone/Notes.app", "/Gone/Nope.app"};
        launcher_->open(c.tile);
        EXPECT_EQ(workspace_.launches().size() - launches, std::size_t(c.launches)) << c.what;
        EXPECT_EQ(beeps_ - beeps, c.beeps) << c.what;
        // The second case opens Notes again: still running from the first, it would be activated
        // instead of launched.
        for (const RunningApplication& app : workspace_.runningApplications()) {
            workspace_.terminate(app.pid);
        }
    }
}

// A workspace whose application quits as it is asked to come forward.
class QuittingWorkspace : public MemoryWorkspace {
public:
    // Quits first and then lets the base class record the attempt, so activations() shows the pid
    // although the process is already gone.
    bool activate(const RunningApplication& app) override {
        terminate(app.pid);
        return MemoryWorkspace::activate(app);
    }
};

TEST_F(BarLauncherTest, anAppThatQuitsBeforeItIsActivatedIsStartedAgainByTheFollowUp) {
    // The fixture's launcher_ asks workspace_, so this workspace needs a launcher of its own, and
    // Mail installed once more.
    QuittingWorkspace quitting;
    quitting.install(mail_);
    BarLauncher launcher(
        BarLauncher::Services{model(), [&] { return &quitting; }, windows_, [this] { ++beeps_; }});
    const qint64 pid = quitting.launch(mail_).pid;
    windowOf(pid);
    launcher.open(tileOf(mail_));
    EXPECT_EQ(quitting.activations(), std::vector<qint64>{pid});
    EXPECT_TRUE(quitting.launches().empty());
    // Nothing runs under `pid` any more, so the follow-up launches the bundle rather than
    // activating it again.
    clock_->advance(300ms);
    ASSERT_EQ(quitting.launches().size(), 1u);
    EXPECT_EQ(quitting.launches().front().bundlePath, mail_.path);
    EXPECT_EQ(beeps_, 0);
}

TEST_F(BarLauncherTest, aTileWhoseAddressIsNotAFileNeverMatchesOrStartsAnApp) {
    const qint64 pid = workspace_.launch(mail_).pid;
    windowOf(pid);
    for (const char* address : {"https://example.com", "ftp://example.com", "mailto:a@b.c"}) {
        DockTile tile = tileOf(mail_);
        tile.bundleID.reset();
        // The address ends in the path of Mail, which is running with a window, and the identifier
        // is removed. A launcher that compared the path without the scheme would activate Mail;
        // instead each address beeps once.
        tile.url = Url::parse(address + mail_.path.toStdString());
        ASSERT_TRUE(tile.url) << address;
        launcher_->open(tile);
    }
    EXPECT_TRUE(workspace_.activations().empty());
    EXPECT_TRUE(workspace_.launches().empty());
    EXPECT_EQ(beeps_, 3);
}

// The titles of a menu, separators as "-", check marks as "[x] ".
std::vector<std::string> titles(QMenu* menu) {
    std::vector<std::string> list;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            list.push_back("-");
            continue;
        }
        // This is the raw text, in which Qt writes one visible ampersand as "&&".
        list.push_back((action->isChecked() ? "[x] " : "") + action->text().toStdString());
    }
    return list;
}

// Matches the raw text, doubled ampersand included. A title that is not in the menu does nothing,
// so the expectation after the call has to catch it.
void choose(QMenu* menu, const std::string& title) {
    for (QAction* action : menu->actions()) {
        if (action->text().toStdString() == title) action->trigger();
    }
}

TEST_F(BarLauncherTest, theRowMenuMarksTheProfileTheRowShowsAndActsOnTheSettings) {
    // Without profiles the menu has neither a profile section nor a separator.
    std::unique_ptr<QMenu> empty(launcher_->rowMenu(model().settings().bars.rows()[0].id));
    EXPECT_EQ(titles(empty.get()),
              (std::vector<std::string>{"Row Settings…", "Hide Rows Above the Dock"}));

    const Uuid work = addProfile("Work & Play", {});
    const Uuid home = addProfile("Home", {});
    // The row has not been given a profile here, so the mark falls on the active one.
    model().editLibrary([&](ProfileLibrary& library) { library.activeID = home; });
    const Uuid row = model().settings().bars.rows()[0].id;
    std::unique_ptr<QMenu> menu(launcher_->rowMenu(row));
    EXPECT_EQ(titles(menu.get()),
              (std::vector<std::string>{"Work && Play", "[x] Home", "-", "Row Settings…",
                                        "Hide Rows Above the Dock"}));
    // The menu is never shown or closed here, so deletion on close does not compete with the
    // unique_ptr.
    EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose));
    choose(menu.get(), "Work && Play");
    EXPECT_EQ(model().settings().bars.row(row)->profileID, work);
    std::unique_ptr<QMenu> unknown(launcher_->rowMenu(Uuid::random()));
    EXPECT_EQ(titles(unknown.get())[1], "Home");  // no row: nothing marked

    // Turned on first, so that only the menu entry can make the check below pass.
    model().editSettings([](AppSettings& edited) { edited.bars.showRows = true; });
    choose(menu.get(), "Hide Rows Above the Dock");
    EXPECT_FALSE(model().settings().bars.showRows);
    choose(menu.get(), "Row Settings…");
    // The tab travels through QSettings, apart from the request to the opener.
    EXPECT_EQ(QSettings().value(QStringLiteral("settingsTab")).toString(), "rows");
    EXPECT_EQ(opener_->opened.last(), "settings");
}

TEST_F(BarLauncherTest, theDisplayBarMenuOffersMirroringAndProfiles) {
    ConnectedDisplay display;
    display.key = display.fallbackKey = "name:Other@500x300";
    AppSettings settings = model().settings();
    settings.bars.updateDisplay(display, {display},
                                [](DisplayBar& bar) { bar.mode = DisplayBarMode::mirror; });
    // The edit was made on a copy and reaches the model only here, so the bar's id is read
    // afterwards.
    model().setSettings(settings);
    const Uuid bar = model().settings().bars.displays()[0].id;

    // An unknown bar gives a menu without entries, not a null pointer.
    EXPECT_TRUE(
        std::unique_ptr<QMenu>(launcher_->displayBarMenu(Uuid::random()))->actions().isEmpty());
    std::unique_ptr<QMenu> empty(launcher_->displayBarMenu(bar));
    EXPECT_EQ(titles(empty.get()),
              (std::vector<std::string>{"[x] Mirror Dock", "-", "Display Settings…",
                                        "Hide the Bar on This Display"}));

    const Uuid first = addProfile("First", {});
    const Uuid gone = addProfile("Gone", {});
    model().editLibrary([&](ProfileLibrary& library) { library.activeID = first; });
    std::unique_ptr<QMenu> menu(launcher_->displayBarMenu(bar));
    choose(menu.get(), "Gone");
    EXPECT_EQ(model().settings().bars.displayBar(bar)->mode, DisplayBarMode::profile);
    // The bar was showing Gone. With that profile removed, the next menu marks the active one,
    // First, rather than going back to mirroring.
    model().editLibrary([&](ProfileLibrary& library) { library.remove({gone}); });
    std::unique_ptr<QMenu> after(launcher_->displayBarMenu(bar));
    EXPECT_EQ(titles(after.get()),
              (std::vector<std::string>{"Mirror Dock", "-", "[x] First", "-", "Display Settings…",
                                        "Hide the Bar on This Display"}));
    choose(after.get(), "Display Settings…");
    EXPECT_EQ(QSettings().value(QStringLiteral("settingsTab")).toString(), "displays");
    EXPECT_EQ(opener_->opened.last(), "settings");
    // Hiding changes the mode and keeps the bar's entry, which is why it can still be looked up.
    choose(after.get(), "Hide the Bar on This Display");
    EXPECT_EQ(model().settings().bars.displayBar(bar)->mode, DisplayBarMode::none);
}

}  // namespace
}  // namespace quorvel::test
