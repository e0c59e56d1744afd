#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <filesystem>

namespace quorvel {

class AppModel;

// Asks the user which version of the library Quorvel goes on with when another program changed
// the file while Quorvel held unsaved changes (AppModel::conflicts()). It shows by itself, with
// or without a window of Quorvel's open, one conflict at a time as they come and once the library
// is loaded. It waits for a choice; taken down without one, it leaves both versions where they
// are.
class LibraryConflictAlert : public QObject {
    Q_OBJECT

public:
    explicit LibraryConflictAlert(AppModel& model, QObject* parent = nullptr);
    ~LibraryConflictAlert() override;

    // The alert while it is up; none otherwise.
    QMessageBox* box() const { return box_; }
    // Its two buttons' texts.
    static QString useQuorvels();
    static QString useOtherProgram();

private:
    // Shows the first conflict not yet asked about, unless one is being asked or the library is
    // still loading.
    void sync();
    void answered(QAbstractButton* clicked);

    AppModel& model_;
    QPointer<QMessageBox> box_;
    std::filesystem::path asked_;
};

}  // namespace quorvel
