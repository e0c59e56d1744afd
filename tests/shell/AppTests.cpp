// The whole application in this process over the real services, on temporary folders: one
// instance per user, signals ending it through the normal quit, the last window closing.
// Every case runs in a process of its own under CTest, as the shared model is made once.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/commands/AboutPanel.h"
#include "app/model/AppModel.h"
#include "app/model/QtClock.h"
#include "app/panel/MenuBarExtra.h"
#include "app/shell/ActivationState.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppWindows.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/UnixSignals.h"
#include "app/windows/MainView.h"
#include "app/windows/ProfileDetailView.h"
#include "app/wiring/QuorvelApp.h"
#include "app/wiring/SystemServices.h"
#include "base/Files.h"
#include "core/dock/PlistCoding.h"
#include "core/profiles/LibraryFile.h"
#include "more-apps/MoreAppsView.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/MarkupTrick.h"
#include "tests/support/TempHome.h"
#include "update-banner/UpdateBanner.h"
#include "update-banner/UpdateBannerHost.h"
#include "updater/Updater.h"

namespace quorvel::test {
namespace {

// Spins the event loop until `done` holds or `timeoutMs` passes.
template <typename Done>
bool waitFor(Done done, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before the clock, so one that already holds returns without
    // spinning, and one met during the last round still counts after the time has run out.
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        // This returns as soon as no events are left, so the loop polls. That suits conditions
        // which change without an event in this process.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ShellApp : public ::testing::Test {
protected:
    // Runs before each case's body, so the application object exists, the saved defaults are empty
    // and TMPDIR points into the test's folder before any instance or child process is made.
    void SetUp() override {
        shellApplication();
        clearDefaults();
        // The lock goes to the user's folder in the temporary folder: one of the test's own.
        variables.set("TMPDIR", temporary.path().toStdString());
    }
    // Call it in the body of a case, after SetUp() has cleared the defaults, and before the
    // application is made. A case that leaves it out gets the welcome window on launch.
    static void finishOnboarding() { AppSettings(true, BarSettings()).save(); }

    // Declared before the guard, so the guard is destroyed first, while the folder that TMPDIR
    // names still exists.
    QTemporaryDir temporary;
    EnvironmentGuard variables;
};

// The first instance lives in this process and the later ones are real child processes. A child
// finds the lock taken, gets the first to open its profiles window and ends with 0.
TEST_F(ShellApp, ASecondLaunchEndsAtOnceAndReopensTheFirst) {
    finishOnboarding();
    SingleInstance instance;
    ASSERT_TRUE(instance.claim());
    ASSERT_TRUE(instance.isListening());
    QuorvelApp app;
    app.listen(instance);
    // No window may be visible yet, or the one found after the second launch would prove nothing.
    EXPECT_FALSE(AppDelegate::hasVisibleWindows());

    QProcess second;
    // Copied from this process as it is now, so the child inherits the temporary TMPDIR and looks
    // for the same lock.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QUORVEL_PROGRAM), {});
    // QProcess::waitForFinished() would not do here: the first instance has to answer from this
    // process's event loop, which only waitFor() keeps turning.
    ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }))
        << "the second launch did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    AppWindow* main = app.windows().window(QStringLiteral("main"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());

    // With a window visible, a later launch only ends, though it sees no runtime folder where
    // the first saw one.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QUORVEL_PROGRAM), {});
    ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 0);
    // The list is compared whole, so a window of any other kind opened by either launch fails the
    // case too.
    EXPECT_EQ(app.windows().identifiers(), QStringList{QStringLiteral("main")});
}

