#include "app/windows/ProfileList.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "app/model/AppModel.h"
#include "app/model/CoalescedRefresh.h"
#include "app/model/CurrentMatchSearch.h"
#include "app/model/ModelText.h"
#include "app/views/ViewStyle.h"
#include "app/windows/ProfileActions.h"

namespace quorvel {

ProfileList::ProfileList(AppModel& model, QWidget* parent)
    : QListView(parent),
      model_(model),
      rows_(new ProfileListModel(model.library(), this)),
      delegate_(new ProfileRowDelegate(this)),
      refresh_(new CoalescedRefresh(this, [this] { refresh(); })),
      matchSearch_(new CurrentMatchSearch(
          model, [this] { refresh_->request(); }, this)) {
    setObjectName(QStringLiteral("profileList"));
    setAccessibleName(ModelText::localized("Profiles"));
    setModel(rows_);
    setItemDelegate(delegate_);
    // Every row is as tall as the others: the view lays out only what it shows.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProfileList::selectionEdited);
    connect(&model_, &AppModel::libraryChanged, this, [this] { libraryChanged_ = true; });
    for (auto signal :
         {&AppModel::libraryChanged, &AppModel::currentChanged, &AppModel::selectionChanged}) {
        connect(&model_, signal, refresh_, &CoalescedRefresh::request);
    }
    refresh();
}

std::optional<Uuid> ProfileList::currentMatch() {
    const std::optional<DockLayout>& current = model_.current();
    if (!current) return std::nullopt;
    // With thousands of profiles the match is worked out a slice per turn: the "Now" badge waits
    // for it, not the window.
    if (!matchSearch_->ready()) return std::nullopt;
    const std::optional<Profile> profile = model_.profileMatching(*current);
    return profile ? std::optional<Uuid>(profile->id) : std::nullopt;
}

void ProfileList::refresh() {
    const bool wasSyncing = syncing_;
    syncing_ = true;
    const bool afresh = rows_->follow(currentMatch(), std::exchange(libraryChanged_, false));
    syncing_ = wasSyncing;
    syncSelection();
    if (afresh) layOutNamesInSight();
}

void ProfileList::layOutNamesInSight() {
    // The first name in a script loads that script's fonts, and a library whose names are in
    // many scripts puts many in sight at once: loading them takes most of a frame. Laid out here,
    // in the turn the rows arrive, they are loaded before the paint, which comes on a later turn,
    // so neither turn takes a frame. The paint then only draws.
    const int rowHeight = sizeHintForRow(0);
    if (count() == 0 || rowHeight <= 0) return;
    const int inSight = viewport()->height() / rowHeight + 1;
    // The view lays the new rows out later, so it cannot yet say which are in sight: those
    // around the selection, which it scrolls to, or those from the top.
    const int selected = currentRow();
    const int first =
        selected >= 0 ? std::max(0, selected - inSight) : std::max(0, indexAt(QPoint(0, 0)).row());
    const int end = std::min(count(), (selected >= 0 ? selected + 1 : first) + inSight);
    const QFontMetrics metrics(ViewStyle::headlineFont());
    for (int row = first; row < end; ++row) {
        static_cast<void>(metrics.horizontalAdvance(rows_->index(row).data().toString()));
    }
}

int ProfileList::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

QRect ProfileList::rowRect(int row) const {
    return visualRect(rows_->index(row));
}

ProfileRowDelegate::Parts ProfileList::rowParts(int row) const {
    return ProfileRowDelegate::layoutRow(
        rowRect(row), rows_->index(row).data(ProfileListModel::badgeRole).toString(),
        layoutDirection());
}

void ProfileList::syncSelection() {
    const bool wasSyncing = syncing_;
    syncing_ = true;
    const std::optional<Uuid>& selection = model_.selection();
    const int row = selection ? rowOf(*selection) : -1;
    if (row < 0) {
        selectionModel()->clear();
    } else if (!selectionModel()->isRowSelected(row) || currentRow() != row) {
        const QModelIndex index = rows_->index(row);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    syncing_ = wasSyncing;
}

void ProfileList::selectionEdited() {
    if (syncing_) return;
    const QModelIndexList selected = selectionModel()->selectedRows();
    std::optional<Uuid> id;
    if (!selected.isEmpty()) id = idAt(selected.front().row());
    model_.setSelection(id);
}

void ProfileList::deleteSelection() {
    if (const std::optional<Uuid> selection = model_.selection()) {
        model_.deleteProfiles({*selection});
    }
}

void ProfileList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        event->modifiers() == Qt::NoModifier) {
        deleteSelection();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ProfileList::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint position = viewport()->mapFrom(this, event->pos());
    const QModelIndex clicked = indexAt(position);
    const std::optional<Uuid> id = clicked.isValid() ? idAt(clicked.row()) : std::nullopt;
    if (!id) {
        event->ignore();
        return;
    }
    // The menu belongs to the list, not to a row, so changing the rows never takes it away.
    if (menu_) menu_->close();
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("profileActions"));
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu_, &QObject::destroyed, this, [this, menu = menu_] {
        if (menu_ == menu) menu_ = nullptr;
    });
    ProfileActions::addTo(*menu_, model_, *id);
    menu_->popup(event->globalPos());
    event->accept();
}

