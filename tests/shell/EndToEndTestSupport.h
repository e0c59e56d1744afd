#pragma once

// What the end-to-end runs on a virtual X server share: a temporary home, the helper processes
// (tray host, Dock keeper) and the Dock's preferences as files.

#include <QApplication>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dock/PlistValue.h"
#include "tests/support/EnvironmentGuard.h"

class QProcess;

namespace quorvel::test {

// Runs the event loop until `done` holds or `timeoutMs` pass; whether it holds.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

// Points HOME, the XDG folders, the preferences and the applications folder into `root`
// (created) for this process and the ones it starts, until `environment` goes.
void useTemporaryHome(const std::filesystem::path& root, EnvironmentGuard& environment);

// A temporary home for a run on the X server (see useTemporaryHome), with the bundles Mail,
// Notes and Terminal in its applications folder.
struct EndToEndHome {
    EndToEndHome();
    QTemporaryDir temp;
    EnvironmentGuard environment;  // put back before the folder goes
    std::filesystem::path root;
    std::filesystem::path applications;
    std::filesystem::path dockPreferences;  // the Dock's preferences file
};

// The application object of a run, on the X server, named as Quorvel names itself.
class EndToEndApplication {
public:
    explicit EndToEndApplication(const char* name);

private:
    int argc_ = 1;
    std::string name_;
    char* argv_[2];
    QApplication application_;
};

// Processes a test starts, each in a process group of its own that is ended as a whole, and that
// dies with the test if the test dies first.
class Helpers {
public:
    Helpers();
    ~Helpers();
    // The started process's id, 0 when it did not start.
    qint64 start(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment);
    // The tray host (trayer at the top right), then the keeper with the stand-in Dock, in this
    // process's environment; the keeper's id, 0 when either did not come up.
    qint64 startTrayAndDock(const QString& keeper, const QString& dock);
    void stopAll();

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// The process named "Dock" whose parent is the keeper; 0 when there is none.
qint64 dockUnder(qint64 keeper);

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
DomainDictionary readDomain(const std::filesystem::path& path);
// An application bundle with an executable that does nothing; its path.
std::string makeBundle(const std::filesystem::path& applications, const std::string& name);
// A Dock at the bottom with these apps (bundles in `applications`) and a hot corner.
DomainDictionary dockDomain(const std::filesystem::path& applications,
                            const std::vector<std::string>& apps, double tileSize);

}  // namespace quorvel::test
