// Quorvel idle above the stand-in Dock, next to a minimal Qt program with one tray icon: the share
// of one core each uses over 60 s, read from /proc, the two taking turns for `--rounds N` rounds
// (3); prints the medians. Both run as a user's session has them: a tray host (trayer) takes
// their icons, so Quorvel opens no window of its own, and a runtime folder of the run's own
// holds Quorvel's single-instance socket. Arguments: `--rows N` rows shown (2), `--mirror` a
// mirror bar stored for a second display, `--scroll` "scroll over the Dock" on. Needs an X server
// (run under `xvfb-run -a -s "-screen 0 1440x900x24"`) and starts a stand-in Dock: run under the
// Dock lock; not a test.

#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/model/AppSettings.h"
#include "bench/MedianTime.h"
#include "core/bars/DisplayBarMode.h"
#include "core/dock/DockLayout.h"
#include "core/dock/DockTile.h"
#include "core/dock/PlistCoding.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/ProfileLibrary.h"

namespace {

// Seconds of CPU the process has used so far.
double cpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
    if (fields.size() < 13) return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / sysconf(_SC_CLK_TCK);
}

// Whether a tray host owns the tray selection of the first screen, waiting up to 5 s for it.
bool trayOwned() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool owned = false;
    const char name[] = "_NET_SYSTEM_TRAY_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    for (int i = 0; atom && i < 500 && !owned; ++i) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        if (!owned) QThread::msleep(10);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return owned;
}