TEST_F(ShellApp, ALockLeftByADeadInstanceIsTakenOver) {
    SingleInstance first;
    // A process that has ended leaves its lock behind.
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(gone.waitForFinished());
    // QProcess gives 0 as the id of a process that isn't running, and the fallback keeps that zero
    // out of the lock file.
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    {
        // The lines written are the ones QLockFile begins with: process id, application name, host
        // name. The host must be this machine's, as a process id says nothing about a process
        // elsewhere. The braces close the file, so its bytes are on disk before claim() reads
        // them.
        QFile lock(first.lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\nquorvel\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_TRUE(first.claim());
    EXPECT_TRUE(first.isListening());
    SingleInstance second;
    // The lock now belongs to a running process, so it is refused, even though the one asking is
    // that same process.
    EXPECT_FALSE(second.claim());
}

TEST_F(ShellApp, SignalsEndTheApplicationThroughItsNormalQuit) {
    QuorvelApp app;
    // Must come before the first raise(): by default each of these three signals would kill the
    // test process itself.
    QuorvelApp::endOnSignals();
    AppModel& model = app.model();
    model.load();
    // The model lives through all three rounds and keeps its profiles, so this number is both the
    // name's suffix and the count expected on disk. In the SIGHUP round the file holds three
    // profiles and the last is "Edit 3".
    int edit = 0;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        const std::string name = "Edit " + std::to_string(++edit);
        model.editLibrary([&](ProfileLibrary& library) {
            library.add(Profile(Uuid::random(), name, Profile::defaultSymbol, layoutOf({"Finder"}),
                                800000000.0));
        });
        model.scheduleSave();
        // Without a save still waiting, the quit would have nothing to write and the checks below
        // would show nothing.
        ASSERT_TRUE(model.hasPendingSave());

        // The write must be the quit's own, not the debounced save's running before the signal.
        bool signalled = false;
        bool writtenBeforeQuit = false;
        // The two connections record an order: a write seen while `signalled` is still false came
        // from the debounce timer and not from the quit.
        const QMetaObject::Connection quit = QObject::connect(
            &UnixSignals::install(), &UnixSignals::received, [&] { signalled = true; });
        const QMetaObject::Connection wrote = QObject::connect(
            &model, &AppModel::libraryWritten, [&] { writtenBeforeQuit |= !signalled; });
        ::raise(number);
        // The signal was raised before the loop began, so it has to be kept until the loop runs.
        // Nothing else in this case ends the loop, so a lost signal would hang here.
        EXPECT_EQ(QApplication::exec(), 0);
        // Both lambdas hold references to variables of this round, so they must be gone before the
        // next round starts or they would write to dead ones.
        QObject::disconnect(quit);
        QObject::disconnect(wrote);
        EXPECT_FALSE(writtenBeforeQuit) << number;
        EXPECT_FALSE(model.hasPendingSave());
        // Read back from disk, since the model in memory would have the new profile whether or not
        // it was saved.
        const ProfileLibrary written = model.file()->load();
        ASSERT_EQ(written.count(), static_cast<std::size_t>(edit)) << number;
        EXPECT_EQ(written.profiles.back().name, name);
    }
}

// A signal ends the run without closing the windows, so the name field never loses its focus:
// the name typed in it is saved all the same, as closing the profiles window would save it.
TEST_F(ShellApp, ANameTypedButNotConfirmedIsSavedWhenASignalEndsTheApplication) {
    finishOnboarding();
    QuorvelApp app;
    app.installWindows();
    QuorvelApp::endOnSignals();
    AppModel& model = app.model();
    model.load();
    const Uuid id = Uuid::random();
    model.editLibrary([&](ProfileLibrary& library) {
        library.add(
            Profile(id, "Work", Profile::defaultSymbol, layoutOf({"Finder", "Mail"}), 800000000.0));
    });
    // Puts "Work" on disk first, so a different name found there later can only have come from the
    // field.
    model.saveNow();
    model.setSelection(id);
    app.windows().openAppWindow(QStringLiteral("main"));
    AppWindow* window = app.windows().window(QStringLiteral("main"));
    ASSERT_NE(window, nullptr);
    // A widget has the keyboard focus only in the active window, so the focus check in the loop
    // depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* view = qobject_cast<MainView*>(window->content());
    ASSERT_TRUE(view && view->detail());
    QLineEdit* field = view->detail()->nameField();

    struct Case {
        int signal;
        QString typed;
        std::string saved;
    };
    // The order matters, as each round starts from the name the last one saved. Spaces at the ends
    // are cut, so "  Home Desk " is stored as "Home Desk"; the blank entry, being refused, leaves
    // the name from the SIGINT round.
    const std::vector<Case> cases = {
        {SIGTERM, QStringLiteral("  Home Desk "), "Home Desk"},
        {SIGINT, QStringLiteral("Café ☕ Ünïcode"), "Café ☕ Ünïcode"},
        // A blank name is never taken, at quit either.
        {SIGHUP, QStringLiteral("   "), "Café ☕ Ünïcode"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.signal);
        // Given afresh in each round, so that the edit is still open in a focused field when the
        // signal comes.
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(field->hasFocus());
        // Typed over the whole name, as a paste would be.
        field->selectAll();
        // Replaces the selection without editingFinished, which QLineEdit sends on Return or when
        // it loses focus. The text is therefore unconfirmed, and only the quit can save it.
        field->insert(test.typed);
        ::raise(test.signal);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_EQ(model.file()->load().profile(id)->name, test.saved);
    }
}

TEST_F(ShellApp, WithoutATrayTheProfilesWindowOpensAndClosingTheLastWindowKeepsItRunning) {
    // Set to true first, so that the false checked after construction is the application's own
    // doing.
    QApplication::setQuitOnLastWindowClosed(true);
    QuorvelApp app;
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    app.launch();
    // Offscreen there is no tray, so the user's way in is the profiles window; the welcome
    // window comes too while onboarding is pending.
    ASSERT_FALSE(MenuBarExtra::isTrayAvailable());
    AppWindow* main = app.windows().window(QStringLiteral("main"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    ASSERT_NE(app.windows().window(QStringLiteral("welcome")), nullptr);
    EXPECT_EQ(app.activation().policy(), ActivationPolicy::regular);

    bool stillRunning = false;
    // The windows close at 50 ms and the loop is ended with 7 at 500 ms. Had closing the last
    // window quit the application, exec() would have returned 0 early and `stillRunning` would
    // have stayed false.
    QTimer::singleShot(50, [&] {
        app.windows().closeAppWindow(QStringLiteral("welcome"));
        app.windows().closeAppWindow(QStringLiteral("main"));
    });
    QTimer::singleShot(500, [&] {
        stillRunning = true;
        QCoreApplication::exit(7);
    });
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_TRUE(stillRunning);
    // With its last window gone, the application falls back from the regular policy seen above to
    // the accessory one.
    EXPECT_EQ(app.activation().policy(), ActivationPolicy::accessory);
}

TEST_F(ShellApp, TheMenusOfItsWindowsReachTheApplicationsOwnWindowsAndPanel) {
    finishOnboarding();
    QuorvelApp app;
    app.installWindows();
    app.windows().openAppWindow(QStringLiteral("main"));
    AppWindow* main = app.windows().window(QStringLiteral("main"));
    ASSERT_NE(main, nullptr);
    QMenu* menu = main->menuBar()->findChild<QMenu*>(QStringLiteral("applicationMenu"));
    ASSERT_NE(menu, nullptr) << "the window got no menus";
    // Matches the start of an item's text and triggers the first hit. A missing item fails the
    // case here, by name, instead of passing silently.
    auto choose = [menu](const QString& prefix) {
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(prefix)) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no item " << prefix.toStdString();
    };
    // Counts hidden panels as well as visible ones, so a second panel made by choosing About twice
    // would show up.
    auto aboutPanels = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->objectName() == QStringLiteral("aboutPanel");
        return count;
    };

    // Lowered by hand, as opening the main window may already have raised it; the regular policy
    // found below then comes from About.
    app.activation().setPolicy(ActivationPolicy::accessory);
    choose(QStringLiteral("About"));
    choose(QStringLiteral("About"));
    EXPECT_EQ(aboutPanels(), 1);
    EXPECT_TRUE(app.aboutPanel().isVisible());
    EXPECT_EQ(app.activation().policy(), ActivationPolicy::regular);

    choose(QStringLiteral("More Mac Apps"));
    ASSERT_NE(app.moreApps().window(), nullptr);
    EXPECT_TRUE(app.moreApps().window()->isVisible());

    // The model opens windows through the same opener.
    app.model().ports().windowOpener->openWindow(QStringLiteral("help"));
    ASSERT_NE(app.windows().window(QStringLiteral("help")), nullptr);

    choose(QStringLiteral("Settings"));
    ASSERT_NE(app.windows().window(QStringLiteral("settings")), nullptr);
    // Settings was opened from another window's menu, and has to carry the application's menus
    // itself.
    EXPECT_TRUE(app.windows()
                    .window(QStringLiteral("settings"))
                    ->menuBar()
                    ->findChild<QMenu*>(QStringLiteral("applicationMenu")));
}

TEST_F(ShellApp, TheApplicationOffersUpdatesInTheBarWithABadgeOnItsIcon) {
    QuorvelApp app;
    app.launch();
    EXPECT_EQ(&Updater::shared(), &app.updater());
    ASSERT_EQ(&UpdateBanner::shared(), &app.updateBanner());
    // A QIcon's cache key changes when its contents do and is shared by its copies. The badge must
    // therefore give another key, and dismissing the banner must bring back the very same icon,
    // not one drawn to look like it.
    const qint64 plainIcon = app.menuBarExtra().trayIcon().icon().cacheKey();

    UpdateBanner::shared().showcase(QStringLiteral("2.1"), QStringLiteral("Faster rows"));
    // Lets updates queued by the banner reach the window and the tray icon before they are looked
    // at.
    QCoreApplication::processEvents();
    QWidget* carrier = app.updateBanner().host().window();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->findChildren<QWidget*>(QStringLiteral("UpdateBanner")).size(), 1);
    EXPECT_NE(app.menuBarExtra().trayIcon().icon().cacheKey(), plainIcon);

    UpdateBanner::shared().choose(UpdateBannerChoice::later);
    QCoreApplication::processEvents();
    EXPECT_EQ(app.menuBarExtra().trayIcon().icon().cacheKey(), plainIcon);
}

