/*
 * Builds a storyboard cell out of two slots and turns presses on it into a selection. Mouse and
 * accessibility presses both go through press, which marks the cell and a slot, reports the cell
 * to the storyboard and then hands over the point, so that a following mouse move can start a drag
 * there. A cell without a node is not selected, but its press still reaches an enabled storyboard.
 */
#include "TransitionBaseView.h"

#include "TimeAxisGeometry.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "TransitionListViewDelegate.h"
#include "VRXtimeImageView.h"

#include <QMouseEvent>

namespace {

EffectView *makeSlot(QWidget *cell, EffectViewDelegate *delegate, const QString &viewID, const QString &type)
{
    auto *slot = new EffectView(cell);
    slot->setGeometry(QRect());
    slot->setViewID(viewID);
    slot->setDragType(type);
    slot->setDelegate(delegate);
    return slot;
}

}  // namespace

TransitionBaseView::TransitionBaseView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    vrxaccessible::installFactory();
    setGeometry(frame);
    setObjectName(QStringLiteral("TransitionItemView"));
    setAccessibleDescription(objectName());
    // The transition slot first: the video slot lies on top of it.
    transitionView_ = makeSlot(this, this, kTransitionViewID, kTransitionType);
    videoView_ = makeSlot(this, this, kVideoViewID, kVideoType);
}

TransitionListView *TransitionBaseView::storyboard() const
{
    return qobject_cast<TransitionListView *>(parentWidget());
}

void TransitionBaseView::press(const QPointF &point)
{
    // Held weakly because the selection report below runs delegate code before the storyboard is
    // used again.
    QPointer<TransitionListView> board = storyboard();
    if (board && !board->isEnable())
        return;
    // Mapped before the selection is reported: a rebuild inside that report takes the cell out of
    // the storyboard, and mapTo needs the storyboard as an ancestor.
    const QPointF inBoard = board ? QPointF(mapTo(board.data(), point)) : QPointF();
    if (nodeInfo_) {
        selected_ = true;
        const bool inVideo = timeaxis::containsPoint(videoView_->geometry(), point);
        const bool inTransition = timeaxis::containsPoint(transitionView_->geometry(), point);
        if (inVideo) {
            videoView_->setSelected(true);
            transitionView_->setSelected(false);
        }
        // Tested second, so where both slots contain the point the transition slot ends up
        // selected.
        if (inTransition) {
            transitionView_->setSelected(true);
            videoView_->setSelected(false);
        }
        if (inVideo || inTransition) {
            videoView_->update();
            transitionView_->update();
            if (board)
                board->setSeleteView(qobject_cast<TransitionItemView *>(this));
        }
    }
    // Comes after the selection, because mouseDown remembers whichever cell is selected at that
    // moment.
    if (board)
        board->mouseDown(inBoard);
}

void TransitionBaseView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        press(event->position());
        return;
    }
    if (event->button() != Qt::RightButton)
        return;
    // The storyboard's report may delete this cell, so the cell's own delegate is asked only if it
    // survived.
    QPointer<TransitionBaseView> self(this);
    if (TransitionListView *board = storyboard())
        board->rightMouseDown(event);
    if (self && delegate_)
        delegate_->transitionViewRightMouseDownClick(this, event);
}

void TransitionBaseView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (TransitionListView *board = storyboard())
        board->mouseDragged(mapTo(board, event->position()));
}

void TransitionBaseView::addAccessibleState(QAccessible::State &state) const
{
    state.selectable = true;
    state.selected = selected_;
}

void TransitionBaseView::doAccessibleAction(const QString &name)
{
    // A video slot that was never placed has an empty geometry; the press then goes to the middle
    // of the cell.
    if (name == QAccessibleActionInterface::pressAction())
        press(videoView_->geometry().isEmpty() ? QPointF(rect().center()) : QPointF(videoView_->geometry().center()));
}
