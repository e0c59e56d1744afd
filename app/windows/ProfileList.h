#pragma once

#include <QListView>
#include <optional>
#include <set>

#include "app/windows/ProfileListModel.h"
#include "app/windows/ProfileRowDelegate.h"
#include "core/dock/Uuid.h"

class QMenu;

namespace quorvel {

class AppModel;
class CoalescedRefresh;
class CurrentMatchSearch;

// The profiles sidebar: every profile in library order, the one the live Dock shows marked
// "Now". The selection is the model's; rows are reordered by dragging, deleted with the Delete
// key, and acted on through a context menu. Rows are drawn, and only those in sight, so a
// library of thousands of profiles opens as fast as a short one. It follows the model once per
// turn of the event loop, so no row changes inside its own click, drag or menu.
class ProfileList : public QListView {
    Q_OBJECT

public:
    // What a drag of rows carries: the dragged profiles' identifiers, one per line.
    static inline const QString& mimeType = ProfileListModel::mimeType;

    explicit ProfileList(AppModel& model, QWidget* parent = nullptr);

    // Brings the rows and the selection up to date with the model now.
    void refresh();

    ProfileListModel& rows() const { return *rows_; }
    int count() const { return rows_->rowCount(); }
    // The row of the current index; -1: none.
    int currentRow() const;
    // Where a row is, in the viewport; empty for a row that is not there.
    QRect rowRect(int row) const;
    // Where a row's parts are drawn, in the viewport.
    ProfileRowDelegate::Parts rowParts(int row) const;
    std::optional<Uuid> idAt(int row) const { return rows_->idAt(row); }
    int rowOf(const Uuid& id) const { return rows_->rowOf(id); }

    // The Delete command: deletes the selected profile; nothing without one.
    void deleteSelection();

    // The list offset a drop at `position` (viewport coordinates) puts the rows before.
    int dropDestination(const QPoint& position) const;

    // The context menu open at the moment; none when closed.
    QMenu* contextMenu() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The profile the live Dock shows; none until the signatures are worked out.
    std::optional<Uuid> currentMatch();
    void syncSelection();
    void layOutNamesInSight();
    void selectionEdited();
    QPixmap rowPicture(int row);
    std::set<std::size_t> offsetsOf(const QMimeData* mime) const;

    AppModel& model_;
    ProfileListModel* rows_;
    ProfileRowDelegate* delegate_;
    CoalescedRefresh* refresh_;
    CurrentMatchSearch* matchSearch_;
    bool syncing_ = false;
    // Whether a name, symbol or layout may have changed since the rows last followed the model.
    bool libraryChanged_ = true;
    QMenu* menu_ = nullptr;
};

}  // namespace quorvel
