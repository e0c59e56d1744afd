#include "app/wiring/QuorvelApp.h"

#include <QApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>

#include "app/bars/BarController.h"
#include "app/bars/BarLauncher.h"
#include "app/bars/BarView.h"
#include "app/bars/DisplayBarView.h"
#include "app/commands/AboutPanel.h"
#include "app/commands/AppCommands.h"
#include "app/guide/GuideWindows.h"
#include "app/model/AppModel.h"
#include "app/model/QtClock.h"
#include "app/model/ThreadFileWorker.h"
#include "app/model/UserDefaults.h"
#include "app/panel/MenuBarExtra.h"
#include "app/panel/TrayBadge.h"
#include "app/ports/DialogConfirmer.h"
#include "app/ports/DialogFileChooser.h"
#include "app/ports/WorkspaceFileViewer.h"
#include "app/scroll/DockScrollController.h"
#include "app/scroll/ScrollToSwitch.h"
#include "app/settings/DisplaySettings.h"
#include "app/settings/SettingsTabStore.h"
#include "app/settings/SettingsWindow.h"
#include "app/shell/ActivationState.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppWindows.h"
#include "app/shell/LibraryConflictAlert.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/UnixSignals.h"
#include "app/shell/WindowRegistry.h"
#include "app/views/Configuration.h"
#include "app/views/TileIcons.h"
#include "app/wiring/DockRestartForwarder.h"
#include "app/wiring/ProfilesWindows.h"
#include "app/wiring/SystemServices.h"
#include "more-apps/MoreAppsView.h"
#include "platform/HttpClient.h"
#include "platform/IconTheme.h"
#include "platform/PointerState.h"
#include "platform/QtHttpEngine.h"
#include "platform/QtScreenSource.h"
#include "platform/SessionWindowFocus.h"
#include "platform/SystemFileIcons.h"
#include "platform/SystemWorkspace.h"
#include "platform/X11DefaultColormap.h"
#include "platform/X11DockPlace.h"
#include "platform/X11WindowScanner.h"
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

// The model over the system's services and `ports`, both on the ports' clock.
std::unique_ptr<AppModel> makeModel(ModelPorts ports) {
    AppModel::Services services = SystemServices::make(ports.clock);
    return std::make_unique<AppModel>(std::move(services), std::move(ports));
}

}  // namespace

QuorvelApp::QuorvelApp(QObject* parent)
    : QObject(parent),
      colormap_(std::make_unique<X11DefaultColormap>()),
      activation_(std::make_unique<ActivationState>()),
      registry_(std::make_unique<WindowRegistry>()),
      windows_(std::make_unique<AppWindows>(*activation_, *registry_)),
      restarts_(std::make_shared<DockRestartForwarder>()),
      ownedModel_(makeModel(modelPorts())),
      model_(*ownedModel_),
      network_(std::make_unique<HttpClient>(QtHttpEngine::source())),
      moreApps_(std::make_unique<MoreAppsView>(*network_)) {
    AppModel::setShared(&model_);
    // Closing the last window never quits: the application lives on in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before anything writes: what interrupted writes of earlier runs left behind goes.
    model_.removeStaleTemporaries();
    IconTheme::ensure();
    // Tile icons come from the desktop's file icons: a bundle's own icon, else its file type's.
    TileIcons::install(std::make_shared<TileIcons>(std::make_shared<SystemFileIcons>()));

    // Start-up and quit, the tray icon and its panel.
    makeBars();
    delegate_ = std::make_unique<AppDelegate>(model_, *windows_, *activation_, model_.ports().clock,
                                              [this] { return &workspace(); });
    conflictAlert_ = std::make_unique<LibraryConflictAlert>(model_);
    MenuPanel::Actions actions;
    actions.openWindow = [this](const QString& id) { windows_->openAppWindow(id); };
    actions.quit = [] { QCoreApplication::quit(); };
    // The tray icon's pictures are kept in the cache folder, when there is one.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    extra_ = std::make_unique<MenuBarExtra>(
        model_, actions,
        cache.isEmpty() ? std::filesystem::path()
                        : std::filesystem::path(cache.toStdString()) / "symbols");

    // The update banner; the updater itself is made at launch.
    badge_ = std::make_unique<TrayBadge>(extra_->trayIcon());
    banner_ = std::make_unique<UpdateBanner>(*badge_, UpdateBannerBundle::localization());
    UpdateBanner::setShared(banner_.get());
    makeScrollingAndSettings();
    makeCommands();

    connect(qApp, &QCoreApplication::aboutToQuit, this,
            [this] { delegate_->applicationWillTerminate(); });
}

ModelPorts QuorvelApp::modelPorts() {
    ModelPorts ports;
    ports.clock = std::make_shared<QtClock>();
    ports.confirmer = std::make_shared<DialogConfirmer>();
    ports.fileChooser = std::make_shared<DialogFileChooser>(*activation_);
    ports.fileViewer =
        std::make_shared<WorkspaceFileViewer>([this]() -> Workspace& { return workspace(); });
    // The library is loaded and written away from the event loop.
    ports.fileWorker = std::make_shared<ThreadFileWorker>();
    // The root owns the opener; the model only uses it.
    ports.windowOpener = std::shared_ptr<WindowOpener>(windows_.get(), [](WindowOpener*) {});
    ports.restartListener = restarts_;
    return ports;
}

QuorvelApp::~QuorvelApp() {
    restarts_->forwardTo(nullptr);
    windows_.reset();
    about_.reset();
    moreApps_.reset();
    Updater::setShared(nullptr);
    UpdateBanner::setShared(nullptr);
    AppModel::setShared(nullptr);
}

