#pragma once

#include <QListView>
#include <vector>

#include "core/switching/DockBackup.h"

namespace quorvel {

class BackupListModel;
class BackupRowDelegate;

// The list of the Dock's backups on the General tab, one row each with a "Restore…" button.
// Only the rows in sight are ever laid out and painted. The list is as tall as its rows, so the
// page around it scrolls, not the list. A click on a row's button, or Return or Space on the
// current row, asks for that backup to be restored; nothing is asked while restoring is off.
// Assistive technology reads each row with its "Restore…" button (BackupListAccessible).
class BackupList : public QListView {
    Q_OBJECT

public:
    explicit BackupList(QWidget* parent = nullptr);

    void setBackups(const std::vector<DockBackup>& backups);
    void setRestoreEnabled(bool enabled);
    bool restoreEnabled() const;
    BackupListModel& rows() const { return *rows_; }
    // Where a row's "Restore…" button is, in the viewport; empty for a row that is not there.
    QRect restoreButtonRect(int row) const;
    // Asks for the backup of `row` to be restored, as its button does; nothing while restoring
    // is off or for a row that is not there.
    void requestRestore(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Emitted after the click is over; the backup is a copy, valid whatever the list becomes.
    void restoreRequested(const DockBackup& backup);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;

private:
    int buttonRowAt(const QPoint& point) const;
    void setPressedRow(int row);
    void setHoveredRow(int row);

    BackupListModel* rows_;
    BackupRowDelegate* delegate_;
};

}  // namespace quorvel