// The share of one core `program` uses over `seconds`, after a start-up of 5 s.
double idleShare(const QString& program, const QProcessEnvironment& environment, int seconds) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    if (!process.waitForStarted(10000)) return -1;
    QThread::sleep(5);
    // The shown windows of the program as the X server has them, for a look from outside.
    QProcess look;
    look.start(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"),
                QStringLiteral("for w in $(xdotool search --onlyvisible --pid %1); do "
                               "xwininfo -id $w | grep -E 'Absolute|Width|Height' | "
                               "tr -s ' ' | tr '\\n' ' '; echo; done")
                    .arg(process.processId())});
    look.waitForFinished(10000);
    std::printf("%s windows: %s\n", qPrintable(program.section(QLatin1Char('/'), -1)),
                look.readAllStandardOutput().constData());
    const double before = cpuSeconds(process.processId());
    QThread::sleep(seconds);
    const double used = cpuSeconds(process.processId()) - before;
    process.terminate();
    process.waitForFinished(5000);
    return used / seconds * 100;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::printf("needs an X server (run under xvfb-run)\n");
        return 1;
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
          "QUORVEL_PREFERENCES_DIR", "QUORVEL_APPLICATIONS_PATH"}) {
        const QString folder = home.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        environment.insert(QLatin1String(name), folder);
        ::setenv(name, folder.toUtf8().constData(), 1);
    }
    // A runtime folder is the user's alone, or the single-instance socket goes elsewhere.
    QFile::setPermissions(environment.value(QStringLiteral("XDG_RUNTIME_DIR")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    quorvel::DomainDictionary dock;
    dock["orientation"] = quorvel::PlistValue::string("bottom");
    dock["tilesize"] = quorvel::PlistValue::real(48);
    const std::vector<std::uint8_t> bytes = quorvel::PlistCoding::xmlData(dock);
    QFile plist(environment.value(QStringLiteral("QUORVEL_PREFERENCES_DIR")) +
                QStringLiteral("/com.apple.dock.plist"));
    if (!plist.open(QIODevice::WriteOnly)) return 1;
    plist.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    plist.close();

    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype rowsAt = arguments.indexOf(QStringLiteral("--rows"));
    const int rows =
        rowsAt > 0 && rowsAt + 1 < arguments.size() ? arguments[rowsAt + 1].toInt() : 2;
    const bool mirror = arguments.contains(QStringLiteral("--mirror"));
    const bool scroll = arguments.contains(QStringLiteral("--scroll"));
    const qsizetype roundsAt = arguments.indexOf(QStringLiteral("--rounds"));
    const int rounds = std::max(
        1, roundsAt > 0 && roundsAt + 1 < arguments.size() ? arguments[roundsAt + 1].toInt() : 3);
    quorvel::AppSettings settings;
    settings.onboardingDone = true;
    settings.bars.showRows = rows > 0;
    // A new settings value holds one row already.
    for (int row = 1; row < rows; ++row) settings.bars.addRow(std::nullopt);
    if (mirror) {
        // Only a display other than the main one has a bar; a single virtual screen keeps it
        // stored but unshown.
        quorvel::ConnectedDisplay second;
        second.key = second.fallbackKey = "name:Second@1920x1080";
        second.name = "Second";
        settings.bars.updateDisplay(second, {second}, [](quorvel::DisplayBar& bar) {
            bar.mode = quorvel::DisplayBarMode::mirror;
        });
    }
    settings.bars.scrollOverDock = scroll;
    settings.save();
    // Three profiles of four apps each, so that every row has tiles to show.
    std::vector<quorvel::Profile> profiles;
    for (int p = 0; p < 3; ++p) {
        std::vector<quorvel::PlistValue> tiles;
        for (int t = 0; t < 4; ++t) {
            const std::string name = "App" + std::to_string(p * 4 + t);
            tiles.push_back(quorvel::DockTile::app(name, "/Applications/" + name + ".app",
                                                   "com.example." + name));
        }
        profiles.emplace_back(quorvel::Uuid::random(), "Profile " + std::to_string(p),
                              quorvel::Profile::defaultSymbol,
                              quorvel::DockLayout::make(tiles, {}, 48), 800000000.0);
    }
    const quorvel::Uuid first = profiles.front().id;
    quorvel::LibraryFile::inApplicationSupport("Quorvel").save(
        quorvel::ProfileLibrary(std::move(profiles), first));

    QProcess tray;
    tray.setProcessEnvironment(environment);
    tray.start(QStringLiteral("trayer"),
               {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                QStringLiteral("--height"), QStringLiteral("24")});
    if (!tray.waitForStarted(10000) || !trayOwned()) {
        std::printf("no tray host (trayer) took the tray\n");
        return 1;
    }
    QProcess standIn;
    standIn.setProcessEnvironment(environment);
    standIn.start(QStringLiteral(QUORVEL_DOCK_PROGRAM), {});
    standIn.waitForStarted(10000);

    const int seconds = 60;
    std::vector<double> quorvel;
    std::vector<double> minimal;
    // The two take turns, so that both meet the same load of a shared machine.
    for (int round = 0; round < rounds; ++round) {
        quorvel.push_back(idleShare(QStringLiteral(QUORVEL_PROGRAM), environment, seconds));
        minimal.push_back(idleShare(QStringLiteral(MINIMAL_TRAY_PROGRAM), environment, seconds));
        std::printf("round %d: Quorvel %.3f %%, minimal tray program %.3f %%\n", round + 1,
                    quorvel.back(), minimal.back());
    }
    standIn.terminate();
    standIn.waitForFinished(5000);
    tray.terminate();
    tray.waitForFinished(5000);
    const double ours = quorvel::bench::median(quorvel);
    const double anchor = quorvel::bench::median(minimal);
    std::printf(
        "idle over %d s, medians of %d rounds: Quorvel with %d rows%s%s %.3f %% of one core; "
        "minimal tray program %.3f %%; Quorvel - minimal %.3f %% (goal <= 0.05 %%)",
        seconds, rounds, rows, mirror ? ", a mirror bar stored" : "",
        scroll ? ", scrolling on" : "", ours, anchor, ours - anchor);
    if (anchor > 0) std::printf("; ratio %.1f", ours / anchor);
    std::printf("\n");
    return 0;
}
