// A timeline row's undo operations. Each puts back what one registered edit
// changed and, while it does, registers the opposite operation (which the
// undo stack keeps as that step's redo); where there is nothing to restore,
// it registers nothing. Run by the undo stack through runUndoOperation.
#include "VRXtimeAxisView.h"

#include "TimeAxisUndoStack.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <algorithm>
#include "TimeAxisGeometry.h"

using timeaxis::kNoTransition;

namespace {
// A clip put back on the main row starts this far left of its old start, so
// that it orders before the clip that starts there now.
constexpr double kOrderAhead = 2;
}  // namespace

// The stack belongs to the registrar the container hands out, not to the row. The result is null
// for a row without a container and for a container without a registrar.
QUndoStack *VRXtimeAxisView::undoManager() const
{
    if (!parentView_)
        return nullptr;
    TimeAxisUndoRegistrar *registrar = container()->undoRegistrar();
    return registrar ? registrar->undoStack() : nullptr;
}

void VRXtimeAxisView::runUndoOperation(TimeAxisUndoOperation operation, const TimeAxisUndoObject &object)
{
    // An object registered for a single view has an empty newView, which becomes null here; only
    // the two trim operations read it. The record is likewise read only by undoTimeImageView and
    // undoAddTranOfView.
    VRXtimeImageView *view = object.view ? object.view->view() : nullptr;
    VRXtimeImageView *newView = object.newView ? object.newView->view() : nullptr;
    switch (operation) {
    case TimeAxisUndoOperation::removeView:
        removeView(view);
        break;
    case TimeAxisUndoOperation::undoAddImageView:
        undoAddImageView(view);
        break;
    case TimeAxisUndoOperation::undoTimeImageView:
        undoTimeImageView(view, object.record);
        break;
    case TimeAxisUndoOperation::undoTrimAxisView:
        undoTrimAxisView(view, newView);
        break;
    case TimeAxisUndoOperation::redoTrimAxisView:
        redoTrimAxisView(view, newView);
        break;
    case TimeAxisUndoOperation::deleteTranOfView:
        deleteTranOfView(view);
        break;
    case TimeAxisUndoOperation::undoAddTranOfView:
        undoAddTranOfView(view, object.record);
        break;
    }
}

// Takes a view that is in no row back into this one. Parent, row id, delegate, scale and enabled
// state are all set anew from the row, since they may have changed while the view was out. It only
// adds the view to the model: the caller still has to run model_.order and syncItems, and must
// give a frame in the row's present scale.
void VRXtimeAxisView::putBack(VRXtimeImageView *view, const QRectF &frame)
{
    view->setParent(this);
    view->setParentView(this);
    view->setViewID(model_.viewID);
    view->setDelegate(timeDelegte_);
    view->timeRat = model_.timeRat;
    view->axisDragMoved = false;
    view->isEnable = isEnable_;
    view->setMouseMoveOver(false);
    view->setFrame(frame);
    model_.addToStack(view);
    view->raise();
    view->show();
    view->resetItemViewPoin();
}

// Brings a removed item back at the times its record kept, turned into a frame at the present
// scale. Its opposite is removeView, registered only once the item is in the row and has survived
// being selected.
void VRXtimeAxisView::undoAddImageView(VRXtimeImageView *view)
{
    // Only a view that is in no row can come back.
    if (!view || holds(view) || view->parent())
        return;
    const std::shared_ptr<VRXtimeAxisDataInfo> record = view->getViewDataInfo();
    if (!record)
        return;
    QPointer<VRXtimeImageView> v(view);
    const QRectF marker = model_.frameForTimes(record->currStartTime, record->currTimeLen);
    // With an old start at x 100 the clip goes in at 98 and so sorts before a clip now at 100; the
    // ordering below then settles its real place. Other rows take the marker unshifted.
    putBack(view, model_.isMainRow() ? marker.translated(-kOrderAhead, 0) : marker);
    model_.currView = view;
    bringApplicationToFront();
    model_.order(true);
    if (!model_.isMainRow()) {
        model_.place(marker);
        model_.order(false);
    }
    syncItems();
    update();
    setSeleteView(view);
    if (!alive(v))
        return;
    highlighted_ = false;
    setSubLimitValue();
    timeAxisRegeditUndo(TimeAxisUndoOperation::removeView, {v->hold(), nullptr, nullptr});
    if (parentView_)
        container()->addItemViewFinish(v, model_.viewID);
    if (parentView_)
        container()->timeAxisViewDataChanged(this);
    // The two container calls above run outside code that may remove the item, so the guard is
    // asked again.
    if (alive(v))
        currselectItem(v->frameX(), v->frameWidth());
}

