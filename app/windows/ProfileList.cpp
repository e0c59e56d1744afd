#include "app/windows/ProfileList.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include "app/model/AppModel.h"
#include "app/model/CoalescedRefresh.h"
#include "app/model/ModelText.h"
#include "app/windows/ProfileActions.h"
#include "app/windows/ProfileRow.h"

namespace quorvel {

namespace {

constexpr int idRole = Qt::UserRole + 1;

}  // namespace

const QString ProfileList::mimeType = QStringLiteral("application/x-quorvel-profile-ids");

ProfileList::ProfileList(AppModel& model, QWidget* parent)
    : QListWidget(parent),
      model_(model),
      refresh_(new CoalescedRefresh(this, [this] { refresh(); })) {
    setObjectName(QStringLiteral("profileList"));
    setAccessibleName(ModelText::localized("Profiles"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);

    connect(this, &QListWidget::itemSelectionChanged, this, &ProfileList::selectionEdited);
    connect(this, &QListWidget::itemSelectionChanged, this, &ProfileList::markSelectedRow);
    for (auto signal :
         {&AppModel::libraryChanged, &AppModel::currentChanged, &AppModel::selectionChanged}) {
        connect(&model_, signal, refresh_, &CoalescedRefresh::request);
    }
    refresh();
}

std::vector<ProfileList::RowContent> ProfileList::rowContents() const {
    std::optional<Uuid> matching;
    if (const auto& current = model_.current()) {
        if (auto profile = model_.profileMatching(*current)) matching = profile->id;
    }
    std::vector<RowContent> rows;
    for (const Profile& profile : model_.library().profiles) {
        rows.push_back({profile.id, profile.name, profile.symbol, profile.layout.itemCount(),
                        matching && *matching == profile.id});
    }
    return rows;
}

void ProfileList::refresh() {
    std::vector<RowContent> rows = rowContents();
    if (rows != shown_) rebuild(rows);
    syncSelection();
    markSelectedRow();
}

void ProfileList::markSelectedRow() {
    for (int index = 0; index < count(); ++index) {
        if (ProfileRow* shown = rowWidget(index)) shown->setSelected(item(index)->isSelected());
    }
}

void ProfileList::rebuild(const std::vector<RowContent>& rows) {
    const bool wasSyncing = syncing_;
    syncing_ = true;
    clear();
    for (const RowContent& content : rows) {
        const Profile* profile = model_.library().profile(content.id);
        if (!profile) continue;
        auto* item = new QListWidgetItem(this);
        item->setData(idRole, QString::fromStdString(content.id.text()));
        // The row widget draws the name; the item keeps it for accessibility only.
        item->setData(Qt::AccessibleTextRole, QString::fromStdString(content.name));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        auto* row = new ProfileRow(*profile, content.isCurrent);
        item->setSizeHint(row->sizeHint());
        setItemWidget(item, row);
    }
    shown_ = rows;
    syncing_ = wasSyncing;
}

void ProfileList::syncSelection() {
    const bool wasSyncing = syncing_;
    syncing_ = true;
    const std::optional<Uuid>& selection = model_.selection();
    const int row = selection ? rowOf(*selection) : -1;
    if (row < 0) {
        clearSelection();
        setCurrentItem(nullptr);
    } else if (!item(row)->isSelected() || currentRow() != row) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(row));
    }
    syncing_ = wasSyncing;
}

void ProfileList::selectionEdited() {
    if (syncing_) return;
    const QList<QListWidgetItem*> selected = selectedItems();
    std::optional<Uuid> id;
    if (!selected.isEmpty()) id = idAt(row(selected.front()));
    model_.setSelection(id);
}

ProfileRow* ProfileList::rowWidget(int index) const {
    QListWidgetItem* listItem = item(index);
    return listItem ? qobject_cast<ProfileRow*>(itemWidget(listItem)) : nullptr;
}

std::optional<Uuid> ProfileList::idAt(int index) const {
    QListWidgetItem* listItem = item(index);
    if (!listItem) return std::nullopt;
    return Uuid::parse(listItem->data(idRole).toString().toStdString());
}

int ProfileList::rowOf(const Uuid& id) const {
    for (int index = 0; index < count(); ++index) {
        if (idAt(index) == id) return index;
    }
    return -1;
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
    QListWidget::keyPressEvent(event);
}

void ProfileList::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint position = viewport()->mapFrom(this, event->pos());
    QListWidgetItem* clicked = itemAt(position);
    const std::optional<Uuid> id = clicked ? idAt(row(clicked)) : std::nullopt;
    if (!id) {
        event->ignore();
        return;
    }
    // The menu belongs to the list, not to a row, so rebuilding the rows never takes it away.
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

QStringList ProfileList::mimeTypes() const {
    return {mimeType};
}

QMimeData* ProfileList::mimeData(const QList<QListWidgetItem*>& items) const {
    QStringList ids;
    for (QListWidgetItem* listItem : items) ids.append(listItem->data(idRole).toString());
    auto* mime = new QMimeData;
    mime->setData(mimeType, ids.join(QLatin1Char('\n')).toUtf8());
    return mime;
}

void ProfileList::startDrag(Qt::DropActions) {
    const QList<QListWidgetItem*> dragged = selectedItems();
    if (dragged.isEmpty()) return;
    // The drop changes the model and the rows follow it, so the drag itself never removes a row
    // (the view's own drag would take a "moved" row out after the drop).
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData(dragged));
    if (QWidget* row = itemWidget(dragged.front())) drag->setPixmap(row->grab());
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void ProfileList::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasFormat(mimeType)) {
        event->ignore();
        return;
    }
    QListWidget::dragEnterEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ProfileList::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasFormat(mimeType)) {
        event->ignore();
        return;
    }
    QListWidget::dragMoveEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

int ProfileList::dropDestination(const QPoint& position) const {
    QListWidgetItem* target = itemAt(position);
    if (!target) {
        // Above the first row is the top; anywhere else off the rows is the end.
        if (count() > 0 && position.y() < visualItemRect(item(0)).top()) return 0;
        return count();
    }
    const int index = row(target);
    const QRect rect = visualItemRect(target);
    return position.y() >= rect.center().y() ? index + 1 : index;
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
