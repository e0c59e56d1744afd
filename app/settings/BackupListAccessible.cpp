/*
 * Builds a three-level accessible tree for the backups list, in which the list hands out rows by
 * index and a row hands out its one button. Rows and buttons are made when first asked for,
 * registered with QAccessible and remembered by id. They are taken down from the top: the list's
 * interface deletes its rows, and a row deletes its button. Neither kind stores backup data; they
 * keep a list pointer and a row number and ask the live list for text, geometry and state. So the
 * interface of row 5 speaks for whatever backup is in row 5 now, and is invalid while the list has
 * five rows or fewer.
 */
#include "app/settings/BackupListAccessible.h"

#include <QPointer>

#include "app/model/ModelText.h"
#include "app/settings/BackupList.h"
#include "app/settings/BackupListModel.h"

namespace quorvel {

namespace {

// What a row and its button share: the list and the row they stand for, checked on every use,
// since the list may be gone or shorter by now.
class RowPart {
protected:
    RowPart(BackupList* list, int row) : list_(list), row_(row) {}

    // Only the upper bound is tested: row numbers come from BackupListAccessible::child(), which
    // has already refused negative ones. The null check has to come first, as the list may be
    // destroyed.
    bool there() const { return list_ && row_ < list_->rows().rowCount(); }
    QWindow* windowOf() const { return list_ ? list_->window()->windowHandle() : nullptr; }
    // `rect` of the list's viewport on the screen.
    QRect onScreen(const QRect& rect) const {
        // An empty rectangle stays empty here; mapping it would give it a real screen position for
        // something that is not shown.
        if (!there() || rect.isEmpty()) return {};
        return {list_->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
    }

    // A QPointer turns null by itself when the list is destroyed, which is what there() relies on.
    QPointer<BackupList> list_;
    int row_;
};

class RestoreButtonAccessible : public QAccessibleInterface,
                                public QAccessibleActionInterface,
                                private RowPart {
public:
    // The row's interface is borrowed, not owned. It outlives the button, because its destructor
    // deletes the button.
    RestoreButtonAccessible(BackupList* list, int row, QAccessibleInterface* rowItem)
        : RowPart(list, row), rowItem_(rowItem) {}

    bool isValid() const override { return there(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return windowOf(); }
    QAccessibleInterface* parent() const override { return rowItem_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QRect rect() const override {
        return there() ? onScreen(list_->restoreButtonRect(row_)) : QRect();
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? ModelText::localized("Restore…") : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.disabled = !pressable();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        return pressable() ? QStringList{pressAction()} : QStringList();
    }
    // The state is tested again at the press, since restoring may have been turned off after the
    // action names were read.
    void doAction(const QString& action) override {
        if (action == pressAction() && pressable()) list_->requestRestore(row_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Shared by the state, the action names and the press, so a button read as disabled also
    // offers no action and ignores one.
    bool pressable() const { return there() && list_->isEnabled() && list_->restoreEnabled(); }

    QAccessibleInterface* rowItem_;
};

class BackupRowAccessible : public QAccessibleInterface, private RowPart {
public:
    BackupRowAccessible(BackupList* list, int row) : RowPart(list, row) {}
    ~BackupRowAccessible() override {
        // Zero means that no button was ever asked for. Otherwise the button goes with its row, as
        // it holds a plain pointer back to it.
        if (button_) QAccessible::deleteAccessibleInterface(button_);
    }

    bool isValid() const override { return there(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return windowOf(); }
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_) : nullptr;
    }
    // Makes the button on the first request and finds it by id afterwards, so repeated calls
    // return the same interface. A row that has dropped off the list gives none, even if its
    // button was made earlier.
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || !there()) return nullptr;
        if (!button_) {
            // The button needs a non-const parent to return, while this lazy creation runs inside
            // a const method.
            auto* self = const_cast<BackupRowAccessible*>(this);
            button_ = QAccessible::registerAccessibleInterface(
                new RestoreButtonAccessible(list_, row_, self));
        }
        return QAccessible::accessibleInterface(button_);
    }
    int childCount() const override { return there() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // A button not made yet cannot be the one asked about, so nothing is created just to
        // answer.
        return button_ && child == QAccessible::accessibleInterface(button_) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* button = child(0);
        return button && button->rect().contains(x, y) ? button : nullptr;
    }
    QRect rect() const override { return there() ? onScreen(list_->visualRect(index())) : QRect(); }
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !there()) return {};
        return index().data(Qt::AccessibleTextRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!there()) return state;
        state.focusable = true;
        state.focused = list_->hasFocus() && list_->currentIndex() == index();
        state.disabled = !list_->isEnabled();
        return state;
    }

private:
    // Looked up anew on each use, because a stored QModelIndex would not survive a model reset.
    QModelIndex index() const { return list_->rows().index(row_); }

    mutable QAccessible::Id button_ = 0;
};

}  // namespace

BackupListAccessible::BackupListAccessible(BackupList* list)
    : QAccessibleWidget(list, QAccessible::List) {}

BackupListAccessible::~BackupListAccessible() {
    // Deleting a row's interface runs its destructor, which deletes the button below it.
    for (const auto& [row, id] : rows_) QAccessible::deleteAccessibleInterface(id);
}

// Qt offers an object's class names from the most derived upwards, so comparing the full name lets
// other widgets pass on to their own factories. The cast then confirms the object's type.
QAccessibleInterface* BackupListAccessible::create(const QString& className, QObject* object) {
    if (className != QLatin1String(BackupList::staticMetaObject.className())) return nullptr;
    auto* list = qobject_cast<BackupList*>(object);
    return list ? new BackupListAccessible(list) : nullptr;
}

BackupList* BackupListAccessible::list() const {
    // The cast holds because the constructor takes nothing but a BackupList.
    return static_cast<BackupList*>(widget());
}

int BackupListAccessible::childCount() const {
    return list()->rows().rowCount();
}

// Rows past the end are refused before the map is searched, so an interface kept from a longer
// list is not handed out. It stays in the map and serves again once the list has grown back to
// that row.
QAccessibleInterface* BackupListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    auto found = rows_.find(index);
    if (found == rows_.end()) {
        found = rows_
                    .emplace(index, QAccessible::registerAccessibleInterface(
                                        new BackupRowAccessible(list(), index)))
                    .first;
    }
    return QAccessible::accessibleInterface(found->second);
}

int BackupListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (const auto& [row, id] : rows_) {
        // A known row that is now past the end counts as no child, in agreement with child().
        if (QAccessible::accessibleInterface(id) == child) return row < childCount() ? row : -1;
    }
    return -1;
}

QAccessibleInterface* BackupListAccessible::childAt(int x, int y) const {
    // The point comes in screen coordinates, while indexAt() expects those of the viewport.
    const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

// Answers with the current row while the list has the keyboard focus, never with a button, and
// with nothing when there is no current row.
QAccessibleInterface* BackupListAccessible::focusChild() const {
    if (!list()->hasFocus() || !list()->currentIndex().isValid()) return nullptr;
    return child(list()->currentIndex().row());
}

}  // namespace quorvel
