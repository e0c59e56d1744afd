#pragma once

#include <QListWidget>
#include <optional>
#include <set>
#include <vector>

#include "core/dock/Uuid.h"

class QMenu;

namespace quorvel {

class AppModel;
class CoalescedRefresh;
class ProfileRow;

// The profiles sidebar: every profile in library order, the one the live Dock shows marked
// "Now". The selection is the model's; rows are reordered by dragging, deleted with the Delete
// key, and acted on through a context menu. It follows the model once per turn of the event
// loop, so no row is replaced inside its own click, drag or menu.
class ProfileList : public QListWidget {
    Q_OBJECT

public:
    // What a drag of rows carries: the dragged profiles' identifiers, one per line.
    static const QString mimeType;

    explicit ProfileList(AppModel& model, QWidget* parent = nullptr);

    // Brings the rows and the selection up to date with the model now.
    void refresh();

    ProfileRow* rowWidget(int row) const;
    std::optional<Uuid> idAt(int row) const;
    int rowOf(const Uuid& id) const;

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
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    struct RowContent {
        Uuid id;
        std::string name;
        std::string symbol;
        int itemCount = 0;
        bool isCurrent = false;
        bool operator==(const RowContent&) const = default;
    };

    std::vector<RowContent> rowContents() const;
    void rebuild(const std::vector<RowContent>& rows);
    void syncSelection();
    void selectionEdited();
    // Lets each row know whether it is the selected one, so that it draws in the right colours.
    void markSelectedRow();
    std::set<std::size_t> offsetsOf(const QMimeData* mime) const;

    AppModel& model_;
    CoalescedRefresh* refresh_;
    std::vector<RowContent> shown_;
    bool syncing_ = false;
    QMenu* menu_ = nullptr;
};

}  // namespace quorvel
