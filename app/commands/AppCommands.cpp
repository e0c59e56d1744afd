/*
 * Builds a complete menu bar for a window and keeps its items in step with two sources. The menu
 * helpers note in a FollowingItems the actions whose states depend on the model, and follow() ties
 * those to the model's signals. Undo and Redo follow the window's undo manager instead, through an
 * UndoItems object. Items hold a plain pointer to the model, so the model must outlive the bars
 * made here. The functions in Actions are copied, and an empty one makes its item do nothing.
 */
#include "app/commands/AppCommands.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "app/model/UndoManager.h"
#include "app/views/PlainText.h"
#include "app/windows/ProfileList.h"
#include "menus/WindowUndoManager.h"
#include "more-apps/MoreAppsListView.h"

namespace quorvel {

using ModelText::localized;

namespace {

// Edit › Undo and Redo of one window: they act on the undo manager the window offers, and
// their titles and enabled states follow it, whichever manager it is at the moment.
class UndoItems : public QObject {
public:
    // Parented to the Undo action, so it is deleted with that action and its connections end too.
    // The record's signal leads to follow(), which looks up the manager afresh. The closing
    // follow() call sets the first titles and states, since no signal has come yet.
    UndoItems(QWidget* window, QAction* undo, QAction* redo)
        : QObject(undo), window_(window), undo_(undo), redo_(redo) {
        WindowUndoManager* record = WindowUndoManager::forWindow(window);
        connect(record, &WindowUndoManager::changed, this, &UndoItems::follow);
        connect(undo_, &QAction::triggered, this, [this] {
            // `this->` is needed: the variable being declared is already in scope in its own
            // initialiser and would hide the method. The manager is looked up and asked again at
            // the click, so an outdated enabled state leads to nothing.
            if (UndoManager* manager = this->manager(); manager && manager->canUndo()) {
                manager->undo();
            }
        });
        connect(redo_, &QAction::triggered, this, [this] {
            if (UndoManager* manager = this->manager(); manager && manager->canRedo()) {
                manager->redo();
            }
        });
        follow();
    }

private:
    // Null when the window is gone, when it offers no manager, or when the one it offers is of
    // another class; the callers test for null.
    UndoManager* manager() const {
        return window_ ? qobject_cast<UndoManager*>(WindowUndoManager::of(window_)) : nullptr;
    }

    // The old connection is dropped before a new one is made, so a manager the window no longer
    // offers can't rewrite the titles, and one offered twice isn't connected twice. On the first
    // call `changed_` is empty and disconnect() just returns false.
    void follow() {
        disconnect(changed_);
        followed_ = manager();
        if (followed_) {
            changed_ = connect(followed_, &UndoManager::changed, this, &UndoItems::update);
        }
        update();
    }

    // Without a manager both items take their plain titles and are disabled. The titles are
    // escaped because Qt reads a `&` in an action's text as a mnemonic marker.
    void update() {
        UndoManager* manager = followed_;
        undo_->setText(PlainText::escapingMnemonics(manager ? manager->undoMenuItemTitle()
                                                            : localized("Undo")));
        redo_->setText(PlainText::escapingMnemonics(manager ? manager->redoMenuItemTitle()
                                                            : localized("Redo")));
        undo_->setEnabled(manager && manager->canUndo());
        redo_->setEnabled(manager && manager->canRedo());
    }

    QPointer<QWidget> window_;
    QAction* undo_;
    QAction* redo_;
    // Turns null by itself once the manager is deleted, which update() takes as having none.
    QPointer<UndoManager> followed_;
    QMetaObject::Connection changed_;
};

// The text commands go to the widget that has the window's keyboard focus.
void sendToFocus(QWidget* window, const char* slot) {
    if (!window) return;
    // focusWidget() gives the child that last took the focus in this window, even while the window
    // is inactive. The slot is called by name, so different widget classes can answer; for one
    // without such a slot invokeMethod() returns false and nothing changes.
    if (QWidget* focus = window->focusWidget()) QMetaObject::invokeMethod(focus, slot);
}

// Any other focused widget, or none, does nothing, as qobject_cast of null is null. In a text
// field del() removes the selected text, or the character to the right of the cursor when nothing
// is selected.
void deleteInFocus(QWidget* window) {
    if (!window) return;
    QWidget* focus = window->focusWidget();
    if (auto* list = qobject_cast<ProfileList*>(focus)) {
        list->deleteSelection();
    } else if (auto* field = qobject_cast<QLineEdit*>(focus)) {
        field->del();
    }
}

// An empty `run` is allowed and is tested at the click, since calling an empty std::function
// throws. Undo and Redo pass one and get their behaviour from UndoItems. The action is also the
// connection's context, so the stored function goes when the action does.
QAction* addItem(QMenu* menu, const QString& title, std::function<void()> run,
                 const QList<QKeySequence>& shortcuts = {}) {
    QAction* action = menu->addAction(PlainText::escapingMnemonics(title));
    action->setShortcuts(shortcuts);
    QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] {
        if (run) run();
    });
    return action;
}

