#include "tests/model/ModelTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/DockKey.h"
#include "core/DockPreferencesError.h"

namespace quorvel::test {

namespace fs = std::filesystem;

namespace {
// Removed with everything in it when the process ends.
std::unique_ptr<QTemporaryDir> root;
}  // namespace

void ensureTestEnvironment() {
    if (root) return;
    root =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvel-model-XXXXXX"));
    const std::string base = root->path().toStdString();
    pointHomeInto(base);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    static int argc = 1;
    static char name[] = "model_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

fs::path testRoot() {
    return fs::path(root->path().toStdString());
}

DomainDictionary ScriptedPreferences::readDomain() {
    if (failReads) throw std::runtime_error("The Dock’s preferences could not be read");
    return memory.readDomain();
}

void ScriptedPreferences::restartDock() {
    memory.restartDock();
    if (duringRestart) duringRestart();
    if (restartStatus) throw DockPreferencesError::restartFailed(*restartStatus);
}

PlistValue appTile(const std::string& label, const std::string& bundleID) {
    return DockTile::app(label, "/Applications/" + label + ".app", bundleID);
}

DockLayout layoutOf(const std::vector<std::string>& appLabels) {
    std::vector<PlistValue> apps;
    for (const auto& label : appLabels) apps.push_back(appTile(label, "com.example." + label));
    return DockLayout::make(apps, {}, 48.0);
}

DomainDictionary domainOf(const std::vector<std::string>& appLabels) {
    DomainDictionary domain = layoutOf(appLabels).values;
    domain["wvous-tl-corner"] = PlistValue::integer(2);
    return domain;
}

void ModelFixture::SetUp() {
    ensureTestEnvironment();
    temp_ = std::make_unique<QTemporaryDir>(root->path() + QStringLiteral("/case-XXXXXX"));
    ::setenv("XDG_DATA_HOME", (temp_->path() + QStringLiteral("/data")).toUtf8().constData(), 1);
    clearDefaults();
    clock_ = std::make_shared<ManualClock>();
    preferences_ = std::make_shared<ScriptedPreferences>(domainOf({"Finder", "Mail"}));
    locator_ = std::make_shared<FakeLocator>();
    confirmer_ = std::make_shared<MemoryConfirmer>();
    chooser_ = std::make_shared<MemoryFileChooser>();
    viewer_ = std::make_shared<MemoryFileViewer>();
    opener_ = std::make_shared<MemoryWindowOpener>();
    restarts_ = std::make_shared<MemoryDockRestartListener>();
    undo_ = std::make_unique<UndoManager>();
}

void ModelFixture::TearDown() {
    model_.reset();
    temp_.reset();
}

AppModel& ModelFixture::makeModel(bool withFile) {
    model_.reset();
    AppModel::Services services =
        servicesOnClock(clock_, preferences_, locator_, withFile);
    ModelPorts ports;
    ports.clock = clock_;
    ports.confirmer = confirmer_;
    ports.fileChooser = chooser_;
    ports.fileViewer = viewer_;
    ports.windowOpener = opener_;
    ports.restartListener = restarts_;
    model_ = std::make_unique<AppModel>(std::move(services), ports);
    model_->setUndoManager(undo_.get());
    return *model_;
}

fs::path ModelFixture::dataFolder() const {
    return fs::path(temp_->path().toStdString()) / "data" / "Quorvel";
}
fs::path ModelFixture::libraryPath() const {
    return dataFolder() / "profiles.json";
}
fs::path ModelFixture::backupsFolder() const {
    return dataFolder() / "Backups";
}

std::vector<fs::path> ModelFixture::backupFiles() const {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(backupsFolder(), error)) {
        files.push_back(entry.path().filename());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ModelFixture::fileBytes(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ModelFixture::writeFile(const fs::path& path, const std::string& bytes) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

Uuid ModelFixture::addProfile(const std::string& name, const DockLayout& layout) {
    return addProfileTo(*model_, name, layout);
}

std::vector<std::string> ModelFixture::names() const {
    return profileNames(*model_);
}

}  // namespace quorvel::test
