#pragma once

#include <QWidget>

class QLabel;

namespace quorvel {

class AppModel;
class BackupList;
class WindowOpener;

// The General tab: the Dock's backups with a restore button each, a backup on demand, the number
// of profiles, the data folder and the welcome screen. Reads the backups folder again each time
// it comes into view; otherwise it follows the model and writes nothing itself.
class GeneralSettings : public QWidget {
    Q_OBJECT

public:
    GeneralSettings(AppModel& model, WindowOpener& opener, QWidget* parent = nullptr);

    // The backups folder read again into the model.
    void refreshBackups();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showBackups();
    void showBusy();
    void showCount();

    AppModel& model_;
    WindowOpener& opener_;
    BackupList* backups_ = nullptr;
    QLabel* empty_ = nullptr;
    QLabel* count_ = nullptr;
};

}  // namespace quorvel
