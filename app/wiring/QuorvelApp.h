#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QNetworkAccessManager;
class QSettings;

namespace quorvel {

class AppDelegate;
class AppModel;
class AppWindows;
class MenuBarExtra;
class SingleInstance;
class WindowFocus;
class TrayBadge;
class UpdateBanner;
class UpdateBannerController;
class Updater;
class Workspace;

// The application: the shared model with the real ports installed (alerts, file dialogs, the
// file manager, the window opener), the tray icon with its panel, and the delegate. Made once
// the application object exists; main() is the whole program.
class QuorvelApp : public QObject {
    Q_OBJECT

public:
    explicit QuorvelApp(QObject* parent = nullptr);
    ~QuorvelApp() override;

    // Shows the tray icon and runs the start-up sequence; without a tray, opens the profiles
    // window so the user has a way in.
    void launch();
    // Answers the later launches that `instance` hears of.
    void listen(SingleInstance& instance);

    AppModel& model() const { return model_; }
    AppDelegate& delegate() const { return *delegate_; }
    MenuBarExtra& menuBarExtra() const { return *extra_; }
    AppWindows& windows() const { return windows_; }
    UpdateBanner& updateBanner() const { return *banner_; }
    // Made at launch: starts the update layer and its daily checks.
    Updater& updater();

    // Ends the application and starts `executable` once this instance has let go of its
    // single-instance lock, so the new one starts normally.
    static void relaunchAfterQuit(const QString& executable);
    // Made on first use: looking at the running processes takes a while.
    Workspace& workspace();

    // SIGTERM, SIGINT and SIGHUP end the application through its normal quit. Once.
    static void endOnSignals();

    // The program: one instance per user, signals ending it through the normal quit, the tray
    // icon and the start-up sequence. Returns the exit status.
    static int main(int argc, char** argv);

private:
    AppModel& model_;
    AppWindows& windows_;
    std::unique_ptr<WindowFocus> focus_;
    std::unique_ptr<Workspace> workspace_;  // made on first use
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<MenuBarExtra> extra_;
    std::unique_ptr<TrayBadge> badge_;
    std::unique_ptr<UpdateBanner> banner_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<QSettings> updateSettings_;
    std::unique_ptr<UpdateBannerController> updateController_;
    std::unique_ptr<Updater> updater_;
};

}  // namespace quorvel
