#include "TimeAxisUndoStack.h"

#include "VRXtimeAxisView.h"

#include <QPointer>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include <vector>

struct TimeAxisUndoStackState {
    QPointer<QUndoStack> stack;
    TimeAxisUndoStack::Runner runner;
    // Where registrations go while a command runs; none outside a run.
    std::vector<TimeAxisUndoRegistration> *capture = nullptr;
    bool registrarGone = false;
};

namespace {

using Registrations = std::vector<TimeAxisUndoRegistration>;

// One step of the timeline's history: the registrations that undo it and,
// once it was undone, those that redo it.
class TimeAxisUndoCommand : public QUndoCommand {
public:
    TimeAxisUndoCommand(std::shared_ptr<TimeAxisUndoStackState> state, TimeAxisUndoRegistration registration)
        : state_(std::move(state)), row_(registration.row), beforeEdit_(registration.object.transitions)
    {
        undoSteps_.push_back(std::move(registration));
    }

    void undo() override { run(undoSteps_, redoSteps_, beforeEdit_, afterEdit_); }

    void redo() override
    {
        // The push: the edit has already happened.
        if (!pushed_) {
            pushed_ = true;
            return;
        }
        run(redoSteps_, undoSteps_, afterEdit_, beforeEdit_);
    }

private:
    using Transitions = std::shared_ptr<const TimeAxisTransitions>;

    // Runs `steps` (last first), then gives the main row `restore`; what the
    // steps register becomes `inverse`, the transitions found before they
    // ran become `found` (what the opposite run restores).
    void run(Registrations &steps, Registrations &inverse, const Transitions &restore, Transitions &found)
    {
        const bool rowsRun = !state_->runner && row_;
        found = rowsRun ? row_->mainRowTransitions() : nullptr;
        Registrations running;
        running.swap(steps);
        Registrations captured;
        Registrations *outer = state_->capture;
        state_->capture = &captured;
        for (auto it = running.rbegin(); it != running.rend() && !state_->registrarGone; ++it) {
            if (state_->runner)
                state_->runner(*it);
            else if (it->row)
                it->row->runUndoOperation(it->operation, it->object);
        }
        bool restored = false;
        if (rowsRun && row_ && restore && !state_->registrarGone)
            restored = row_->restoreMainRowTransitions(*restore);
        state_->capture = outer;
        inverse = std::move(captured);
        setObsolete(inverse.empty() && !restored);
        // `running` goes here: a view only it held, out of every row, is let go.
    }

    std::shared_ptr<TimeAxisUndoStackState> state_;
    QPointer<VRXtimeAxisView> row_;
    Registrations undoSteps_, redoSteps_;
    // The main row's transitions before the edit, and after it (as the undo
    // found them).
    Transitions beforeEdit_, afterEdit_;
    bool pushed_ = false;
};

}  // namespace

TimeAxisUndoStack::TimeAxisUndoStack(QUndoStack *stack, Runner runner)
    : state_(std::make_shared<TimeAxisUndoStackState>())
{
    state_->stack = stack;
    state_->runner = std::move(runner);
}

TimeAxisUndoStack::~TimeAxisUndoStack()
{
    // Commands left on the stack keep the state and from now on run nothing:
    // their rows register elsewhere or are gone.
    state_->registrarGone = true;
    state_->runner = nullptr;
}

void TimeAxisUndoStack::registerUndo(VRXtimeAxisView *row, TimeAxisUndoOperation operation,
                                     TimeAxisUndoObject object)
{
    TimeAxisUndoRegistration registration{row, operation, std::move(object)};
    if (state_->capture) {
        state_->capture->push_back(std::move(registration));
        return;
    }
    if (state_->stack)
        state_->stack->push(new TimeAxisUndoCommand(state_, std::move(registration)));
}

void TimeAxisUndoStack::removeAllActions()
{
    QUndoStack *stack = state_->stack;
    if (!stack)
        return;
    if (state_->capture) {
        // The running command is one of those the stack would delete.
        QTimer::singleShot(0, stack, &QUndoStack::clear);
        return;
    }
    stack->clear();
}

QUndoStack *TimeAxisUndoStack::undoStack() const
{
    return state_->stack;
}

bool TimeAxisUndoStack::isRunning() const
{
    return state_->capture != nullptr;
}
