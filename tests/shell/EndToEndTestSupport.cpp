/*
 * Gives an end-to-end run its surroundings: environment variables pointing into a temporary
 * folder, small application bundles, Dock preferences as plist files, and helper processes that
 * are started, watched and ended. The home has to exist before the application object, because Qt
 * reads the platform name from the environment when QApplication is constructed, and before the
 * helpers, which inherit that environment. Readiness is found by polling, with the Dock looked up
 * in /proc.
 */
#include "tests/shell/EndToEndTestSupport.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QThread>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/dock/DockLayout.h"
#include "core/dock/DockTile.h"
#include "core/dock/PlistCoding.h"

namespace quorvel::test {

namespace fs = std::filesystem;

// The condition is tested before the time, so it runs at least once even with a timeout of 0.
// Events are processed between tries because changes to windows and the tray reach this thread
// through the event loop.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void useTemporaryHome(const fs::path& root, EnvironmentGuard& environment) {
    for (auto [name, folder] : {std::pair{"HOME", "home"},
                                {"XDG_CONFIG_HOME", "config"},
                                {"XDG_DATA_HOME", "data"},
                                {"XDG_CACHE_HOME", "cache"},
                                {"XDG_RUNTIME_DIR", "runtime"},
                                {"QUORVEL_PREFERENCES_DIR", "Preferences"},
                                {"QUORVEL_APPLICATIONS_PATH", "Applications"}}) {
        fs::create_directories(root / folder);
        environment.set(name, (root / folder).string());
    }
    // The XDG rules ask for a runtime folder with mode 0700; replacing the permissions drops
    // whatever group and other bits it was created with.
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
}

EndToEndHome::EndToEndHome()
    : temp(QDir::tempPath() + QStringLiteral("/quorvel-e2e-XXXXXX")),
      root(temp.path().toStdString()),
      applications(root / "Applications"),
      dockPreferences(root / "Preferences" / "com.apple.dock.plist") {
    useTemporaryHome(root, environment);
    environment.set("QT_QPA_PLATFORM", "xcb");
    for (const char* name : {"Mail", "Notes", "Terminal"}) makeBundle(applications, name);
}

// QApplication keeps a reference to argc and uses the argv strings for its whole life, so they are
// members declared before application_, built before it and destroyed after it.
EndToEndApplication::EndToEndApplication(const char* name)
    : name_(name), argv_{name_.data(), nullptr}, application_(argc_, argv_) {
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
}

Helpers::Helpers() = default;

Helpers::~Helpers() {
    stopAll();
}

qint64 Helpers::start(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec. With setpgid(0, 0) the child leads a group whose id
    // is its own pid, so stopAll() can signal the group through the negated pid.
    process->setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process->start();
    if (!process->waitForStarted(5000)) return 0;
    const qint64 pid = process->processId();
    processes_.push_back(std::move(process));
    return pid;
}

qint64 Helpers::startTrayAndDock(const QString& keeper, const QString& dock) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList tray = {QStringLiteral("--edge"),        QStringLiteral("top"),
                              QStringLiteral("--align"),       QStringLiteral("right"),
                              QStringLiteral("--widthtype"),   QStringLiteral("request"),
                              QStringLiteral("--height"),      QStringLiteral("24"),
                              QStringLiteral("--SetDockType"), QStringLiteral("true")};
    if (start(QStringLiteral("trayer"), tray, environment) == 0 ||
        !waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000)) {
        return 0;
    }
    const qint64 pid = start(keeper, {dock}, environment);
    // A started keeper is not enough: the Dock has to appear as its child. On failure the helpers
    // already started stay in the list for stopAll().
    if (pid == 0 || !waitUntil([&] { return dockUnder(pid) != 0; }, 10000)) return 0;
    return pid;
}

// The running groups are sent SIGTERM before the first wait, so they wind down side by side
// instead of one after another.
void Helpers::stopAll() {
    for (auto& process : processes_) {
        if (process->state() == QProcess::NotRunning) continue;
        ::kill(-static_cast<pid_t>(process->processId()), SIGTERM);
    }
    for (auto& process : processes_) {
        if (!process->waitForFinished(2000)) {
            ::kill(-static_cast<pid_t>(process->processId()), SIGKILL);
            process->waitForFinished(2000);
        }
    }
    processes_.clear();
}

qint64 dockUnder(qint64 keeper) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        // A process that ends while it is looked at is no Dock of the keeper's.
        std::string stat;
        // A file that cannot be opened leaves stat empty and is dropped at the parenthesis check
        // below, while a failing read can throw from the stream buffer, which the iterators use
        // directly.
        try {
            std::ifstream statFile(entry.path() / "stat");
            stat.assign(std::istreambuf_iterator<char>(statFile), {});
        } catch (const std::exception&) {
            continue;
        }
        // For "812 (Dock) S 640 ...", open is 4 and close is 9, so the name is the 4 characters
        // from 5, and the rest starts at 11 with state S and parent 640. The last ")" is taken
        // because a process name may itself contain parentheses.
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (stat.substr(open + 1, close - open - 1) != "Dock") continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state;
        qint64 parent = 0;
        rest >> state >> parent;
        // State Z is an ended process that its parent has not collected yet; it keeps its name and
        // parent and would pass for a running Dock.
        if (parent == keeper && state != "Z") return std::stoll(name);
    }
    return 0;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

DomainDictionary readDomain(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return PlistCoding::domain(bytes);
}

std::string makeBundle(const fs::path& applications, const std::string& name) {
    const fs::path bundle = applications / (name + ".app");
    fs::create_directories(bundle / "Contents" / "MacOS");
    const DomainDictionary info = {
        {"CFBundleIdentifier", PlistValue::string("com.example." + name)},
        {"CFBundleName", PlistValue::string(name)},
        {"CFBundleExecutable", PlistValue::string(name)},
    };
    writeFile(bundle / "Contents" / "Info.plist", PlistCoding::xmlData(info));
    const fs::path program = bundle / "Contents" / "MacOS" / name;
    std::ofstream(program) << "#!/bin/sh\nexit 0\n";
    fs::permissions(program, fs::perms::owner_all);
    return bundle.string();
}

DomainDictionary dockDomain(const fs::path& applications, const std::vector<std::string>& apps,
                            double tileSize) {
    std::vector<PlistValue> tiles;
    for (const auto& name : apps) {
        // Path and identifier follow the pattern of makeBundle(), so Mail becomes Mail.app with
        // com.example.Mail. Whether the bundle exists is not checked.
        tiles.push_back(
            DockTile::app(name, (applications / (name + ".app")).string(), "com.example." + name));
    }
    DomainDictionary domain = DockLayout::make(tiles, {}, tileSize).values;
    // Added after the layout is made, so that a test can see whether a profile switch leaves this
    // key alone.
    domain["wvous-tl-corner"] = PlistValue::integer(2);
    return domain;
}

}  // namespace quorvel::test
