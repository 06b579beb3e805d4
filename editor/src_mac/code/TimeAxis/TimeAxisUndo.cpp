#include "TimeAxisUndo.h"

#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"

const char *undoOperationName(TimeAxisUndoOperation operation)
{
    switch (operation) {
    case TimeAxisUndoOperation::removeView: return "removeView:";
    case TimeAxisUndoOperation::undoAddImageView: return "undoAddImageView:";
    case TimeAxisUndoOperation::undoTimeImageView: return "undoTimeImageView:";
    case TimeAxisUndoOperation::undoTrimAxisView: return "undoTrimAxisView:";
    case TimeAxisUndoOperation::redoTrimAxisView: return "redoTrimAxisView:";
    case TimeAxisUndoOperation::deleteTranOfView: return "deleteTranOfView:";
    case TimeAxisUndoOperation::undoAddTranOfView: return "undoAddTranOfView:";
    }
    return "";
}

TimeAxisViewHold::TimeAxisViewHold(VRXtimeImageView *view) : view_(view) {}

TimeAxisViewHold::~TimeAxisViewHold()
{
    // Deferred: the last registration may go while the view is still at work
    // further up the stack (a delegate clearing the history inside a report).
    if (view_ && !view_->parent())
        view_->deleteLater();
}

VRXtimeImageView *TimeAxisViewHold::view() const
{
    return view_.data();
}

void TimeAxisUndoRecorder::registerUndo(VRXtimeAxisView *row, TimeAxisUndoOperation operation,
                                        TimeAxisUndoObject object)
{
    entries_.push_back(Entry{row, operation, std::move(object)});
}

void TimeAxisUndoRecorder::removeAllActions()
{
    // Swapped out first: deleting a held view may not reach back into the list.
    std::vector<Entry> gone;
    gone.swap(entries_);
}
