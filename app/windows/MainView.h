#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QSplitter;
class QStackedWidget;
class QToolBar;

namespace quorvel {

class AppModel;
class CoalescedRefresh;
class EmptyStateView;
class ProblemAlert;
class ProfileDetailView;
class ProfileList;
class UndoManager;

// The profiles window's content: the sidebar of profiles beside the selected profile's detail
// pane (or an empty state), a tool bar that saves the Dock and imports and exports profiles, and
// the alert for the model's problem. It reads the live Dock and the backups again each time it
// comes on screen, and hands its window's undo manager to the model, so that every undoable
// profile edit lands in this window's Edit menu.
class MainView : public QWidget {
    Q_OBJECT

public:
    explicit MainView(AppModel& model, QWidget* parent = nullptr);

    // Brings the detail column, the tool bar and the alert up to date with the model now.
    void refresh();

    ProfileList* list() const { return list_; }
    QToolBar* toolBar() const { return toolBar_; }
    // The pane of the selected profile; none while no profile is selected.
    ProfileDetailView* detail() const { return detail_; }
    // What the detail column shows now.
    QWidget* detailContent() const;
    ProblemAlert* alert() const { return alert_; }
    QSplitter* splitter() const { return splitter_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar();
    void showDetail(QWidget* content);
    void provideUndoManager();

    AppModel& model_;
    CoalescedRefresh* refresh_;
    QToolBar* toolBar_ = nullptr;
    QAction* exportAll_ = nullptr;
    QSplitter* splitter_ = nullptr;
    ProfileList* list_ = nullptr;
    QStackedWidget* detailColumn_ = nullptr;
    ProfileDetailView* detail_ = nullptr;
    EmptyStateView* noProfiles_ = nullptr;
    EmptyStateView* waiting_ = nullptr;
    EmptyStateView* nothingSelected_ = nullptr;
    ProblemAlert* alert_ = nullptr;
};

}  // namespace quorvel
