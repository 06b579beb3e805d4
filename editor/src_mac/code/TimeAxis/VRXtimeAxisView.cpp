/*
 * Keeps one timeline row's item widgets in step with its TimeRowModel and turns pointer input into
 * edits of that row. An edit changes the model first; syncItems then copies the model's frames to
 * the widgets and hides the covered ones. Edits open an EditStart before they change anything, so
 * that their undo registration carries the main row's earlier transitions. Reports to the
 * container can run handlers that remove items, which is why views are held in QPointers and
 * tested again after such calls. A gesture runs from updateHover through mouseDown and
 * mouseDragged to mouseUp, which applies the ghost's frame.
 */
#include "VRXtimeAxisView.h"

#include "TimeAxisGeometry.h"
#include "VRXmoveView.h"
#include "VRXtimeAxisDelegate.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScopedValueRollback>

#include <cmath>
#include <utility>

using timeaxis::flipped;

using timeaxis::kNoTransition;

namespace {
constexpr double kEdgeHandOff = 2;  // points a drag travels before an edge press trims from the row
const QColor kTrimOutline = QColor::fromRgbF(0.9f, 0, 0.1f, 1);
constexpr float kGhostOpacity = 0.5f;
constexpr int kDropBlockMs = 500;  // a drop this soon after the last one is refused
}  // namespace

VRXtimeAxisView::VRXtimeAxisView(QWidget *parent) : QWidget(parent)
{
    // Moves must arrive with no button down as well: they feed updateHover, and mouseDown picks
    // only items already marked as hovered.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    dragEndTimer_.setSingleShot(true);
    dragEndTimer_.setInterval(kDropBlockMs);
}

VRXtimeAxisView::~VRXtimeAxisView() = default;

VRXtimeImageView *VRXtimeAxisView::viewOf(TimeItemModel *item)
{
    // The cast is unchecked, so whatever enters the model's stack must be a VRXtimeImageView, as
    // addItemSteps ensures for the items it makes.
    return static_cast<VRXtimeImageView *>(item);
}

void VRXtimeAxisView::setParentView(VRXtimeParentView *container)
{
    parentView_ = container;
}

VRXtimeParentView *VRXtimeAxisView::container() const
{
    // Null once the container is destroyed, because parentView_ is a QPointer; callers test
    // parentView_ before they use the result.
    return static_cast<VRXtimeParentView *>(parentView_.data());
}

bool VRXtimeAxisView::holds(const VRXtimeImageView *view) const
{
    return view && model_.holds(view);
}

bool VRXtimeAxisView::alive(const QPointer<VRXtimeImageView> &view) const
{
    // Two separate conditions: the view has not been deleted, and it is still in this row. A
    // removed view kept for undo passes the first but not the second.
    return view && holds(view);
}

void VRXtimeAxisView::setDelegte(VRXtimeAxisDelegate *delegate)
{
    timeDelegte_ = delegate;
    // Reaches the items already in the row; later ones get the delegate in addItemSteps.
    for (TimeItemModel *item : model_.stack)
        viewOf(item)->setDelegate(delegate);
}

void VRXtimeAxisView::setPbTypeArr(const QStringList &types)
{
    pbTypeArr_ = types;
    // A row without accepted types takes no drops at all.
    setAcceptDrops(!types.isEmpty());
}

void VRXtimeAxisView::setViewID(const QString &id)
{
    model_.viewID = id;
    setObjectName(id);
    setAccessibleName(id);
    setAccessibleDescription(id);
}

void VRXtimeAxisView::setFrame(const QRectF &frame, double containerHeight)
{
    frame_ = frame;
    // Must precede setGeometry, which can trigger resizeEvent and so a syncItems that already uses
    // the row height.
    model_.rowHeight = frame.height();
    setGeometry(timeaxis::widgetRect(frame, containerHeight));
    // Needed besides resizeEvent, since a change of position alone sends no resize event.
    syncItems();
}

void VRXtimeAxisView::resizeEvent(QResizeEvent *)
{
    syncItems();
}

void VRXtimeAxisView::syncItems()
{
    for (TimeItemModel *item : model_.stack) {
        VRXtimeImageView *view = viewOf(item);
        view->syncGeometry();
        view->resetItemViewPoin();
    }
    // The ghost keeps its frame but has to take the current row height.
    if (moveView_)
        moveView_->setFrame(moveView_->frame(), model_.rowHeight);
    showUncovered();
}

