#include "tests/support/AppFixture.h"

#include <QString>

namespace quorvel::test {

namespace fs = std::filesystem;

void AppFixture::SetUp() {
    ensureTestEnvironment(kind_);
    temp_ = std::make_unique<QTemporaryDir>(QString::fromStdString(testRoot().string()) +
                                            QStringLiteral("/case-XXXXXX"));
    // The guard notes the old XDG_DATA_HOME before replacing it, so TearDown can put it back. The
    // "/data" added here has to match what dataFolder() returns.
    environment_ = std::make_unique<EnvironmentGuard>();
    environment_->set("XDG_DATA_HOME", temp_->path().toStdString() + "/data");
    clearDefaults();
    clock_ = std::make_shared<ManualClock>();
    preferences_ = std::make_shared<ScriptedPreferences>(initialDock_);
    locator_ = std::make_shared<FakeLocator>();
    confirmer_ = std::make_shared<MemoryConfirmer>();
    chooser_ = std::make_shared<MemoryFileChooser>();
    viewer_ = std::make_shared<MemoryFileViewer>();
    opener_ = std::make_shared<MemoryWindowOpener>();
    restarts_ = std::make_shared<MemoryDockRestartListener>();
}

void AppFixture::TearDown() {
    // The model goes first, while its folder and environment are still in place. Next the variable
    // is restored, and only then is the folder it pointed to removed.
    model_.reset();
    environment_.reset();
    temp_.reset();
}

ModelPorts AppFixture::ports() const {
    ModelPorts ports;
    ports.clock = clock_;
    ports.confirmer = confirmer_;
    ports.fileChooser = chooser_;
    ports.fileViewer = viewer_;
    ports.windowOpener = opener_;
    ports.restartListener = restarts_;
    // Null unless the case set a worker; completedPorts then supplies one.
    ports.fileWorker = fileWorker_;
    return completedPorts(ports);
}

AppModel& AppFixture::makeModel(bool withFile) {
    // Drops the old model before the new one is built, so two models never work on the same files
    // at once.
    model_.reset();
    model_ = std::make_unique<AppModel>(servicesOnClock(clock_, preferences_, locator_, withFile),
                                        ports());
    return *model_;
}

Uuid AppFixture::addProfile(const std::string& name, const DockLayout& layout) {
    return addProfileTo(*model_, name, layout);
}

std::vector<std::string> AppFixture::names() const {
    return profileNames(*model_);
}

void AppFixture::setDock(const std::vector<std::string>& appLabels) {
    setDock(layoutOf(appLabels));
}

void AppFixture::setDock(const DockLayout& layout) {
    // Replaces the whole domain, so keys missing from the new layout are gone and not merged.
    preferences_->memory.domain = layout.values;
}

fs::path AppFixture::dataFolder() const {
    return fs::path(temp_->path().toStdString()) / "data" / "Quorvel";
}

fs::path AppFixture::libraryPath() const {
    return dataFolder() / "profiles.json";
}

fs::path AppFixture::backupsFolder() const {
    return dataFolder() / "Backups";
}

}  // namespace quorvel::test
