#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace quorvel {

// An undo stack that behaves like the platform's: an inverse registered while undoing becomes the
// redo, one registered while redoing becomes the next undo, and one registered outside both starts
// a new undo step and forgets the redo stack. Each step carries an action name for its menu titles.
class UndoManager : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    explicit UndoManager(QObject* parent = nullptr);

    // Adds an inverse to the step being recorded: the open group, the step an undo or redo is
    // building, or else a new undo step.
    void registerUndo(Handler handler);
    // Names the step being recorded (the last one registered when none is open).
    void setActionName(const QString& name);

    // Registrations between these two form one step; they nest.
    void beginUndoGrouping();
    void endUndoGrouping();

    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    // Runs the last step's inverses, newest first; what they register becomes one redo step.
    void undo();
    void redo();
    void removeAllActions();

    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo <name>", or "Undo" alone for a step without a name; likewise "Redo".
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

signals:
    // After every registration, naming, undo, redo and clearing.
    void changed();

private:
    struct Step {
        std::vector<Handler> handlers;
        QString actionName;
    };

    Step* recordingStep();
    void run(std::vector<Step>& from, std::vector<Step>& to, bool& flag);

    std::vector<Step> undoStack_;
    std::vector<Step> redoStack_;
    // The step that the running undo or redo is filling, on its way to the other stack.
    Step* inverseStep_ = nullptr;
    int groupDepth_ = 0;
    bool groupStarted_ = false;  // the open group has pushed its step already
    bool undoing_ = false;
    bool redoing_ = false;
};

}  // namespace quorvel
