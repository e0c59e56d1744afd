#include "app/wiring/QuorvelApp.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>

#include "app/model/AppModel.h"
#include "app/model/ThreadFileWorker.h"
#include "app/panel/MenuBarExtra.h"
#include "app/panel/TrayBadge.h"
#include "app/ports/DialogConfirmer.h"
#include "app/ports/DialogFileChooser.h"
#include "app/ports/WorkspaceFileViewer.h"
#include "app/shell/ActivationState.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppWindows.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/UnixSignals.h"
#include "app/views/Configuration.h"
#include "app/views/TileIcon.h"
#include "platform/IconTheme.h"
#include "platform/SessionWindowFocus.h"
#include "platform/SystemWorkspace.h"
#include "update-banner/UpdateBanner.h"
#include "update-banner/UpdateBannerBundle.h"
#include "updater/StandardUserDriver.h"
#include "updater/UpdateBannerController.h"
#include "updater/Updater.h"

namespace quorvel {

namespace {

QString& relaunchPath();

// The workspace is asked about running applications only now and then; nothing needs it to
// watch for launches and quits all the time.
std::unique_ptr<Workspace> makeWorkspace(WindowFocus& focus) {
    SystemWorkspace::Options options;
    options.pollIntervalMs = 0;
    return std::make_unique<SystemWorkspace>(focus, options);
}

QString& relaunchPath() {
    static QString path;
    return path;
}

}  // namespace

QuorvelApp::QuorvelApp(QObject* parent)
    : QObject(parent), model_(AppModel::shared()), windows_(AppWindows::shared()) {
    // Closing the last window never quits: the application lives on in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    IconTheme::ensure();
    TileIcon::installSystemIcons();

    ModelPorts ports;
    ports.confirmer = std::make_shared<DialogConfirmer>();
    ports.fileChooser = std::make_shared<DialogFileChooser>(ActivationState::shared());
    ports.fileViewer =
        std::make_shared<WorkspaceFileViewer>([this]() -> Workspace& { return workspace(); });
    // The library is loaded and written away from the event loop.
    ports.fileWorker = std::make_shared<ThreadFileWorker>();
    // The opener lives as long as the process; the model does not own it.
    ports.windowOpener = std::shared_ptr<WindowOpener>(&windows_, [](WindowOpener*) {});
    model_.setPorts(ports);

    delegate_ =
        std::make_unique<AppDelegate>(model_, windows_, ActivationState::shared(),
                                      model_.ports().clock, [this] { return &workspace(); });
    MenuPanel::Actions actions;
    actions.openWindow = [this](const QString& id) { windows_.openAppWindow(id); };
    actions.quit = [] { QCoreApplication::quit(); };
    extra_ = std::make_unique<MenuBarExtra>(model_, actions);
    badge_ = std::make_unique<TrayBadge>(extra_->trayIcon());
    banner_ = std::make_unique<UpdateBanner>(*badge_, UpdateBannerBundle::localization());
    UpdateBanner::setShared(banner_.get());

    connect(qApp, &QCoreApplication::aboutToQuit, this,
            [this] { delegate_->applicationWillTerminate(); });
}

QuorvelApp::~QuorvelApp() {
    Updater::setShared(nullptr);
    UpdateBanner::setShared(nullptr);
}

void QuorvelApp::relaunchAfterQuit(const QString& executable) {
    relaunchPath() = executable;
    QCoreApplication::quit();
}

Updater& QuorvelApp::updater() {
    if (!updater_) {
        UpdaterConfiguration configuration;
        configuration.feedURL = updateFeedURL();
        configuration.publicKey = updatePublicKey();
        configuration.installedExecutable = QCoreApplication::applicationFilePath();
        configuration.stagingFolder =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
            QStringLiteral("/updates");
        configuration.relaunch = &QuorvelApp::relaunchAfterQuit;
        network_ = std::make_unique<QNetworkAccessManager>();
        updateSettings_ = std::make_unique<QSettings>();
        auto standard = std::make_unique<StandardUserDriver>(
            UpdateBanner::appName(), UpdateBanner::appVersion(), banner_->texts());
        updateController_ = std::make_unique<UpdateBannerController>(
            true, *banner_, std::move(standard), configuration, *network_, *updateSettings_);
        updater_ = std::make_unique<Updater>(*updateController_, *network_);
        Updater::setShared(updater_.get());
    }
    return *updater_;
}

Workspace& QuorvelApp::workspace() {
    if (!workspace_) {
        focus_ = makeSessionWindowFocus();
        workspace_ = makeWorkspace(*focus_);
    }
    return *workspace_;
}

void QuorvelApp::launch() {
    const bool inTray = extra_->show();
    updater();
    delegate_->applicationDidFinishLaunching();
    if (!inTray) windows_.openAppWindow(QStringLiteral("main"));
}

void QuorvelApp::listen(SingleInstance& instance) {
    connect(&instance, &SingleInstance::reopenRequested, this,
            [this] { delegate_->applicationShouldHandleReopen(AppDelegate::hasVisibleWindows()); });
}

void QuorvelApp::endOnSignals() {
    // Ends the event loop without asking the windows, as a quit the user cannot refuse; the
    // library is written on the way out as at every quit.
    static const QMetaObject::Connection connection = connect(
        &UnixSignals::install(), &UnixSignals::received, qApp, [] { QCoreApplication::exit(0); });
    Q_UNUSED(connection);
}

int QuorvelApp::main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    int status = 0;
    {
        SingleInstance instance;
        if (!instance.claim()) {
            if (instance.askToReopen()) return 0;
            std::fprintf(stderr, "Quorvel is running already but did not answer.\n");
            return 1;
        }
        endOnSignals();

        QuorvelApp app;
        app.listen(instance);
        app.launch();
        status = application.exec();
    }
    // An installed update starts only now, once this instance has let go of its lock.
    if (!relaunchPath().isEmpty()) QProcess::startDetached(relaunchPath(), {});
    return status;
}

}  // namespace quorvel