// The items enabled by the model's selection, busy state and backups.
struct FollowingItems {
    // addFileMenu() fills in this one and addProfileMenu() the other five; a null left here would
    // be dereferenced in follow().
    QAction* exportProfile = nullptr;
    QAction* switchProfile = nullptr;
    QAction* updateProfile = nullptr;
    QAction* duplicate = nullptr;
    QAction* deleteProfile = nullptr;
    QAction* restoreOriginal = nullptr;
};

// Items that need the selection read it when chosen; a selection gone meanwhile does nothing.
std::function<void()> withSelection(AppModel* model, std::function<void(const Uuid&)> run) {
    // The selection is copied into a local that lives until `run` returns, so the id stays valid
    // even if the command, such as a deletion, changes the model's selection.
    return [model, run = std::move(run)] {
        if (const std::optional<Uuid> selection = model->selection()) run(*selection);
    };
}

void addApplicationMenu(QMenuBar* bar, const AppCommands::Actions& actions) {
    QMenu* application = bar->addMenu(localized("Quorvel"));
    application->setObjectName(QStringLiteral("applicationMenu"));
    addItem(application, localized("About Quorvel"), actions.showAbout);
    addItem(application, MoreAppsListView::menuTitle(), actions.showMoreApps);
    application->addSeparator();
    addItem(application, localized("Check for Updates…"), actions.checkForUpdates);
    application->addSeparator();
    // The wrapper that binds the window id is itself never empty, so addItem()'s test can't notice
    // a missing openWindow; hence the test inside.
    addItem(application, localized("Settings…"),
            [open = actions.openWindow] {
                if (open) open(QStringLiteral("settings"));
            },
            {QKeySequence(Qt::CTRL | Qt::Key_Comma)});
    application->addSeparator();
    addItem(application, localized("Quit Quorvel"), actions.quit,
            {QKeySequence(Qt::CTRL | Qt::Key_Q)});
}

// The File menu and the separator after which the standard items go.
struct FileMenu {
    QMenu* menu;
    QAction* saveGroup;
};