// Serves as both undo and redo: it registers itself with a copy of the state it is about to
// replace, so each run swaps the two states.
void VRXtimeAxisView::undoTimeImageView(VRXtimeImageView *view, const std::shared_ptr<VRXtimeAxisDataInfo> &pressCopy)
{
    if (!holds(view) || !pressCopy)
        return;
    const VRXtimeAxisDataInfo &c = *pressCopy;
    const std::shared_ptr<VRXtimeAxisDataInfo> now = view->getViewDataInfo();
    // Leaving before anything is registered keeps an unchanged item from producing an empty redo
    // step.
    if (!now || (now->currTimeLen == c.currTimeLen && now->currStartTime == c.currStartTime &&
                 now->startTime == c.startTime))
        return;
    const QRectF target = model_.frameForTimes(c.currStartTime, c.currTimeLen);
    if (view->frame() == target)
        return;
    QPointer<VRXtimeImageView> v(view);
    // Copied before the item changes. The index goes along because the main row restores a clip by
    // its place in the order, not by its times alone.
    std::shared_ptr<VRXtimeAxisDataInfo> redo = now->copy();
    redo->viewIndex = model_.indexOf(view);
    timeAxisRegeditUndo(TimeAxisUndoOperation::undoTimeImageView, {v->hold(), nullptr, redo});
    setSeleteView(view);
    if (!alive(v))
        return;
    model_.currView = v;
    if (model_.isMainRow()) {
        // Back to its index at the press, the clips between shifting back.
        model_.moveInOrder(model_.indexOf(v), std::clamp(c.viewIndex, 0, int(model_.subViewArr.size()) - 1));
        v->startTime = c.startTime;
        repackMainRow(target);
    } else {
        v->setFrame(target);
        v->timeRat = model_.timeRat;
        // Times are read back from the frame, so both agree: x 50 at 0.1 s per point gives 5 s.
        v->currStartTime = model_.timeRat * float(target.x());
        v->currTimeLen = model_.timeRat * float(target.width());
        v->startTime = c.startTime;
        v->setEndTime();
        v->layOut();
    }
    syncItems();
    update();
    setSubEnable(true);
    setSubLimitValue();
    if (parentView_)
        container()->timeAxisViewDataChanged(this);
}

// Joins the two parts of a split again. newView is the left part and leaves the row; trimView is
// the right part and grows over it. With newView at 4 s for 2 s and trimView at 6 s for 3 s,
// trimView ends up at 4 s for 5 s.
void VRXtimeAxisView::undoTrimAxisView(VRXtimeImageView *trimView, VRXtimeImageView *newView)
{
    if (!holds(trimView) || !holds(newView) || trimView == newView)
        return;
    QPointer<VRXtimeImageView> r(trimView), s(newView);
    // Registered, and the left part's times read, before removeTrimView takes that part out.
    timeAxisRegeditUndo(TimeAxisUndoOperation::redoTrimAxisView, {r->hold(), s->hold(), nullptr});
    r->startTime = s->startTime;
    r->currStartTime = s->currStartTime;
    r->currTimeLen = r->currTimeLen + s->currTimeLen;
    r->setEndTime();
    // Seconds divided by timeRat give points: 4 s and 5 s at 0.1 s per point make x 40 and width
    // 50.
    r->setFrame(QRectF(s->currStartTime / model_.timeRat, r->frame().y(), r->currTimeLen / model_.timeRat,
                       r->frame().height()));
    removeTrimView(s);
    if (!alive(r))
        return;
    bringApplicationToFront();
    model_.currView = r;
    model_.order(true);
    if (!model_.isMainRow()) {
        model_.place(r->frame());
        model_.order(false);
    }
    syncItems();
    setSeleteView(r);
    if (!alive(r))
        return;
    highlighted_ = false;
    setSubLimitValue();
    if (parentView_)
        container()->timeAxisViewDataChanged(this);
    if (alive(r))
        currselectItem(r->frameX(), r->frameWidth());
}