void VRXtimeAxisView::showUncovered()
{
    // A covered item's widget would only be drawn over, yet with thousands
    // stacked at one place every repaint of each would weigh it against all
    // the others: only the items something of which shows keep a widget on
    // screen.
    const std::vector<bool> covered = model_.coveredInStack();
    for (size_t i = 0; i < model_.stack.size(); ++i)
        viewOf(model_.stack[i])->setVisible(!covered[i]);
}

void VRXtimeAxisView::setTimeRat(float t)
{
    model_.setTimeRat(t);
    syncItems();
}

// ---- queries ----------------------------------------------------------------

std::vector<VRXtimeImageView *> VRXtimeAxisView::getSubView() const
{
    std::vector<VRXtimeImageView *> views;
    for (TimeItemModel *item : model_.subViewArr)
        views.push_back(viewOf(item));
    // In the order of subViewArr, not of the stack, whose order sendToFront changes.
    return views;
}

VRXtimeImageView *VRXtimeAxisView::getSeleteView() const
{
    return model_.currView ? viewOf(model_.currView) : nullptr;
}

std::vector<std::shared_ptr<VRXtimeAxisDataInfo>> VRXtimeAxisView::getViewData()
{
    std::vector<std::shared_ptr<VRXtimeAxisDataInfo>> records;
    // Items without a record are left out, so the result can be shorter than getSubView and its
    // indexes need not match.
    for (VRXtimeImageView *view : getSubView())
        if (auto record = view->getViewDataInfo())
            records.push_back(record);
    return records;
}

// ---- ordering ----------------------------------------------------------------

void VRXtimeAxisView::getSortArr(bool leaveOutCurrent)
{
    model_.order(leaveOutCurrent);
    // A release that follows no longer counts as a move, unless another drag step sets the flag
    // again.
    isDraging_ = false;
    syncItems();
    update();
}

void VRXtimeAxisView::getVideoSortArr()
{
    model_.pack();
    isDraging_ = false;
    syncItems();
    update();
}

void VRXtimeAxisView::setCurrVideoViewRect(const std::optional<QRectF> &frame)
{
    // Unlike getVideoSortArr this leaves isDraging_ alone, so a move under way stays one.
    repackMainRow(frame);
    syncItems();
    update();
}

void VRXtimeAxisView::setCurrViewRect(const QRectF &frame)
{
    model_.place(frame);
    syncItems();
}

void VRXtimeAxisView::setSubLimitValue()
{
    model_.setLimits();
    syncItems();
}

void VRXtimeAxisView::currselectItem(double x, double width)
{
    if (parentView_)
        container()->selectItem(getSeleteView(), x, width);
}

void VRXtimeAxisView::timeAxisRegeditUndo(TimeAxisUndoOperation operation, TimeAxisUndoObject object)
{
    // Without a container, or while it records no undo, the operation is dropped and the edit
    // itself still goes ahead.
    if (!parentView_ || !container()->recordsUndo())
        return;
    // Transitions supplied by the caller win; otherwise those from the start of the outermost edit
    // are used, not the ones the edit has already altered.
    if (!object.transitions)
        object.transitions = mainRowTransitionsBeforeEdit();
    container()->undoRegistrar()->registerUndo(this, operation, std::move(object));
}

void VRXtimeAxisView::letGo(VRXtimeImageView *view)
{
    // A view held by an undo registration stays alive outside the row. Otherwise deletion waits
    // for the event loop, so code further up the call stack can still finish with the view.
    if (view && !view->isHeld())
        view->deleteLater();
}

void VRXtimeAxisView::bringApplicationToFront()
{
    if (QWidget *top = window(); top && top->isVisible())
        top->activateWindow();
}

// ---- adding ------------------------------------------------------------------