// The program itself, offscreen, in a home of its own: what it writes to its standard error is
// gathered while it runs.
class Program {
public:
    // Prepares the child without starting it, so a case can first put files in its home with
    // write(). The runtime folder is made private beforehand, as the XDG rules ask of it.
    explicit Program(const QStringList& logging = {}) {
        ::chmod((home / "runtime").c_str(), 0700);
        // Read in the body, after `home` has been built, so the copy already has the temporary
        // folders in it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), logging.join(QLatin1Char(';')));
        process.setProcessEnvironment(environment);
        // Output is gathered only while this process handles events or waits on the child, which
        // is why said() and ended() go through waitFor().
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { errors += process.readAllStandardError(); });
    }
    // The child is ended here because `errors` is destroyed before `process`, and output arriving
    // in between would be appended to a dead array.
    ~Program() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    void start() { process.start(QStringLiteral(QUORVEL_PROGRAM), {}); }
    // SIGTERM to the program alone, never to a process group.
    void terminate() const {
        // The id is 0 when the program isn't running, and kill() with 0 would signal this test's
        // own process group.
        const qint64 pid = process.processId();
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
    bool said(const QString& text) {
        // A program that ends also stops the wait, so a message that can no longer come fails at
        // once and not after ten seconds. The second look at the text tells the two outcomes
        // apart. `errors` is never emptied, so a message said earlier still counts.
        return waitFor([&] {
                   return QString::fromUtf8(errors).contains(text) ||
                          process.state() == QProcess::NotRunning;
               }) &&
               QString::fromUtf8(errors).contains(text);
    }
    bool ended() {
        return waitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
    }
    // The name is relative to the program's home. Missing folders are made, and a file already
    // there is replaced.
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((home / name).parent_path());
        std::ofstream(home / name, std::ios::binary) << bytes;
    }

    // First of the members, so the folders exist before the process is set up and are removed only
    // after it is gone.
    TempHome home{{{"XDG_RUNTIME_DIR", "runtime"}, {"TMPDIR", "tmp"}}};
    QProcess process;
    QByteArray errors;
};

