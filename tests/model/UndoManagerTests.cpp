/*
 * Tests UndoManager through handlers that register their own inverse. Running such a handler
 * during undo puts the inverse on the redo side, and redo puts it back, so the steps and their
 * names travel both ways. Further tests cover grouping, the loss of redo steps after a new change,
 * and the changed signal.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/model/UndoManager.h"
#include "tests/model/ModelTestSupport.h"

namespace quorvel::test {
namespace {

// A value whose every change registers its inverse, as the model's edits do.
struct Counter {
    UndoManager& undo;
    int value = 0;
    void set(int next, const QString& name) {
        const int previous = value;
        value = next;
        // Going from 1 to 2 registers a handler that holds 1; running it sets 1 and registers one
        // that holds 2. It also holds this, so the Counter must stay in place while its steps can
        // run.
        undo.registerUndo([this, previous, name] { set(previous, name); });
        undo.setActionName(name);
    }
};

TEST(UndoManagerTest, InversesTravelBetweenUndoAndRedo) {
    ensureTestEnvironment();
    UndoManager undo;
    Counter counter{undo};
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(str(undo.undoMenuItemTitle()), "Undo");

    // Without a group around them, the two calls become two steps, undone one at a time.
    counter.set(1, QStringLiteral("Rename"));
    counter.set(2, QStringLiteral("Duplicate"));
    EXPECT_EQ(str(undo.undoMenuItemTitle()), "Undo Duplicate");

    undo.undo();
    EXPECT_EQ(counter.value, 1);
    EXPECT_TRUE(undo.canRedo());
    EXPECT_EQ(str(undo.redoMenuItemTitle()), "Redo Duplicate");
    EXPECT_EQ(str(undo.undoMenuItemTitle()), "Undo Rename");

    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(undo.canUndo());

    undo.redo();
    undo.redo();
    EXPECT_EQ(counter.value, 2);
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(str(undo.undoMenuItemTitle()), "Undo Duplicate");

    // Back and forth any number of times.
    for (int i = 0; i < 3; ++i) {
        undo.undo();
        EXPECT_EQ(counter.value, 1);
        undo.redo();
        EXPECT_EQ(counter.value, 2);
    }
}

TEST(UndoManagerTest, NewChangeForgetsTheRedoSteps) {
    ensureTestEnvironment();
    UndoManager undo;
    Counter counter{undo};
    counter.set(1, QStringLiteral("A"));
    undo.undo();
    ASSERT_TRUE(undo.canRedo());
    // The undo above left "A" to redo from value 0. A fresh change to 5 makes that step
    // meaningless, so it must go.
    counter.set(5, QStringLiteral("B"));
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(str(undo.undoActionName()), "B");
}

TEST(UndoManagerTest, GroupUndoesNewestFirstAsOneStep) {
    ensureTestEnvironment();
    UndoManager undo;
    std::vector<int> order;
    undo.beginUndoGrouping();
    undo.registerUndo([&] { order.push_back(1); });
    undo.registerUndo([&] { order.push_back(2); });
    undo.setActionName(QStringLiteral("Both"));
    undo.endUndoGrouping();
    EXPECT_EQ(str(undo.undoMenuItemTitle()), "Undo Both");
    undo.undo();
    // Reverse order matters because a later edit may build on an earlier one.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());  // the handlers registered no inverse
}

TEST(UndoManagerTest, ChangedSignalFollowsEveryStackChange) {
    ensureTestEnvironment();
    UndoManager undo;
    Counter counter{undo};
    QSignalSpy spy(&undo, &UndoManager::changed);
    counter.set(1, QStringLiteral("A"));  // registration and naming
    EXPECT_EQ(spy.count(), 2);
    spy.clear();
    undo.undo();
    // The undo handler registers and names its inverse too, so the exact number of signals is left
    // open.
    EXPECT_GE(spy.count(), 1);
    spy.clear();
    // The undo has left a redo step, so there is something to remove here.
    undo.removeAllActions();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

}  // namespace
}  // namespace quorvel::test
