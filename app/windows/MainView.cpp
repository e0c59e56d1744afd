/*
 * Lays out a toolbar above a splitter with the profile list on one side and a stack of detail
 * pages on the other. User actions call the model; its signals come back through refresh_ to
 * refresh(), which chooses the page from the model's present state. Three pages are permanent,
 * while the pane for a selected profile is made when needed and retired by showDetail(). Showing
 * the view also supplies an undo manager and has the model look at the system again.
 */
#include "app/windows/MainView.h"

#include <QAction>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/model/AppModel.h"
#include "app/model/CoalescedRefresh.h"
#include "app/model/ModelText.h"
#include "app/model/UndoManager.h"
#include "app/windows/EmptyStateView.h"
#include "app/windows/ProblemAlert.h"
#include "app/windows/ProfileDetailView.h"
#include "app/windows/ProfileList.h"
#include "menus/WindowUndoManager.h"
#include "menus/WindowUndoManagerReader.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

using ModelText::localized;

namespace {

constexpr int sidebarMinimum = 220;
constexpr int sidebarIdeal = 250;
constexpr int sidebarMaximum = 360;

}  // namespace

MainView::MainView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), refresh_(new CoalescedRefresh(this, [this] { refresh(); })) {
    setObjectName(QStringLiteral("mainView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buildToolBar();
    layout->addWidget(toolBar_);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    // Neither column can be dragged shut.
    splitter_->setChildrenCollapsible(false);
    list_ = new ProfileList(model_, splitter_);
    list_->setMinimumWidth(sidebarMinimum);
    list_->setMaximumWidth(sidebarMaximum);
    splitter_->addWidget(list_);

    detailColumn_ = new QStackedWidget(splitter_);
    detailColumn_->setObjectName(QStringLiteral("detailColumn"));
    noProfiles_ = new EmptyStateView(
        QStringLiteral("dock.rectangle"), localized("No Profiles Yet"),
        localized(
            "Set up your Dock the way you like it for work, school or watching shows, then save "
            "it as a profile. Switch between profiles from the menu bar."),
        EmptyStateView::Action{localized("Save Current Dock"),
                               [this] { model_.saveCurrentDock(); }},
        detailColumn_);
    noProfiles_->setObjectName(QStringLiteral("noProfiles"));
    detailColumn_->addWidget(noProfiles_);
    // While another program is still writing the library, nothing is shown as the user's list.
    waiting_ = new EmptyStateView(
        QStringLiteral("dock.rectangle"), localized("Waiting for Your Profiles"),
        localized("Another program is writing your profiles file. Quorvel shows your profiles as "
                  "soon as it’s done."),
        std::nullopt, detailColumn_);
    waiting_->setObjectName(QStringLiteral("waitingForProfiles"));
    detailColumn_->addWidget(waiting_);
    nothingSelected_ =
        new EmptyStateView(QStringLiteral("sidebar.left"), localized("Nothing Selected"),
                           localized("Choose a profile in the list."), std::nullopt, detailColumn_);
    nothingSelected_->setObjectName(QStringLiteral("nothingSelected"));
    detailColumn_->addWidget(nothingSelected_);
    splitter_->addWidget(detailColumn_);
    // Extra width goes to the detail column, so the list keeps its width when the window grows.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // These act as relative weights when the splitter's real width differs from their sum; the
    // list's minimum and maximum still hold.
    splitter_->setSizes({sidebarIdeal, 1000});
    layout->addWidget(splitter_, 1);

    alert_ = new ProblemAlert(model_, this);

    // Every undoable profile edit registers on the manager this window offers, whichever it is.
    windowUndoManager<UndoManager>(
        this, [model = &model_](UndoManager* manager) { model->setUndoManager(manager); });

    // The four signals share one slot, so refresh() cannot tell which of them arrived and has to
    // read what it needs from the model.
    for (auto signal : {&AppModel::libraryChanged, &AppModel::selectionChanged,
                        &AppModel::problemChanged, &AppModel::busyChanged}) {
        connect(&model_, signal, refresh_, &CoalescedRefresh::request);
    }
    // Comes last because refresh() uses exportAll_, the three permanent pages and alert_, which
    // must exist by then.
    refresh();
}

// Must run before the constructor's first refresh(), which sets the state of exportAll_. That
// action is kept as a member for this reason; the other two stay enabled.
void MainView::buildToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("profilesToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    QAction* save = toolBar_->addAction(SymbolIcons::icon(QStringLiteral("plus")),
                                        localized("Save Current Dock"), this,
                                        [this] { model_.saveCurrentDock(); });
    save->setToolTip(localized("Save the Dock as it is now as a new profile (⌘N)"));
    toolBar_->addSeparator();
    QAction* import =
        toolBar_->addAction(SymbolIcons::icon(QStringLiteral("square.and.arrow.down")),
                            localized("Import"), this, [this] { model_.importProfiles(); });
    import->setToolTip(localized("Import profiles from a .quorvel.json file"));
    exportAll_ = toolBar_->addAction(SymbolIcons::icon(QStringLiteral("square.and.arrow.up")),
                                     localized("Export All"), this, [this] { model_.exportAll(); });
    exportAll_->setToolTip(localized("Save every profile in one file"));
}

QWidget* MainView::detailContent() const {
    return detailColumn_->currentWidget();
}

// Makes `content` the visible page. A profile pane that was showing is retired first, whether a
// permanent page or another pane takes its place.
void MainView::showDetail(QWidget* content) {
    if (detail_ && detail_ != content) {
        // The old pane saves what is being typed in its name field before it goes.
        ProfileDetailView* old = detail_;
        // Cleared before commitName(), which can change the model: a refresh set off from there
        // must not take the leaving pane for the current one.
        detail_ = nullptr;
        old->commitName();
        detailColumn_->removeWidget(old);
        old->hide();
        // Taking a page out of the stack does not delete it. Deletion waits for the event loop,
        // since this call may have started in one of the pane's own events.
        old->deleteLater();
    }
    // The permanent pages are in the stack already; a new pane is added on its first showing.
    if (detailColumn_->indexOf(content) < 0) detailColumn_->addWidget(content);
    detailColumn_->setCurrentWidget(content);
}

// Brings the view in line with the model and can be called at any time after construction. A
// selection decides first; without one, an empty library shows the waiting or the welcome page,
// and a filled one asks for a choice.
void MainView::refresh() {
    exportAll_->setEnabled(!model_.library().isEmpty());

    if (const std::optional<Profile> selected = model_.selectedProfile()) {
        // A pane is made for one profile: another selection gets a fresh pane, with a fresh
        // name field.
        if (!detail_ || detail_->profileId() != selected->id) {
            auto* pane = new ProfileDetailView(model_, selected->id, detailColumn_);
            showDetail(pane);
            // Recorded after showDetail(), which retires whatever detail_ points to. Going from
            // profile A to B, it still finds A there and removes it; set earlier, detail_ would
            // equal the new pane and A would stay in the stack.
            detail_ = pane;
        }
    } else if (model_.library().isEmpty()) {
        showDetail(model_.loading() ? waiting_ : noProfiles_);
    } else {
        showDetail(nothingSelected_);
    }
    alert_->sync();
}

void MainView::provideUndoManager() {
    // The window offers an undo manager of the application's kind; one made here lives as
    // long as the window.
    if (WindowUndoManager::of(this)) return;
    // Owned by the top-level window, which is why this is done on showing: in the constructor the
    // view may not be in its window yet.
    WindowUndoManager::set(this, new UndoManager(window()));
}

void MainView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored, and need no new setup.
    if (event->spontaneous()) return;
    provideUndoManager();
    model_.refreshFromSystem();
    // Called directly so that the page is current when this event ends, whether or not the model
    // signalled a change.
    refresh();
}

}  // namespace quorvel