VRXtimeImageView *VRXtimeAxisView::addItemSteps(std::shared_ptr<VRXtimeAxisDataInfo> record, bool inPlace)
{
    // The record must not be null here; addItem, addItems and addTrimItem each check before they
    // call.
    VRXtimeAxisDataInfo &r = *record;
    isDraging_ = false;
    const QRectF frame = model_.frameForTimes(r.currStartTime, r.currTimeLen);
    auto *view = new VRXtimeImageView(this);
    view->setParentView(this);
    view->setFrame(frame);
    const bool still = r.type == VRXtimeAxisDataInfo::kPicture || r.type == VRXtimeAxisDataInfo::kText;
    // Set before setDataInfo, so the view receives the record with its final length.
    if (still)
        r.videoLen = TimeItemModel::kPictureLength;
    view->setViewID(model_.viewID);
    view->timeRat = model_.timeRat;
    view->setDataInfo(record);
    // Set after setDataInfo, so this value stands whatever that call put in startTime.
    if (still)
        view->startTime = TimeItemModel::kPictureInPoint;
    view->setDelegate(timeDelegte_);
    // The length is passed on only when the record names a transition and gives it a positive
    // length.
    if (r.transitionID > 0 && r.transitionTimeLen > 0)
        view->setTransferLen(r.transitionTimeLen);
    model_.addToStack(view);
    view->raise();
    // A batch shows its items once they are laid out (syncItems).
    if (!addingMany_)
        view->show();
    model_.currView = view;
    // addTranOfView below reports a change, and a handler may remove or delete the new view.
    QPointer<VRXtimeImageView> added(view);
    if (r.transitionInstanceID > 0) {
        // An engine transition of the item the record came from: the new
        // item gets its own.
        r.transitionInstanceID = 0;
        // Also registers an undo and orders the row. The instance ID is zeroed first, so the new
        // item does not share the source item's transition while the reports run.
        addTranOfView(view);
    }
    if (!added || !holds(added))
        return nullptr;  // the delegate took it out while it handled the transition
    if (!addingMany_)
        bringApplicationToFront();
    // Set again because a handler of the transition's report may have selected something else.
    model_.currView = view;
    // A batch is a file's records: they keep their times.
    model_.orderAdded(frame, inPlace, !addingMany_);
    isDraging_ = false;
    highlighted_ = false;
    dragRect_ = QRectF();
    if (addingMany_)
        return view;  // addItems lays the row out once
    // Also lays out the widgets, through its own syncItems.
    setSubLimitValue();
    update();
    return view;
}

void VRXtimeAxisView::addItem(std::shared_ptr<VRXtimeAxisDataInfo> record)
{
    if (!record)
        return;
    // Opened before the item exists, so undoing the addition can also give back transitions that
    // re-packing the row cuts.
    EditStart edit(this);
    QPointer<VRXtimeImageView> view = addItemSteps(std::move(record));
    if (view && holds(view)) {
        addSeleteView(view);
        // The undo of an addition is a removal; hold keeps the view available for it.
        timeAxisRegeditUndo(TimeAxisUndoOperation::removeView, {view->hold(), nullptr, nullptr});
        initMoveView();
        if (parentView_)
            container()->addItemViewFinish(view, model_.viewID);
    }
    // Sent even when the delegate took the new item out again.
    if (parentView_)
        container()->timeAxisViewDataChanged(this);
}

void VRXtimeAxisView::addItems(const std::vector<std::shared_ptr<VRXtimeAxisDataInfo>> &records,
                               const std::function<bool(size_t done)> &between)
{
    // Spans the whole batch: every registration made inside gets the transitions from before the
    // first record, not from before its own.
    EditStart edit(this);
    QPointer<VRXtimeImageView> last;
    {
        // Restored when this block ends, also after a break, so the finishing steps below run with
        // the flag back at its earlier value.
        const QScopedValueRollback<bool> many(addingMany_, true);
        // The first item orders the whole row; each later one joins the
        // order the one before left.
        bool ordered = false;
        for (size_t done = 0; done < records.size();) {
            const auto &record = records[done];
            // For the records {null, A, B}, null adds nothing, A is added with ordered false and
            // orders the whole row, and B joins in place. If the delegate takes A out again,
            // ordered stays false and B orders the row instead.
            QPointer<VRXtimeImageView> view = record ? addItemSteps(record, ordered) : nullptr;
            if (view && holds(view)) {
                ordered = true;
                timeAxisRegeditUndo(TimeAxisUndoOperation::removeView, {view->hold(), nullptr, nullptr});
                if (parentView_)
                    container()->addItemViewFinish(view, model_.viewID);
                // Tested a second time because addItemViewFinish may have led to its removal.
                if (view && holds(view))
                    last = view;
            }
            // Skipped null records count too, so `between` sees 1, 2, 3 for three records whatever
            // they hold.
            ++done;
            if (between && !between(done))
                break;
        }
    }
    // An empty batch reports no change and leaves the selection alone.
    if (records.empty())
        return;
    bringApplicationToFront();
    setSubLimitValue();
    update();
    // A later record's handlers may have removed this item; then nothing is selected here.
    if (last && holds(last)) {
        addSeleteView(last);
        initMoveView();
    }
    if (parentView_)
        container()->timeAxisViewDataChanged(this);
}