// An XML property list in which 300,000 arrays nest, each behind an attribute holding "/>".
std::string deepQuotedAttributes(const std::string& members) {
    // The given members come before the deep key, so an identifier among them stands ahead of the
    // nesting.
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + members +
        "\t<key>persistent-others</key>\n\t";
    // To an XML parser the quoted "/>" is plain attribute text and each array stays open. A scan
    // that took it for the end of an empty element would count no depth at all. At 14 bytes to
    // open and 8 to close, the nest comes to about 6.6 MB.
    for (int i = 0; i < 300000; ++i) text += "<array a=\"/>\">";
    for (int i = 0; i < 300000; ++i) text += "</array>";
    return text + "\n</dict>\n</plist>\n";
}

std::string bytesText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(Program, ADeeplyNestedPropertyListIsRefusedAndTheProgramEndsCleanly) {
    shellApplication();
    struct Case {
        std::string name;
        std::function<void(Program&)> arrange;
        QStringList signs;  // what the program says once it has read the files (the only ones read)
    };
    // The Dock lacks an app of a profile that is otherwise the same, so the profile's apps are
    // looked up among the applications.
    const auto lackingAnApp = [](Program& program) {
        // The Dock gets Finder alone while the profile below has Finder and Mail, so Mail is the
        // app that has to be looked up.
        program.write("preferences/com.apple.dock.plist",
                      bytesText(PlistCoding::xmlData(domainOf({"Finder"}))));
        ProfileLibrary library;
        library.add(Profile(Uuid::random(), "Work", Profile::defaultSymbol,
                            layoutOf({"Finder", "Mail"}), 800000000.0));
        // The path is worked out in this process from its current environment, so this must run
        // while the case's Program, and with it the temporary home, is alive.
        LibraryFile(SystemServices::libraryPath()).save(library);
    };
    const QString refusedDock = QStringLiteral("The live Dock could not be read");
    const QString refusedApp = QStringLiteral(
        "%1.app: unreadable Info.plist (The data couldn't be read because it isn't in the correct "
        "format.)");
    std::vector<Case> cases = {
        {"as the Dock's preferences",
         [](Program& program) {
             program.write("preferences/com.apple.dock.plist", deepQuotedAttributes(""));
         },
         {refusedDock}},
        {"as the Info.plist of an app in the applications folder",
         [lackingAnApp](Program& program) {
             program.write("Applications/Deep.app/Contents/Info.plist",
                           deepQuotedAttributes("\t<key>CFBundleIdentifier</key>\n"
                                                "\t<string>com.example.Deep</string>\n"));
             lackingAnApp(program);
         },
         {refusedApp.arg(QStringLiteral("Deep"))}},
    };
    // Behind markup that readers end in different places: as the Dock's preferences with a
    // backup beside them, and all at once as apps' Info.plist.
    const std::string backup = "data/Quorvel/Backups/Dock backup 2025-01-02 at 10.00.00.plist";
    // One case that grows in the loop: each turn adds an app folder and the message expected for
    // it, and all of them are read in a single run.
    Case apps{"as the Info.plist of apps, behind markup readers end apart", lackingAnApp, {}};
    for (std::size_t i = 0; i < MarkupTrick::all().size(); ++i) {
        const MarkupTrick& trick = MarkupTrick::all()[i];
        cases.push_back(
            {std::string("as the Dock's preferences and a backup, behind ") + trick.name,
             [&trick, backup](Program& program) {
                 const std::string deep = trick.propertyList(MarkupTrick::deep);
                 program.write("preferences/com.apple.dock.plist", deep);
                 program.write(backup, deep);
             },
             {refusedDock}});
        const std::string app = "Deep" + std::to_string(i);
        const std::string members =
            "\t<key>CFBundleIdentifier</key>\n\t<string>com.example." + app + "</string>\n";
        // The function so far is copied into the new one before being replaced; held by reference,
        // it would call itself without end. Run at last, the chain saves the Dock and profile
        // first, then writes Deep0, Deep1 and so on. `app` and `members` are copied because the
        // loop's own are gone by then.
        apps.arrange = [arrange = apps.arrange, &trick, app, members](Program& program) {
            arrange(program);
            program.write("Applications/" + app + ".app/Contents/Info.plist",
                          trick.propertyList(MarkupTrick::deep, members));
        };
        apps.signs.push_back(refusedApp.arg(QString::fromStdString(app)));
    }
    // Added only after the loop, since the list takes a copy and an earlier one would lack the
    // apps.
    cases.push_back(apps);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The rule turns on the debug messages of this category in the child, so that they reach
        // the standard error that said() searches.
        Program program({QStringLiteral("quorvel.platform.debug=true")});
        test.arrange(program);
        program.start();
        for (const QString& sign : test.signs) {
            EXPECT_TRUE(program.said(sign)) << sign.toStdString() << "\n"
                                            << program.errors.toStdString();
        }
        // Having said everything isn't enough, as a reader that recurses can run out of stack on
        // such nesting. A program that is already gone is reported and the remaining cases still
        // run.
        if (program.process.state() != QProcess::Running) {
            ADD_FAILURE() << "the program ended by itself: " << program.errors.toStdString();
            continue;
        }
        program.terminate();
        ASSERT_TRUE(program.ended());
        // QProcess reports a process killed by a signal as a crash, so a normal exit shows that
        // the program handled SIGTERM and quit by itself.
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process.exitCode(), 0) << program.errors.toStdString();
    }
}

