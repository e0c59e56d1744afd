/*
 * Checks that a view is told which undo manager its window has. The fixture puts a view into a
 * hidden window and attaches a reader to it; the cases then set managers, show, hide or reparent,
 * and compare the recorded reports. A report comes when the view appears and when the manager
 * changes while it is on screen, with null standing for no usable manager.
 */
#include <gtest/gtest.h>

#include <QUndoStack>
#include <QWidget>

#include "TestApplication.h"
#include "menus/WindowUndoManager.h"
#include "menus/WindowUndoManagerReader.h"

namespace quorvel {
namespace {

// A window with a view inside; every report of the view's reader is recorded.
class WindowUndoManagerTest : public test::WithApplication, public ::testing::Test {
protected:
    void SetUp() override {
        view = new QWidget(&window);
        windowUndoManager<QUndoStack>(view, [this](QUndoStack* manager) { reports << manager; });
    }

    QWidget window;
    QWidget* view = nullptr;
    // Declared before the stacks, so it is still alive if their destruction causes a last report.
    QList<QUndoStack*> reports;
    QUndoStack first;
    QUndoStack second;
};

TEST_F(WindowUndoManagerTest, ReportsTheWindowsManagerWhenShown) {
    WindowUndoManager::set(&window, &first);
    EXPECT_TRUE(reports.isEmpty());
    window.show();
    EXPECT_EQ(reports, QList<QUndoStack*>{&first});
    EXPECT_EQ(WindowUndoManager::of(view), &first);
}

TEST_F(WindowUndoManagerTest, ShownBeforeItHasAManager) {
    window.show();
    // Set through the child, yet kept for the window around it. The null report before it came
    // from showing the window without a manager.
    WindowUndoManager::set(view, &first);
    EXPECT_EQ(reports, (QList<QUndoStack*>{nullptr, &first}));
}

TEST_F(WindowUndoManagerTest, ReportsChangesOnlyWhileOnScreen) {
    WindowUndoManager::set(&window, &first);
    window.show();
    // Setting the same manager again is no change, so the count stays at 1.
    WindowUndoManager::set(&window, &first);
    EXPECT_EQ(reports.size(), 1);
    WindowUndoManager::set(&window, &second);
    WindowUndoManager::set(&window, nullptr);
    EXPECT_EQ(reports, (QList<QUndoStack*>{&first, &second, nullptr}));

    window.hide();
    WindowUndoManager::set(&window, &first);
    EXPECT_EQ(reports.size(), 3);
    // Coming back on screen is a new appearance.
    window.show();
    EXPECT_EQ(reports.last(), &first);
    EXPECT_EQ(reports.size(), 4);
}

TEST_F(WindowUndoManagerTest, DestroyedManagerIsReportedAsNone) {
    auto* manager = new QUndoStack;
    WindowUndoManager::set(&window, manager);
    window.show();
    delete manager;
    EXPECT_EQ(WindowUndoManager::of(&window), nullptr);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.last(), nullptr);
}

TEST_F(WindowUndoManagerTest, ManagerOfAnotherTypeIsNone) {
    QObject notAStack;
    WindowUndoManager::set(&window, &notAStack);
    window.show();
    EXPECT_EQ(reports, QList<QUndoStack*>{nullptr});
}

TEST_F(WindowUndoManagerTest, FollowsTheViewIntoAnotherWindow) {
    QWidget other;
    WindowUndoManager::set(&window, &first);
    WindowUndoManager::set(&other, &second);
    window.show();
    // Changing the parent hides a widget, so the view needs its own show() even after its new
    // window is shown.
    view->setParent(&other);
    other.show();
    view->show();
    EXPECT_EQ(reports.last(), &second);
    const qsizetype count = reports.size();
    // The old window's changes no longer concern the view.
    WindowUndoManager::set(&window, nullptr);
    EXPECT_EQ(reports.size(), count);
}

}  // namespace
}  // namespace quorvel