VRXtimeImageView *VRXtimeAxisView::addTrimItem(std::shared_ptr<VRXtimeAxisDataInfo> record)
{
    if (!record)
        return nullptr;
    // Registers no undo and selects nothing through the container: trimAxisView does both once for
    // the whole split.
    QPointer<VRXtimeImageView> view = addItemSteps(std::move(record));
    if (view && holds(view) && parentView_)
        container()->addItemViewFinish(view, model_.viewID);
    return view && holds(view) ? view.data() : nullptr;
}

void VRXtimeAxisView::addItemView(std::shared_ptr<VRXtimeAxisDataInfo> record, int index)
{
    if (!record)
        return;
    // Overwrites the start time in the caller's own record, then lets addItem place it like any
    // other.
    record->currStartTime = model_.insertionStart(index);
    addItem(std::move(record));
}

// ---- removing ----------------------------------------------------------------

void VRXtimeAxisView::removeView(VRXtimeImageView *view)
{
    if (!holds(view))
        return;
    EditStart edit(this);
    QPointer<VRXtimeImageView> gone(view);
    isDraging_ = false;
    // Registered while the item is still in the row; the hold is what keeps letGo from deleting it
    // at the end.
    timeAxisRegeditUndo(TimeAxisUndoOperation::undoAddImageView, {view->hold(), nullptr, nullptr});
    if (parentView_)
        container()->VRXDeleteTimeImageViewClick(this, view->getViewDataInfo());
    // The delegate may have changed the row while it handled the report.
    if (!gone || !holds(gone))
        return;
    // Counted before takeOut, since neighbourAfterRemoval works from the old index and the old
    // count.
    const int count = int(model_.subViewArr.size());
    const int index = model_.takeOut(gone);
    gone->hide();
    // Once it has no parent, destroying the row no longer destroys a view that an undo
    // registration still holds.
    gone->setParent(nullptr);
    const int next = TimeRowModel::neighbourAfterRemoval(index, count);
    QPointer<VRXtimeImageView> neighbour =
        next >= 0 && size_t(next) < model_.subViewArr.size() ? viewOf(model_.subViewArr[size_t(next)]) : nullptr;
    // Closes up the time order first; the main row is then packed again, which may change the
    // transitions next to the gap.
    model_.order(false);
    if (model_.isMainRow())
        repackMainRow(std::nullopt);
    syncItems();
    update();
    if (parentView_)
        container()->timeAxisViewDidDelItem(this);
    // The change report just sent may have removed the neighbour as well.
    if (neighbour && holds(neighbour)) {
        setSeleteView(neighbour);
        // setSeleteView reports a click, so the pointer is tested once more before its frame is
        // read.
        if (neighbour)
            currselectItem(neighbour->frameX(), neighbour->frameWidth());
    }
    // With nothing left to select here, the container is asked to move the selection to another
    // row.
    if (model_.stack.empty()) {
        if (parentView_)
            container()->setOtherVRXtimeAxisViewSelect(this);
        model_.currView = nullptr;
    }
    letGo(gone);
}