TEST(Program, ALockNameTakenByAnythingButQuorvelIsNamed) {
    shellApplication();
    Program program;
    // Made only to learn the path and never claimed, so the lock is still free for the folder put
    // there.
    const QString lock = SingleInstance(SingleInstance::defaultBasePath()).lockPath();
    // Checked before anything is created, so the folder below can't land on the lock of a Quorvel
    // the user is really running.
    ASSERT_TRUE(lock.startsWith(QString::fromStdString((program.home / "tmp").string())));
    // A folder under that name can neither be opened as a lock file nor be deleted like a stale
    // one.
    QDir().mkdir(lock);
    program.start();
    ASSERT_TRUE(program.ended());
    EXPECT_EQ(program.process.exitCode(), 1);
    // The whole output is compared, so any further warning from the program fails the case as
    // well.
    EXPECT_EQ(QString::fromUtf8(program.errors).trimmed(),
              QStringLiteral("Quorvel couldn’t start: “%1” is held by something that isn’t "
                             "Quorvel.")
                  .arg(lock));
}

// Without a data folder the backups go to the user's own folder in the temporary folder, never a
// name in the shared one; when another user could reach that folder there are no backups, and a
// backup says why rather than going where it could be read or replaced.
TEST(Services, WithoutADataFolderTheBackupsAreTheUsersAloneOrNowhere) {
    shellApplication();
    QTemporaryDir shared;
    ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
    const std::filesystem::path temporary = shared.path().toStdString();
    // A plain file, used below as a parent folder: no data folder can be made beneath it, whatever
    // rights the user running the test has.
    std::ofstream(temporary / "file") << "x";
    EnvironmentGuard environment;
    environment.set("TMPDIR", temporary.string());
    environment.set("XDG_DATA_HOME", (temporary / "file" / "data").string());
    // The user's number keeps users apart in the shared folder: for user 1000 the name is
    // "quorvel-1000".
    const std::filesystem::path own = temporary / ("quorvel-" + std::to_string(::getuid()));

    const AppModel::Services made = SystemServices::make(std::make_shared<QtClock>());
    EXPECT_FALSE(made.file);
    // This first call also creates the folder, which the last check of the case relies on.
    EXPECT_EQ(made.switcher->backups().folder(), own / "Quorvel Backups");
    EXPECT_FALSE(std::filesystem::exists(temporary / "Quorvel Backups"));

    ::chmod(own.c_str(), 0777);
    // The user's folder is now open to everyone, and services made afresh must notice that
    // although they made the folder themselves.
    const AppModel::Services refused = SystemServices::make(std::make_shared<QtClock>());
    EXPECT_TRUE(refused.switcher->backups().folder().empty());
    try {
        refused.switcher->backUpNow();
        ADD_FAILURE() << "backed up into a folder others may write to";
    } catch (const std::filesystem::filesystem_error& error) {
        // The error names the user's folder, whose rights are the trouble, and not the backup
        // folder inside it.
        EXPECT_EQ(error.code(), files::notPrivateFolder());
        EXPECT_EQ(error.path1(), own);
    }
    // The folder left by the first services is still there, as is_empty() would throw otherwise,
    // and the refused backup put nothing in it.
    EXPECT_TRUE(std::filesystem::is_empty(own / "Quorvel Backups"));
}

}  // namespace
}  // namespace quorvel::test
