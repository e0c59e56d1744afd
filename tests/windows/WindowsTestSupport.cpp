#include "tests/windows/WindowsTestSupport.h"

#include <QDir>
#include <QLocale>
#include <QSettings>
#include <cstdlib>

#include "core/DockTile.h"

namespace quorvel::test {

namespace fs = std::filesystem;

QApplication& windowsTestApplication() {
    static QApplication* app = [] {
        static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/quorvel-windows-XXXXXX"));
        const std::string base = root.path().toStdString();
        pointHomeInto(base);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        static int argc = 1;
        static char name[] = "windows_tests";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Quorvel"));
        QApplication::setApplicationName(QStringLiteral("Quorvel"));
        return made;
    }();
    return *app;
}

PlistValue appTile(const std::string& label) {
    return DockTile::app(label, "/Applications/" + label + ".app", "com.example." + label);
}

DockLayout layoutOf(const std::vector<std::string>& appLabels) {
    std::vector<PlistValue> apps;
    for (const auto& label : appLabels) apps.push_back(appTile(label));
    return DockLayout::make(apps, {}, 48.0);
}

void settle() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void WindowsFixture::SetUp() {
    windowsTestApplication();
    temp_ = std::make_unique<QTemporaryDir>();
    ::setenv("XDG_DATA_HOME", (temp_->path() + QStringLiteral("/data")).toUtf8().constData(), 1);
    clearDefaults();
    clock_ = std::make_shared<ManualClock>();
    preferences_ = std::make_shared<MemoryDockPreferences>(layoutOf({"Finder", "Mail"}).values);
    locator_ = std::make_shared<FakeLocator>();
    confirmer_ = std::make_shared<MemoryConfirmer>();
    chooser_ = std::make_shared<MemoryFileChooser>();
    opener_ = std::make_shared<MemoryWindowOpener>();

    AppModel::Services services =
        servicesOnClock(clock_, preferences_, locator_);
    ModelPorts ports;
    ports.clock = clock_;
    ports.confirmer = confirmer_;
    ports.fileChooser = chooser_;
    ports.fileViewer = std::make_shared<MemoryFileViewer>();
    ports.windowOpener = opener_;
    ports.restartListener = std::make_shared<MemoryDockRestartListener>();
    model_ = std::make_unique<AppModel>(std::move(services), ports);
    model_->load();
}

void WindowsFixture::TearDown() {
    for (auto& widget : widgets_) widget->hide();
    settle();
    widgets_.clear();
    settle();
    model_.reset();
    temp_.reset();
}

Uuid WindowsFixture::addProfile(const std::string& name, const DockLayout& layout) {
    return addProfileTo(*model_, name, layout);
}

std::vector<std::string> WindowsFixture::names() const {
    return profileNames(*model_);
}

void WindowsFixture::setDock(const DockLayout& layout) {
    preferences_->domain = layout.values;
}

}  // namespace quorvel::test