void VRXtimeAxisView::removeAllView()
{
    // Copied because clear empties the stack, while the widgets still have to be hidden and
    // deleted. No undo is registered and the container is not told.
    const std::vector<TimeItemModel *> items = model_.stack;
    model_.clear();
    for (TimeItemModel *item : items) {
        VRXtimeImageView *view = viewOf(item);
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
    update();
}

void VRXtimeAxisView::removeTrimView(VRXtimeImageView *view)
{
    if (!holds(view))
        return;
    QPointer<VRXtimeImageView> gone(view);
    isDraging_ = false;
    if (parentView_)
        container()->VRXDeleteTimeImageViewClick(this, view->getViewDataInfo());
    // The deletion report may already have taken the view out or destroyed it.
    if (!gone || !holds(gone))
        return;
    // Neither orders the row nor lays it out; the remaining items keep their places until a later
    // step does so.
    model_.takeOut(gone);
    gone->hide();
    gone->setParent(nullptr);
    letGo(gone);
}

// ---- transitions ------------------------------------------------------------

void VRXtimeAxisView::orderAndReport()
{
    model_.order(false);
    if (model_.isMainRow())
        repackMainRow(std::nullopt);
    syncItems();
    update();
    if (parentView_)
        container()->timeAxisViewDataChanged(this);
}

bool VRXtimeAxisView::addTranOfView(VRXtimeImageView *view)
{
    // The answer is true even for a view that is not in the row, so it does not tell whether
    // anything changed.
    if (!holds(view))
        return true;
    EditStart edit(this);
    timeAxisRegeditUndo(TimeAxisUndoOperation::deleteTranOfView, {view->hold(), nullptr, nullptr});
    // The record must carry the new length beforehand; without a record the view keeps the length
    // it has.
    if (auto record = view->getDataInfo())
        view->setTransferLen(record->transitionTimeLen);
    orderAndReport();
    return true;
}

bool VRXtimeAxisView::deleteTranOfView(VRXtimeImageView *view)
{
    if (!holds(view))
        return true;
    EditStart edit(this);
    // Taken before the delegate call and the reset of the length, so the undo gets the record as
    // it was with its transition.
    std::shared_ptr<VRXtimeAxisDataInfo> copy = VRXtimeImageView::copyObject(view->getDataInfo().get());
    timeAxisRegeditUndo(TimeAxisUndoOperation::undoAddTranOfView, {view->hold(), nullptr, copy});
    QPointer<VRXtimeImageView> kept(view);
    if (timeDelegte_ && timeDelegte_->answersTimeAxisViewWillDeleteTransfer())
        timeDelegte_->timeAxisViewWillDeleteTransfer(view);
    // The delegate may have deleted the view; the row is still ordered and reported afterwards.
    if (kept)
        kept->setTransferLen(0);
    orderAndReport();
    return true;
}

void VRXtimeAxisView::refreshVideoSubView()
{
    setCurrVideoViewRect(std::nullopt);
    if (parentView_)
        container()->timeAxisViewDataChanged(this);
}

VRXtimeImageView *VRXtimeAxisView::setTransferRect(const QRectF &rect, const VRXtimeAxisDataInfo &transition)
{
    // The clip whose end the ghost marks (a short clip's ghost may reach
    // back over the clip before it), never the last one.
    TimeItemModel *target = model_.transitionTargetOf(rect);
    if (!target) {
        // With no clip to attach to, the row is still packed and laid out again.
        setCurrVideoViewRect(std::nullopt);
        return nullptr;
    }
    EditStart edit(this);
    QPointer<VRXtimeImageView> view = viewOf(target);
    // A transition being replaced is announced before its fields are overwritten, while the
    // delegate can still read them from the view.
    if (view->transferLen > 0 && timeDelegte_ && timeDelegte_->answersTimeAxisViewWillDeleteTransfer())
        timeDelegte_->timeAxisViewWillDeleteTransfer(view);
    if (!holds(view))
        return nullptr;
    // Registered after the old transition was announced as going, yet the undo can still bring it
    // back: the transitions come from the EditStart opened above.
    timeAxisRegeditUndo(TimeAxisUndoOperation::deleteTranOfView, {view->hold(), nullptr, nullptr});
    view->setTransferLen(transition.currTimeLen);
    if (auto record = view->getDataInfo()) {
        // The record has to match the view's new length and carry the IDs, since the row's
        // transitions are handed out through the records.
        record->transitionInstanceID = transition.transitionInstanceID;
        record->transitionID = transition.transitionID;
        record->transitionStartTime = transition.transitionStartTime;
        record->transitionTimeLen = transition.transitionTimeLen;
    }
    const int index = model_.indexOf(view);
    // Cleared before the re-pack, so no value from a replaced transition carries over into the
    // following clip.
    if (index >= 0 && size_t(index) + 1 < model_.subViewArr.size())
        model_.subViewArr[size_t(index) + 1]->preTransferLen = 0;
    view->setTranferImage(transition.image);
    setCurrVideoViewRect(std::nullopt);
    return view;
}

// ---- splitting ---------------------------------------------------------------

void VRXtimeAxisView::trimAxisView(float x)
{
    EditStart edit(this);
    const std::optional<TimeRowModel::SplitPlan> plan = model_.planSplit(x);
    // Runs before the plan is tested, so the widgets match the model even when the split is
    // refused.
    syncItems();
    if (!plan)
        return;
    QPointer<VRXtimeImageView> right = viewOf(plan->item);
    // The existing view becomes the right part and a new view the left one. The copy is made
    // before applyRightPart changes the item, so the left part starts from the unsplit record.
    std::shared_ptr<VRXtimeAxisDataInfo> left = VRXtimeImageView::copyObject(right->getDataInfo().get());
    if (!left)
        return;
    model_.applyRightPart(*plan);
    right->syncGeometry();
    right->resetItemViewPoin();
    model_.writeLeftPart(*plan, *left);
    QPointer<VRXtimeImageView> newView = addTrimItem(left);
    left.reset();
    // Set after adding, because addItemSteps gives pictures and text a fixed in-point of their
    // own.
    if (newView)
        newView->startTime = plan->inPoint;
    // Adding made the left part the current item; the selection returns to the right part.
    if (right && holds(right))
        setSeleteView(right);
    // One registration covers both halves, and it is made only while both views exist.
    if (right && newView)
        timeAxisRegeditUndo(TimeAxisUndoOperation::undoTrimAxisView, {right->hold(), newView->hold(), nullptr});
}

// ---- selection ----------------------------------------------------------------

void VRXtimeAxisView::setSeleteView(VRXtimeImageView *view, bool needCallDelegate)
{
    if (parentView_)
        container()->setOtherVRXtimeAxisViewUnSelect(this);
    // A view outside this row is treated as none, which deselects every item here.
    if (view && !holds(view))
        view = nullptr;
    // Set before the click is reported, so handlers that ask for the current item get the new one.
    model_.currView = view;
    QPointer<VRXtimeImageView> chosen(view);
    // Iterates over a copy, since a click handler may add or remove items; those gone from the row
    // by then are skipped.
    const std::vector<TimeItemModel *> items = model_.stack;
    for (TimeItemModel *item : items) {
        if (!model_.holds(item))
            continue;
        VRXtimeImageView *v = viewOf(item);
        if (v == chosen.data()) {
            v->isSelect = true;
            if (needCallDelegate && parentView_)
                container()->VRXtimeImageViewClick(v, v);
            if (chosen)
                chosen->update();
        } else if (v->isSelect) {
            v->isSelect = false;
            v->update();
        }
    }
}

void VRXtimeAxisView::addSeleteView(VRXtimeImageView *view)
{
    if (parentView_)
        container()->setOtherVRXtimeAxisViewUnSelect(this);
    if (view && !holds(view))
        view = nullptr;
    // Differs from setSeleteView in telling the container the current view instead of reporting a
    // click, and in bringing the item to the front.
    model_.currView = view;
    for (TimeItemModel *item : model_.stack) {
        VRXtimeImageView *v = viewOf(item);
        if (v == view) {
            v->isSelect = true;
            if (parentView_)
                container()->setCurrentImageView(v);
            v->update();
        } else if (v->isSelect) {
            v->isSelect = false;
            v->update();
        }
    }
    // Kept until after the loop, because it reorders the stack the loop walks through.
    if (view)
        sendToFront(view);
}

void VRXtimeAxisView::unSelectAllItemView()
{
    // Clears only the marks; model_.currView still names the item for getSeleteView.
    for (TimeItemModel *item : model_.stack) {
        if (item->isSelect) {
            item->isSelect = false;
            viewOf(item)->update();
        }
    }
}

void VRXtimeAxisView::setSubEnable(bool enable)
{
    isEnable_ = enable;
    for (TimeItemModel *item : model_.stack)
        item->isEnable = enable;
}

void VRXtimeAxisView::sendToFront(VRXtimeImageView *view)
{
    if (!holds(view))
        return;
    // The model's stack and the widgets' stacking have to change together: the stack decides which
    // items count as covered and get hidden.
    model_.sendToFront(view);
    view->raise();
    // A visible ghost must stay above the item just raised.
    if (moveView_ && moveView_->isVisible())
        moveView_->raise();
    showUncovered();
}

// ---- ghost --------------------------------------------------------------------

void VRXtimeAxisView::ensureMoveView()
{
    if (moveView_)
        return;
    // Made once, on first need, and reused; as a child widget it is destroyed with the row.
    moveView_ = new VRXmoveView(this);
    moveView_->tranValue = kGhostOpacity;
    moveView_->bgColor.reset();
    moveView_->hide();
}

void VRXtimeAxisView::initMoveView()
{
    VRXtimeImageView *current = getSeleteView();
    if (!current)
        return;
    ensureMoveView();
    moveView_->raise();
    moveView_->showImage = current->moveImage();
    moveView_->setFrame(current->frame(), model_.rowHeight);
}

void VRXtimeAxisView::showMoveView()
{
    if (moveView_) {
        moveView_->raise();
        moveView_->show();
    }
}

void VRXtimeAxisView::hideMoveView()
{
    if (moveView_)
        moveView_->hide();
}

void VRXtimeAxisView::showDragMoveView(VRXtimeImageView *view, const QRectF &rect)
{
    model_.dragMoveRect = rect;
    if (!moveView_)
        initMoveView();
    // initMoveView makes no ghost without a current item, so there may still be none.
    if (!moveView_)
        return;
    moveView_->bgColor = kTrimOutline;
    moveView_->setFrame(rect, model_.rowHeight);
    moveView_->showImage = QImage();
    // An empty rectangle withdraws the ghost and computes the limits and layout afresh.
    if (rect.width() <= 0 || rect.height() <= 0) {
        moveView_->hide();
        setSubLimitValue();
    } else {
        showMoveView();
    }
    moveView_->update();
}

// ---- pointer ------------------------------------------------------------------

void VRXtimeAxisView::updateHover(const std::optional<QPointF> &rowPoint)
{
    // Every item tracks the pointer over its whole area, also where it lies
    // under another one (two clips overlap inside a transition).
    for (TimeItemModel *item : model_.stack) {
        // Without a point, as after the pointer leaves, every item loses its hover mark.
        const bool over = rowPoint && timeaxis::containsPoint(item->frame(), *rowPoint);
        viewOf(item)->setMouseMoveOver(over);
        // Disabled items are passed over unless they are in the middle of a gesture of their own.
        if (over && (item->isEnable || item->isDoing != TimeItemModel::kIdle))
            item->zoneAt(*rowPoint - item->frame().topLeft());
    }
}

void VRXtimeAxisView::setDocumentCursor(const QCursor &cursor)
{
    // Set on the scroll area's content widget rather than on this row, so it covers the whole
    // scrolled content.
    if (conScrollV_ && conScrollV_->widget())
        conScrollV_->widget()->setCursor(cursor);
}

void VRXtimeAxisView::autoscroll(const QPointF &rowPoint)
{
    if (parentView_)
        container()->autoscroll(toContainer(rowPoint));
}

void VRXtimeAxisView::mouseDown(const QPointF &rowPoint)
{
    if (!isEnable_)
        return;
    setFocus(Qt::MouseFocusReason);
    setSubEnable(true);
    // A press on empty space therefore leaves no current item, and the drag that follows does
    // nothing.
    model_.currView = nullptr;
    VRXtimeImageView *found = nullptr;
    if (!model_.isMainRow()) {
        // Off the main row the first hovered item in stack order that contains the point is taken.
        for (TimeItemModel *item : model_.stack)
            if (item->isMouseMoveOver && timeaxis::containsPoint(item->frame(), rowPoint)) {
                found = viewOf(item);
                break;
            }
        if (found)
            setSeleteView(found);
    } else {
        std::vector<TimeItemModel *> hovered;
        for (TimeItemModel *item : model_.itemsAt(rowPoint))
            if (item->isMouseMoveOver)
                hovered.push_back(item);
        if (hovered.size() >= 2) {
            TimeItemModel *a = hovered[0], *b = hovered[1];
            // Where two clips overlap, an edge under the pointer beats a body and the first clip's
            // edge beats the second's. With both pressed in the body, the second wins only if it
            // is already selected; otherwise the first does.
            TimeItemModel *chosen = a->eventType <= TimeItemModel::kRightEdge   ? a
                                    : b->eventType <= TimeItemModel::kRightEdge ? b
                                    : b->isSelect                               ? b
                                                                                : a;
            found = viewOf(chosen);
            if (!chosen->isSelect)
                sendToFront(found);
        } else if (hovered.size() == 1) {
            found = viewOf(hovered[0]);
            // A clip with a transition overlaps a neighbour, so it is raised to show whole while
            // it is handled.
            if (found->preTransferLen > kNoTransition || found->transferLen > kNoTransition)
                sendToFront(found);
        }
        if (found)
            setSeleteView(found);
    }
    // The delegate may have changed the row while it handled the selection.
    if (!found || !holds(found) || getSeleteView() != found)
        return;
    isDraging_ = false;
    // Kept in container points, the system mouseDragged receives its positions in.
    orgMousePoint_ = toContainer(rowPoint);
    pressItemPoint_ = rowPoint - found->frame().topLeft();
    if (auto record = found->getViewDataInfo()) {
        // A copy, because the gesture changes the live record; mouseUp hands it to the undo as the
        // state to return to.
        mouseDownDataInfo_ = record->copy();
        mouseDownDataInfo_->viewIndex = model_.indexOf(found);
    }
    found->setIsgetImg();
    // This state is what lets mouseDragged treat later moves as a drag of the body.
    isDoing_ = kPressed;
    pressTransitions_ = mainRowTransitions();
    currselectItem(found->frameX(), found->frameWidth());
    initMoveView();
    setDocumentCursor(Qt::ArrowCursor);
    update();
}

void VRXtimeAxisView::mouseDragged(const QPointF &containerPoint)
{
    VRXtimeImageView *current = getSeleteView();
    if (!current) {
        isDraging_ = false;
        return;
    }
    // Whole points are compared: a press at 100.9 and a pointer at 102.9 give 102 - 100 = 2, which
    // does not exceed kEdgeHandOff, while 103.0 gives 3 and starts the trim.
    const double dx = std::trunc(containerPoint.x()) - std::trunc(orgMousePoint_.x());
    if (current->eventType <= TimeItemModel::kRightEdge) {
        if (std::abs(dx) > kEdgeHandOff) {
            // Raised only for the duration of the call, marking the drag as one passed on by the
            // row.
            current->axisViedDrag = true;
            // From container to row to item: with the row at x 10 and the item at 40, a container
            // x of 75 becomes 65 and then 25.
            QPointF rowPoint = containerPoint - frame_.topLeft();
            current->mouseDragged(rowPoint - current->frame().topLeft());
            current->axisViedDrag = false;
        }
        return;
    }
    if (isDoing_ > kIdle) {
        bodyDragged(current, containerPoint);
        return;
    }
    isDraging_ = false;
}

void VRXtimeAxisView::mouseUp()
{
    if (!isEnable_)
        return;
    hideMoveView();
    QPointer<VRXtimeImageView> current = getSeleteView();
    // Moved out, so the press record cannot serve a second release.
    std::shared_ptr<VRXtimeAxisDataInfo> pressCopy = std::move(mouseDownDataInfo_);
    // What the move or trim may cut is given back by its undo as it was at the press.
    EditStart edit(this, std::exchange(pressTransitions_, nullptr));
    const bool moved = isDraging_;
    if (current && (current->isDoing == TimeItemModel::kTrimming || moved)) {
        current->axisDragMoved = false;
        // The current item is left out, so the others are ordered by themselves before it takes
        // the ghost's place.
        model_.order(true);
        const QRectF ghost = moveView_ ? moveView_->frame() : QRectF();
        // The hidden ghost still has its frame, which is the result of the gesture. Below one
        // point either way, nothing is applied and the widgets only return to the model's frames.
        if (ghost.width() >= 1 && ghost.height() >= 1) {
            if (model_.isMainRow()) {
                repackMainRow(ghost);
            } else {
                model_.place(ghost);
                // Orders once more, now with the placed item included.
                model_.order(false);
            }
            syncItems();
            current->update();
            setSubLimitValue();
            if (parentView_)
                container()->timeAxisViewDataChanged(this);
            // The change report may have removed the item, and then there is nothing to register
            // an undo for.
            if (current && holds(current)) {
                timeAxisRegeditUndo(TimeAxisUndoOperation::undoTimeImageView, {current->hold(), nullptr, pressCopy});
                // A trim alone does not repeat the selection report; a move does, with the item's
                // new position.
                if (moved)
                    currselectItem(current->frameX(), current->frameWidth());
            }
        } else {
            syncItems();
        }
    }
    // Whatever the release applied, the gesture ends here.
    setSubEnable(true);
    isDoing_ = kIdle;
    isDraging_ = false;
    if (current)
        current->isDoing = TimeItemModel::kIdle;
    setDocumentCursor(Qt::ArrowCursor);
}

void VRXtimeAxisView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseDown(flipped(event->position(), model_.rowHeight));
}

void VRXtimeAxisView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF rowPoint = flipped(event->position(), model_.rowHeight);
    // Drags go on in container points, so they keep one origin with orgMousePoint_; plain moves
    // only update the hover marks.
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(toContainer(rowPoint));
    else
        updateHover(rowPoint);
}

void VRXtimeAxisView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseUp();
}

void VRXtimeAxisView::leaveEvent(QEvent *)
{
    updateHover(std::nullopt);
}