QMenu* ProfileList::contextMenu() const {
    return menu_;
}

QPixmap ProfileList::rowPicture(int row) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(QPoint(0, 0), rowRect(row).size());
    option.state |= QStyle::State_Selected;
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(option.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    delegate_->paint(&painter, option, rows_->index(row));
    return picture;
}

void ProfileList::startDrag(Qt::DropActions) {
    const QModelIndexList dragged = selectionModel()->selectedRows();
    if (dragged.isEmpty()) return;
    QStringList ids;
    for (const QModelIndex& index : dragged) {
        ids.append(index.data(ProfileListModel::idRole).toString());
    }
    auto* mime = new QMimeData;
    mime->setData(mimeType, ids.join(QLatin1Char('\n')).toUtf8());
    // The drop changes the model and the rows follow it, so the drag itself never removes a row
    // (the view's own drag would take a "moved" row out after the drop).
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(rowPicture(dragged.front().row()));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void ProfileList::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasFormat(mimeType)) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ProfileList::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasFormat(mimeType)) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

int ProfileList::dropDestination(const QPoint& position) const {
    const QModelIndex target = indexAt(position);
    if (!target.isValid()) {
        // Above the first row is the top; anywhere else off the rows is the end.
        if (count() > 0 && position.y() < rowRect(0).top()) return 0;
        return count();
    }
    const QRect rect = visualRect(target);
    return position.y() >= rect.center().y() ? target.row() + 1 : target.row();
}

std::set<std::size_t> ProfileList::offsetsOf(const QMimeData* mime) const {
    std::set<std::size_t> offsets;
    const auto& profiles = model_.library().profiles;
    const QStringList ids = QString::fromUtf8(mime->data(mimeType)).split(QLatin1Char('\n'));
    for (const QString& text : ids) {
        const std::optional<Uuid> id = Uuid::parse(text.toStdString());
        if (!id) continue;
        for (std::size_t index = 0; index < profiles.size(); ++index) {
            if (profiles[index].id == *id) offsets.insert(index);
        }
    }
    return offsets;
}

void ProfileList::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(mimeType)) {
        event->ignore();
        return;
    }
    const std::set<std::size_t> offsets = offsetsOf(event->mimeData());
    // The row under the drop names the place; its offset is the library's, which the rows on
    // screen may not show yet when a refresh is still to come.
    const int row = dropDestination(event->position().toPoint());
    const auto& profiles = model_.library().profiles;
    std::size_t destination = profiles.size();
    if (const std::optional<Uuid> before = idAt(row)) {
        for (std::size_t index = 0; index < profiles.size(); ++index) {
            if (profiles[index].id == *before) destination = index;
        }
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
    if (!offsets.empty()) model_.move(offsets, destination);
}

}  // namespace quorvel
