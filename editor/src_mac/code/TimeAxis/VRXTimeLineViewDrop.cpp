// Drags over the playhead's needle. Qt hands a drag to the widget under the
// pointer and then to its parents, never to a sibling beneath; the needle is
// a sibling lying over the rows (over their start while the playhead is at
// 0), so it hands every drag step to the row under the pointer, through the
// row's own drag steps at that point of the row. The row answers as if the
// needle were not there; a drag moving across rows under the needle leaves
// one and enters the next. (Qt's own drag events cannot be passed on: it
// delivers moves and drops to the widget that took the enter.) Presses and
// drags of the needle itself are mouse events and stay the playhead's.
#include "VRXTimeLineView.h"

#include "TimeAxisGeometry.h"
#include "TimeAxisPayload.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeParentView.h"

#include <QDropEvent>

VRXtimeAxisView *VRXTimeLineView::rowUnder(const QPointF &widgetPoint) const
{
    return container_->rowAt(mapToParent(widgetPoint));
}

QPointF VRXTimeLineView::rowPoint(VRXtimeAxisView *row, const QPointF &widgetPoint) const
{
    return timeaxis::flipped(mapToParent(widgetPoint) - row->geometry().topLeft(), row->model().rowHeight);
}

bool VRXTimeLineView::forwardHover(const QDropEvent *event)
{
    VRXtimeAxisView *row = rowUnder(event->position());
    if (row != dropRow_) {
        leaveDropRow();
        if (row && !row->draggingEntered(event->mimeData(), rowPoint(row, event->position())))
            row = nullptr;
        dropRow_ = row;
    }
    return row && row->draggingUpdated(rowPoint(row, event->position()));
}

void VRXTimeLineView::leaveDropRow()
{
    if (QPointer<VRXtimeAxisView> row = std::exchange(dropRow_, nullptr))
        row->draggingExited();
}

void VRXTimeLineView::dragEnterEvent(QDragEnterEvent *event)
{
    leaveDropRow();
    forwardHover(event);
    // Taken even when no row takes it here: the pointer may move onto one
    // while still over the needle.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void VRXTimeLineView::dragMoveEvent(QDragMoveEvent *event)
{
    timeaxis::answerDrag(event, forwardHover(event));
}

void VRXTimeLineView::dragLeaveEvent(QDragLeaveEvent *)
{
    leaveDropRow();
}

void VRXTimeLineView::dropEvent(QDropEvent *event)
{
    VRXtimeAxisView *row = rowUnder(event->position());
    if (row != dropRow_)
        leaveDropRow();
    dropRow_ = nullptr;
    timeaxis::answerDrag(event, row && row->performDragOperation(event->mimeData(), rowPoint(row, event->position())));
}