void QuorvelApp::installWindows() {
    installProfilesWindows(*registry_, model_, *commands_);
    installGuideWindows(*registry_, *windows_, model_,
                        [this]() -> Workspace& { return workspace(); });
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
        configuration.relaunch = &QuorvelApp::relaunchAfterQuit;
        updateSettings_ =
            std::make_unique<QSettings>(QString::fromLatin1(UserDefaults::organisation),
                                        QString::fromLatin1(UserDefaults::application));
        auto standard = std::make_unique<StandardUserDriver>(
            UpdateBanner::appName(), UpdateBanner::appVersion(), banner_->texts());
        updateController_ = std::make_unique<UpdateBannerController>(
            true, *banner_, std::move(standard), configuration, *network_, *updateSettings_);
        updater_ = std::make_unique<Updater>(*updateController_, *network_);
        Updater::setShared(updater_.get());
    }
    return *updater_;
}

void QuorvelApp::makeBars() {
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    dockPlace_ = std::make_unique<X11DockPlace>([this] { return model_.current(); }, x11);
    // Without the Dock's window its strip comes from the live Dock's preferences.
    connect(&model_, &AppModel::currentChanged, dockPlace_.get(), &X11DockPlace::refresh);
    screens_ = std::make_unique<QtScreenSource>(*dockPlace_);
    windowScanner_ = X11WindowScanner::forSession();
    pointer_ = PointerState::forSession();
    bars_ = std::make_unique<BarController>(
        model_, BarController::Services{*screens_, *windowScanner_, *pointer_,
                                        [this] { return &workspace(); }});
    BarController::setShared(bars_.get());
    launcher_ = std::make_unique<BarLauncher>(BarLauncher::Services{model_,
                                                                    [this] { return &workspace(); },
                                                                    *windowScanner_,
                                                                    {},
                                                                    [this](const QString& tab) {
                                                                        if (tabStore_)
                                                                            tabStore_->setTab(tab);
                                                                    }});
    BarViewServices views{model_, bars_->state(), *launcher_};
    bars_->setContentFactory([views](const Uuid& id, bool displayBar) -> QWidget* {
        if (displayBar) return new DisplayBarView(views, id);
        return new BarView(views, id);
    });
}

void QuorvelApp::makeScrollingAndSettings() {
    scrolling_ = std::make_unique<ScrollToSwitch>(model_, ScrollToSwitch::from(*screens_, *bars_));
    DockScrollController& controller = scrolling_->controller();
    restarts_->forwardTo(&controller);
    // The rows, then scrolling, once the library is there.
    delegate_->setLaunchSteps([this, &controller] {
        bars_->start();
        controller.launch();
    });

    tabStore_ = std::make_unique<SettingsTabStore>();
    installSettingsWindow(*registry_, [this, &controller] {
        auto displays = [this]() -> QWidget* {
            BarController& bars = *bars_;
            return new DisplaySettings({model_, bars.state(), *tabStore_, *windows_, [&bars] {
                                            bars.refreshDisplays();
                                            bars.sync();
                                        }});
        };
        return SettingsView::Tabs{model_, *tabStore_, *windows_, &controller, displays};
    });
}

void QuorvelApp::makeCommands() {
    AppCommands::Actions actions;
    actions.openWindow = [this](const QString& id) { windows_->openAppWindow(id); };
    actions.checkForUpdates = [this] { updater().checkForUpdates(); };
    actions.showMoreApps = [this] { moreApps_->showWindow(); };
    actions.showAbout = [this] { showAboutPanel(aboutPanel(), *activation_); };
    actions.quit = [] { QCoreApplication::quit(); };
    commands_ = std::make_unique<AppCommands>(model_, actions);
}

AboutPanel& QuorvelApp::aboutPanel() {
    if (!about_) about_ = std::make_unique<AboutPanel>();
    return *about_;
}

Workspace& QuorvelApp::workspace() {
    if (!workspace_) {
        focus_ = makeSessionWindowFocus();
        workspace_ = makeWorkspace(*focus_);
    }
    return *workspace_;
}

void QuorvelApp::launch() {
    // The library is read on the file worker while the tray icon is put up.
    delegate_->applicationDidFinishLaunching();
    const bool inTray = extra_->show();
    updater();
    if (!inTray) windows_->openAppWindow(QStringLiteral("main"));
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
    QApplication::setOrganizationName(QString::fromLatin1(UserDefaults::organisation));
    // No display name: Qt would add it to every window title, and each window has its own.
    QApplication::setApplicationName(QString::fromLatin1(UserDefaults::application));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    // The application's identifier, in reverse-domain form under the maker's domain: it names
    // the application's cache folder and lets the maker's app list leave Quorvel out.
    QGuiApplication::setDesktopFileName(QStringLiteral("test.kestrelworks.quorvel"));

    int status = 0;
    {
        SingleInstance instance;
        if (!instance.claim()) {
            if (!instance.heldByQuorvel()) {
                std::fprintf(stderr,
                             "Quorvel couldn’t start: “%s” is held by something that isn’t "
                             "Quorvel.\n",
                             qPrintable(instance.lockPath()));
                return 1;
            }
            if (instance.askToReopen()) return 0;
            std::fprintf(stderr, "Quorvel is running already but did not answer.\n");
            return 1;
        }
        endOnSignals();

        QuorvelApp app;
        app.installWindows();
        app.listen(instance);
        app.launch();
        status = application.exec();
    }
    // An installed update starts only now, once this instance has let go of its lock.
    if (!relaunchPath().isEmpty()) QProcess::startDetached(relaunchPath(), {});
    return status;
}

}  // namespace quorvel
