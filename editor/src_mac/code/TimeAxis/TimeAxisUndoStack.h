#pragma once
// The editor's undo registrar: the timeline's registrations as commands of
// the main window's QUndoStack (the shell owns the stack, the timeline
// container makes this registrar over it).
//
// A registration made by an edit becomes one command; pushing it runs
// nothing (the edit has happened). Its undo() runs the registered operation,
// and whatever that operation registers while it runs becomes the command's
// next redo(), and the other way round: several such registrations make that
// step together and run last first. Each run then gives the main row's
// transitions back as they were before the edit (undo) or before the undo
// (redo), so a step restores exactly the state it started from. A command
// whose run registers nothing and restores nothing (there was nothing to
// restore) is made obsolete, and the stack drops it.
// The commands hold the registrations' objects: an item view taken out of
// its row lives in them and goes with the last command holding it.
// Main thread.
#include "TimeAxisUndo.h"

#include <functional>
#include <memory>

struct TimeAxisUndoStackState;

class TimeAxisUndoStack : public TimeAxisUndoRegistrar {
public:
    // Runs one registration; the default has its row run the operation
    // (VRXtimeAxisView::runUndoOperation). Tests hand their own.
    using Runner = std::function<void(const TimeAxisUndoRegistration &)>;

    // `stack` is not owned; registrations made without one are dropped.
    explicit TimeAxisUndoStack(QUndoStack *stack, Runner runner = nullptr);
    ~TimeAxisUndoStack() override;
    TimeAxisUndoStack(const TimeAxisUndoStack &) = delete;
    TimeAxisUndoStack &operator=(const TimeAxisUndoStack &) = delete;

    void registerUndo(VRXtimeAxisView *row, TimeAxisUndoOperation operation, TimeAxisUndoObject object) override;
    // Clears the stack; asked while a command runs (a report handler clears
    // the history), the stack is cleared once control is back in the event loop.
    void removeAllActions() override;
    QUndoStack *undoStack() const override;
    // True while a command's undo or redo runs its registrations.
    bool isRunning() const;

private:
    // Shared with the commands, which may outlive this registrar on the stack.
    std::shared_ptr<TimeAxisUndoStackState> state_;
};