// Splits again by shortening trimView from the left and putting newView back in front. It relies
// on newView still carrying the times it had when it was taken out, and on it being in no row.
void VRXtimeAxisView::redoTrimAxisView(VRXtimeImageView *trimView, VRXtimeImageView *newView)
{
    if (!holds(trimView) || !newView || holds(newView) || newView->parent())
        return;
    QPointer<VRXtimeImageView> r(trimView), s(newView);
    timeAxisRegeditUndo(TimeAxisUndoOperation::undoTrimAxisView, {r->hold(), s->hold(), nullptr});
    // The left part's length is added to the source start and the timeline start alike: 4 s plus 2
    // s puts the right part back at 6 s, and its length drops from 5 s to 3 s.
    r->startTime = s->startTime + s->currTimeLen;
    r->currStartTime = s->currStartTime + s->currTimeLen;
    r->currTimeLen = r->currTimeLen - s->currTimeLen;
    r->setEndTime();
    r->setFrame(QRectF(r->currStartTime / model_.timeRat, r->frame().y(), r->currTimeLen / model_.timeRat,
                       r->frame().height()));
    r->resetItemViewPoin();
    const QRectF left = model_.frameForTimes(s->currStartTime, s->currTimeLen);
    putBack(s, model_.isMainRow() ? left.translated(-kOrderAhead, 0) : left);
    if (!model_.isMainRow())
        model_.currView = s;
    bringApplicationToFront();
    model_.order(true);
    if (!model_.isMainRow()) {
        model_.place(left);
        model_.order(false);
    }
    syncItems();
    highlighted_ = false;
    setSubLimitValue();
    if (parentView_)
        container()->addItemViewFinish(s, model_.viewID);
    if (parentView_)
        container()->timeAxisViewDataChanged(this);
    if (!alive(r))
        return;
    setSeleteView(r);
    if (alive(r))
        currselectItem(r->frameX(), r->frameWidth());
}

// Gives a removed transition back to its clip from the copy made of the record.
void VRXtimeAxisView::undoAddTranOfView(VRXtimeImageView *view, const std::shared_ptr<VRXtimeAxisDataInfo> &copy)
{
    // A copy without a transition has nothing to give back.
    if (!holds(view) || !copy || copy->transitionID <= 0 || copy->transitionTimeLen < kNoTransition)
        return;
    QPointer<VRXtimeImageView> v(view);
    if (const std::shared_ptr<VRXtimeAxisDataInfo> record = view->getDataInfo()) {
        record->transitionID = copy->transitionID;
        record->transitionStartTime = copy->transitionStartTime;
        record->transitionTimeLen = copy->transitionTimeLen;
        // The engine's transition went with the removal: the delegate adds it anew.
        record->transitionInstanceID = 0;
    }
    // The view keeps its own length beside the record's, and transitionsNow and repackMainRow test
    // the view's, so both must be set before the row is ordered.
    view->setTransferLen(copy->transitionTimeLen);
    orderAndReport();
    // The opposite is registered last, and only if the clip outlived the reordering and its
    // report.
    if (alive(v))
        timeAxisRegeditUndo(TimeAxisUndoOperation::deleteTranOfView, {v->hold(), nullptr, nullptr});
}
