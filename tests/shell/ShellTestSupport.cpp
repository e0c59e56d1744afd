#include "tests/shell/ShellTestSupport.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <cstdlib>

#include "core/DockTile.h"

namespace quorvel::test {

namespace fs = std::filesystem;

namespace {
QTemporaryDir* root = nullptr;
}

QApplication& shellApplication() {
    static QApplication* application = [] {
        root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quorvel-shell-XXXXXX"));
        const std::string base = root->path().toStdString();
        pointHomeInto(base, {{"XDG_RUNTIME_DIR", "runtime"}});
        fs::permissions(base + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        static int argc = 1;
        static char name[] = "shell_tests";
        static char* argv[] = {name, nullptr};
        auto* app = new QApplication(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Quorvel"));
        QApplication::setApplicationName(QStringLiteral("Quorvel"));
        QApplication::setQuitOnLastWindowClosed(false);
        return app;
    }();
    return *application;
}

fs::path shellTestRoot() {
    shellApplication();
    return fs::path(root->path().toStdString());
}

bool shownWithin(const QWidget* widget, const QWidget* root) {
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (at->isHidden()) return false;
        if (at == root) return true;
    }
    return true;
}

DomainDictionary TestPreferences::readDomain() {
    ++reads;
    if (failReads) throw std::runtime_error("The Dock’s preferences could not be read");
    return memory.readDomain();
}

PlistValue appTile(const std::string& label) {
    return DockTile::app(label, "/Applications/" + label + ".app", "com.example." + label);
}

DockLayout layoutOf(const std::vector<std::string>& appLabels) {
    std::vector<PlistValue> apps;
    for (const auto& label : appLabels) apps.push_back(appTile(label));
    return DockLayout::make(apps, {}, 48.0);
}

void ModelFixture::SetUp() {
    shellApplication();
    temp_ = std::make_unique<QTemporaryDir>(root->path() + QStringLiteral("/case-XXXXXX"));
    ::setenv("XDG_DATA_HOME", (temp_->path() + QStringLiteral("/data")).toUtf8().constData(), 1);
    clearDefaults();
    clock_ = std::make_shared<ManualClock>();
    preferences_ = std::make_shared<TestPreferences>(layoutOf({"Finder", "Mail"}).values);
    locator_ = std::make_shared<FakeLocator>();
    confirmer_ = std::make_shared<MemoryConfirmer>();
    opener_ = std::make_shared<MemoryWindowOpener>();

    AppModel::Services services = servicesOnClock(clock_, preferences_, locator_);
    ModelPorts ports;
    ports.clock = clock_;
    ports.confirmer = confirmer_;
    ports.windowOpener = opener_;
    ports.restartListener = std::make_shared<MemoryDockRestartListener>();
    model_ = std::make_unique<AppModel>(std::move(services), ports);
}

void ModelFixture::TearDown() {
    model_.reset();
    temp_.reset();
}

Uuid ModelFixture::addProfile(const std::string& name, const DockLayout& layout) {
    return addProfileTo(*model_, name, layout);
}

void ModelFixture::setDock(const std::vector<std::string>& appLabels) {
    preferences_->memory.domain = layoutOf(appLabels).values;
}

fs::path ModelFixture::backupsFolder() const {
    return fs::path(temp_->path().toStdString()) / "data" / "Quorvel" / "Backups";
}

}  // namespace quorvel::test