FileMenu addFileMenu(QMenuBar* bar, AppModel* model, FollowingItems& following) {
    QMenu* file = bar->addMenu(localized("File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    // Qt maps Qt::CTRL to the Command key on macOS, so this is ⌘N there.
    addItem(file, localized("Save Current Dock as Profile"), [model] { model->saveCurrentDock(); },
            {QKeySequence(Qt::CTRL | Qt::Key_N)});
    addItem(file, localized("Import Profiles…"), [model] { model->importProfiles(); },
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)});
    QAction* saveGroup = file->addSeparator();
    following.exportProfile =
        addItem(file, localized("Export Profile…"),
                withSelection(model, [model](const Uuid& id) { model->exportProfiles({id}); }),
                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    return {file, saveGroup};
}

// The Edit menu acts on `window`'s undo manager and focused widget.
void addEditMenu(QMenuBar* bar, QWidget* window) {
    QMenu* edit = bar->addMenu(localized("Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    // The items' functions may run after the window is gone; the QPointer then gives null, which
    // sendToFocus() and deleteInFocus() test for.
    QPointer<QWidget> target = window;
    QAction* undo = addItem(edit, localized("Undo"), {}, {QKeySequence::Undo});
    QAction* redo =
        addItem(edit, localized("Redo"), {}, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    new UndoItems(window, undo, redo);
    edit->addSeparator();
    addItem(edit, localized("Cut"), [target] { sendToFocus(target, "cut"); }, {QKeySequence::Cut});
    addItem(edit, localized("Copy"), [target] { sendToFocus(target, "copy"); },
            {QKeySequence::Copy});
    addItem(edit, localized("Paste"), [target] { sendToFocus(target, "paste"); },
            {QKeySequence::Paste});
    addItem(edit, localized("Delete"), [target] { deleteInFocus(target); });
    addItem(edit, localized("Select All"), [target] { sendToFocus(target, "selectAll"); },
            {QKeySequence::SelectAll});
}

void addProfileMenu(QMenuBar* bar, AppModel* model, FollowingItems& following) {
    QMenu* profile = bar->addMenu(localized("Profile"));
    profile->setObjectName(QStringLiteral("profileMenu"));
    // Qt tells the main Return key from the keypad's Enter, so both are listed.
    following.switchProfile =
        addItem(profile, localized("Switch to This Profile"),
                withSelection(model, [model](const Uuid& id) { model->switchTo(id); }),
                {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    following.updateProfile =
        addItem(profile, localized("Update from Current Dock"),
                withSelection(model, [model](const Uuid& id) { model->updateFromCurrentDock(id); }),
                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U)});
    profile->addSeparator();
    following.duplicate =
        addItem(profile, localized("Duplicate"),
                withSelection(model, [model](const Uuid& id) { model->duplicate(id); }),
                {QKeySequence(Qt::CTRL | Qt::Key_D)});
    following.deleteProfile =
        addItem(profile, localized("Delete Profile"),
                withSelection(model, [model](const Uuid& id) { model->deleteProfiles({id}); }));
    profile->addSeparator();
    following.restoreOriginal = addItem(profile, localized("Restore Original Dock…"),
                                        [model] { model->restoreOriginalDock(); });
}

// Keeps the items' states with the model's for as long as the bar lives.
void follow(QMenuBar* bar, AppModel* model, const FollowingItems& following) {
    // Captured by value, because the struct is a local of createMenuBar() and is gone when the
    // signals arrive; the actions it points to live on in the bar's menus. With a profile
    // selected, the model busy and no original backup, Switch and Restore Original are disabled
    // and the other four enabled.
    auto applyStates = [model, following] {
        const CommandStates states = CommandStates::of(*model);
        following.exportProfile->setEnabled(states.exportProfile);
        following.switchProfile->setEnabled(states.switchProfile);
        following.updateProfile->setEnabled(states.updateProfile);
        following.duplicate->setEnabled(states.duplicate);
        following.deleteProfile->setEnabled(states.deleteProfile);
        following.restoreOriginal->setEnabled(states.restoreOriginal);
    };
    // The braced list compiles only while the three signals share one type; a signal with other
    // parameters has to be connected separately. `bar` is the context, so the connections end when
    // it is destroyed.
    for (auto signal :
         {&AppModel::selectionChanged, &AppModel::busyChanged, &AppModel::backupsChanged}) {
        QObject::connect(model, signal, bar, applyStates);
    }
    applyStates();
}

}  // namespace

// Member order matters: `actions_` is declared before `baseline_`, so it is ready when the help
// function copies openWindow from it. The `actions` argument has been moved from by then and must
// not be read.
AppCommands::AppCommands(AppModel& model, Actions actions, QObject* parent)
    : QObject(parent),
      model_(model),
      actions_(std::move(actions)),
      baseline_(
          CloseWindowAction::performClose(),
          MenuHelp::withAction(QStringLiteral("Quorvel"), QKeySequence(Qt::CTRL | Qt::Key_Question),
                               [open = actions_.openWindow] {
                                   if (open) open(QStringLiteral("help"));
                               })) {}

// Calling this again for a window replaces its bar, as QMainWindow disposes of the one it had.
QMenuBar* AppCommands::install(QMainWindow& window) {
    QMenuBar* bar = createMenuBar(&window);
    window.setMenuBar(bar);
    return bar;
}

// Menus appear in the order they are added. The baseline needs the File menu, its separator and
// the Help menu to exist, and follow() comes last because it uses the actions the earlier helpers
// filled in.
QMenuBar* AppCommands::createMenuBar(QWidget* window) {
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("appMenuBar"));
    AppModel* model = &model_;
    FollowingItems following;
    addApplicationMenu(bar, actions_);
    const FileMenu file = addFileMenu(bar, model, following);
    addEditMenu(bar, window);
    addProfileMenu(bar, model, following);
    QMenu* help = bar->addMenu(localized("Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    baseline_.addTo(file.menu, file.saveGroup, help);
    follow(bar, model, following);
    return bar;
}

}  // namespace quorvel
