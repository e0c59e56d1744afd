/*
 * Keeps two stacks of steps, each step a list of handlers with a name. Undo and redo share `run`,
 * which takes the top step off one stack and calls its handlers; the inverses they register
 * meanwhile are routed by `recordingStep` into a new step for the other stack. Outside a run, a
 * registration joins the open group's step or starts a new one.
 */
#include "app/model/UndoManager.h"

#include <QCoreApplication>

namespace quorvel {

UndoManager::UndoManager(QObject* parent) : QObject(parent) {}

// A running undo or redo takes precedence over an open group. Null means that the next
// registration starts a step; the pointer holds only until the undo stack changes.
UndoManager::Step* UndoManager::recordingStep() {
    if (inverseStep_) return inverseStep_;
    if (groupDepth_ > 0 && groupStarted_ && !undoStack_.empty()) return &undoStack_.back();
    return nullptr;
}

void UndoManager::registerUndo(Handler handler) {
    if (!handler) return;
    if (Step* step = recordingStep()) {
        step->handlers.push_back(std::move(handler));
    } else {
        // A fresh change makes the steps that were undone unreachable, as on the platform.
        redoStack_.clear();
        undoStack_.push_back(Step{{std::move(handler)}, {}});
        // A group pushes its step with its first registration, so an empty group leaves nothing to
        // undo.
        if (groupDepth_ > 0) groupStarted_ = true;
    }
    emit changed();
}

void UndoManager::setActionName(const QString& name) {
    Step* step = recordingStep();
    if (!step && !undoing_ && !redoing_ && !undoStack_.empty()) step = &undoStack_.back();
    if (!step || step->actionName == name) return;
    step->actionName = name;
    emit changed();
}

void UndoManager::beginUndoGrouping() {
    // Only the outermost begin resets this; nested groups add to the same step.
    if (groupDepth_++ == 0) groupStarted_ = false;
}

void UndoManager::endUndoGrouping() {
    if (groupDepth_ == 0) return;
    if (--groupDepth_ == 0) groupStarted_ = false;
}

void UndoManager::run(std::vector<Step>& from, std::vector<Step>& to, bool& flag) {
    if (from.empty() || undoing_ || redoing_) return;
    Step step = std::move(from.back());
    from.pop_back();
    // The inverse takes over the name, so a redo is titled like the undo it follows.
    Step inverse{{}, step.actionName};
    inverseStep_ = &inverse;
    flag = true;
    // Clears the state on every way out, since `inverseStep_` points at a local of this call.
    struct Reset {
        UndoManager* self;
        bool& flag;
        ~Reset() {
            flag = false;
            self->inverseStep_ = nullptr;
        }
    } reset{this, flag};
    // After registering A then B, undo runs B then A; their inverses are recorded in that order,
    // so redo runs A's first.
    for (auto it = step.handlers.rbegin(); it != step.handlers.rend(); ++it) (*it)();
    // If no handler registered an inverse, the step is gone and the other stack gains nothing.
    if (!inverse.handlers.empty()) to.push_back(std::move(inverse));
    emit changed();
}

void UndoManager::undo() {
    run(undoStack_, redoStack_, undoing_);
}

void UndoManager::redo() {
    run(redoStack_, undoStack_, redoing_);
}

void UndoManager::removeAllActions() {
    if (undoStack_.empty() && redoStack_.empty()) return;
    undoStack_.clear();
    redoStack_.clear();
    emit changed();
}

QString UndoManager::undoActionName() const {
    return undoStack_.empty() ? QString() : undoStack_.back().actionName;
}

QString UndoManager::redoActionName() const {
    return redoStack_.empty() ? QString() : redoStack_.back().actionName;
}

namespace {
QString menuTitle(const char* verb, const QString& name) {
    const QString word = QCoreApplication::translate("UndoManager", verb);
    return name.isEmpty() ? word : word + QLatin1Char(' ') + name;
}
}  // namespace

QString UndoManager::undoMenuItemTitle() const {
    return menuTitle("Undo", undoActionName());
}

QString UndoManager::redoMenuItemTitle() const {
    return menuTitle("Redo", redoActionName());
}

}  // namespace quorvel
