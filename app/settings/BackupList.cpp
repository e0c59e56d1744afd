/*
 * Shows the backups at full height, one row each with a restore button drawn by the delegate, and
 * leaves scrolling to the page around it. The buttons are no widgets: mouse events are matched
 * against their rectangles, and the pressed and hovered rows are kept in the delegate, with -1 for
 * none. A click or a key on the current row ends in requestRestore(), which emits the signal. Each
 * reset of the model clears both rows and asks for a new layout.
 */
#include "app/settings/BackupList.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

#include "app/model/ModelText.h"
#include "app/settings/BackupListAccessible.h"
#include "app/settings/BackupListModel.h"
#include "app/settings/BackupRowDelegate.h"

namespace quorvel {

BackupList::BackupList(QWidget* parent)
    : QListView(parent), rows_(new BackupListModel(this)), delegate_(new BackupRowDelegate(this)) {
    // A static initializer runs once per process, so the accessibility factory is installed by the
    // first list only.
    static const bool readable = [] {
        QAccessible::installFactory(&BackupListAccessible::create);
        return true;
    }();
    (void)readable;
    setAccessibleName(ModelText::localized("Backups"));
    setModel(rows_);
    setItemDelegate(delegate_);
    // sizeHint() relies on this too: it multiplies the height of the first row.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Drawn on the section's own background, like the other rows of the form.
    viewport()->setAutoFillBackground(false);
    // Without tracking, moves arrive only while a button is held and hovering would go unnoticed.
    viewport()->setMouseTracking(true);
    rows_->setLocaleName(locale().name());
    // The row numbers belong to the old rows and could point at another backup, or past the end,
    // after a reset.
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
        delegate_->setPressedRow(-1);
        delegate_->setHoveredRow(-1);
        updateGeometry();
    });
}

void BackupList::setBackups(const std::vector<DockBackup>& backups) {
    rows_->setBackups(backups);
}

void BackupList::setRestoreEnabled(bool enabled) {
    if (delegate_->restoreEnabled() == enabled) return;
    delegate_->setRestoreEnabled(enabled);
    // A press under way is dropped, so its release restores nothing even if restoring is enabled
    // again by then.
    delegate_->setPressedRow(-1);
    viewport()->update();
}

bool BackupList::restoreEnabled() const {
    return delegate_->restoreEnabled();
}

QRect BackupList::restoreButtonRect(int row) const {
    const QRect rect = visualRect(rows_->index(row));
    // A row that is not laid out has no button; the empty rectangle contains no point.
    if (rect.isEmpty()) return {};
    return BackupRowDelegate::restoreButtonRect(rect, this);
}

QSize BackupList::sizeHint() const {
    int height = 2 * frameWidth();
    if (const int count = rows_->rowCount(); count > 0) {
        // Five rows of 40 pixels without a frame give 200; an empty list takes only its frame.
        height += count * sizeHintForRow(0);
    }
    return {QListView::sizeHint().width(), height};
}

QSize BackupList::minimumSizeHint() const {
    // As high as the hint, since rows squeezed out could not be reached without scroll bars.
    return {QListView::minimumSizeHint().width(), sizeHint().height()};
}

int BackupList::buttonRowAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    // A point in a row but beside its button counts as no row.
    if (!index.isValid() || !restoreButtonRect(index.row()).contains(point)) return -1;
    return index.row();
}

void BackupList::setPressedRow(int row) {
    if (delegate_->pressedRow() == row) return;
    delegate_->setPressedRow(row);
    viewport()->update();
}

void BackupList::requestRestore(int row) {
    // Mouse and keyboard both come through here, so a disabled list or a row that no longer exists
    // is stopped in one place.
    if (!restoreEnabled() || row < 0 || row >= rows_->rowCount()) return;
    // A copy is sent, so a receiver that replaces the list's rows meanwhile does not take the
    // backup away from others.
    emit restoreRequested(DockBackup(rows_->backup(row)));
}

void BackupList::mousePressEvent(QMouseEvent* event) {
    const int row =
        event->button() == Qt::LeftButton ? buttonRowAt(event->position().toPoint()) : -1;
    if (row < 0 || !restoreEnabled()) {
        QListView::mousePressEvent(event);
        return;
    }
    // Makes the clicked row current, so the keyboard goes on from there and the page brings it
    // into sight.
    setCurrentIndex(rows_->index(row));
    setPressedRow(row);
    event->accept();
}

void BackupList::setHoveredRow(int row) {
    if (delegate_->hoveredRow() == row) return;
    delegate_->setHoveredRow(row);
    viewport()->update();
}

void BackupList::mouseMoveEvent(QMouseEvent* event) {
    setHoveredRow(buttonRowAt(event->position().toPoint()));
    if (delegate_->pressedRow() < 0) {
        QListView::mouseMoveEvent(event);
        return;
    }
    event->accept();  // a held button neither drags nor selects
}

void BackupList::leaveEvent(QEvent* event) {
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void BackupList::mouseReleaseEvent(QMouseEvent* event) {
    // Read before setPressedRow(-1) below clears it.
    const int pressed = delegate_->pressedRow();
    if (pressed < 0 || event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    setPressedRow(-1);
    event->accept();
    // Restores only when released over the button that was pressed: pressed in row 2 and released
    // in row 3, nothing happens.
    if (buttonRowAt(event->position().toPoint()) == pressed) requestRestore(pressed);
}

void BackupList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (currentIndex().isValid()) {
                requestRestore(currentIndex().row());
                // Used up even while restoring is disabled, when requestRestore() does nothing.
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    QListView::keyPressEvent(event);
}

void BackupList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    if (!current.isValid()) return;
    // The list never scrolls itself: the page it stands in brings the current row into sight.
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* page = qobject_cast<QScrollArea*>(ancestor);
        // Only a scroll area whose content holds this list will do; others on the way up are
        // passed over.
        if (!page || !page->widget() || !page->widget()->isAncestorOf(this)) continue;
        // From the viewport's coordinates to those of the page's content, which ensureVisible()
        // expects.
        const QRect row =
            visualRect(current).translated(viewport()->mapTo(page->widget(), QPoint()));
        // The margin around the centre covers the whole row: at a height of 40, 21 pixels above
        // and below.
        page->ensureVisible(row.center().x(), row.center().y(), 0, row.height() / 2 + 1);
        return;
    }
}

void BackupList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) rows_->setLocaleName(locale().name());
    // Either can change the height of a row, and with it the size hint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
    }
    QListView::changeEvent(event);
}

}  // namespace quorvel
