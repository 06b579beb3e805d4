// A timeline row as a drop destination: records from the media and template
// lists, the storyboard and the other rows, read from the drag's payload.
// While a drag hovers, the row is highlighted and shows where the item would
// land (on the main row the clips move aside, a transition shows a green
// ghost); a drop places the item there, attaches a transition on the main
// row, and blocks further drops for 0.5 s.
#include "VRXtimeAxisView.h"

#include "TimeAxisGeometry.h"
#include "VRXmoveView.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <QDropEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include "TimeAxisPayload.h"

using timeaxis::flipped;

using timeaxis::kTransitionType;

namespace {
const QString kVideoType = QStringLiteral("VRXtime_Video_pbtype");
const QColor kTransitionOutline = QColor::fromRgbF(0.1f, 0.9f, 0.1f, 1);
const QColor kMarkerOutline = QColor::fromRgbF(1, 0, 0, 1);
const QColor kHighlightEdge = QColor::fromRgbF(0.6f, 0.6f, 0.6f, 0.6f);
constexpr double kDropImageOpacity = 0.5;
constexpr double kMarkerOutlineWidth = 2;
}  // namespace

timeaxis::Payload VRXtimeAxisView::getPbData(const QMimeData *data)
{
    timeaxis::Payload payload = timeaxis::readPayload(data, pbTypeArr_);
    if (payload.record)
        videoPbType_ = payload.type;
    return payload;
}

void VRXtimeAxisView::initDragRec(double x, float seconds)
{
    const double w = seconds / model_.timeRat;
    if (model_.isMainRow() && videoPbType_ == kVideoType) {
        dragRect_ = model_.clipDropMarker(x, w);
    } else if (model_.isMainRow()) {
        const QRectF ghost = model_.transitionDropGhost(x, w);
        dragRect_ = QRectF();
        ensureMoveView();
        moveView_->bgColor = kTransitionOutline;
        moveView_->showImage = QImage();
        moveView_->setFrame(ghost, model_.rowHeight);
        if (moveView_->isHidden()) {
            moveView_->raise();
            moveView_->show();
        }
        moveView_->update();
    } else {
        dragRect_ = model_.freeDropMarker(x, w);
    }
    update();
}

bool VRXtimeAxisView::draggingEntered(const QMimeData *data, const QPointF &rowPoint)
{
    if (ownDragRunning_)
        return false;
    const timeaxis::Payload payload = getPbData(data);
    if (!payload.record)
        return false;
    hoverRecord_ = payload.record;
    highlighted_ = true;
    dragImage_ = payload.record->dragimage;
    initDragRec(rowPoint.x(), payload.record->currTimeLen);
    return true;
}

bool VRXtimeAxisView::draggingUpdated(const QPointF &rowPoint)
{
    if (ownDragRunning_ || !hoverRecord_)
        return false;
    isDraging_ = false;
    initDragRec(rowPoint.x(), hoverRecord_->currTimeLen);
    return true;
}

void VRXtimeAxisView::draggingExited()
{
    endHover();
}

void VRXtimeAxisView::endHover()
{
    highlighted_ = false;
    isDraging_ = false;
    hoverRecord_.reset();
    dragImage_ = QImage();
    dragRect_ = QRectF();
    if (model_.isMainRow()) {
        // Closes the gap a clip marker opened; a transition's ghost goes.
        hideMoveView();
        setCurrVideoViewRect(std::nullopt);
    }
    update();
}

bool VRXtimeAxisView::performDragOperation(const QMimeData *data, const QPointF &rowPoint)
{
    if (ownDragRunning_ || dragEndTimer_.isActive()) {
        endHover();
        return false;
    }
    const timeaxis::Payload payload = getPbData(data);
    const std::shared_ptr<VRXtimeAxisDataInfo> record = payload.record;
    if (!record) {
        endHover();
        return false;
    }
    dragEndTimer_.start();
    isDraging_ = false;
    hoverRecord_.reset();
    // Where the pointer is now (the last hover put the marker there too).
    initDragRec(rowPoint.x(), record->currTimeLen);
    record->dragimage = QImage();  // the drag's picture is no part of the item

    if (model_.isMainRow() && videoPbType_ != kVideoType) {
        const QRectF ghost = moveView_ ? moveView_->frame() : QRectF();
        QPointer<VRXtimeAxisView> self(this);
        QPointer<VRXtimeImageView> target = setTransferRect(ghost, *record);
        if (!self)
            return true;
        hideMoveView();
        highlighted_ = false;
        update();
        if (parentView_) {
            if (videoPbType_ == kTransitionType)
                container()->timeAxisView(this, target);
            else
                container()->timeAxisViewDataChanged(this);
        }
        return true;
    }
    if (!model_.isMainRow())
        record->currTimeLen = model_.timeRat * float(dragRect_.width());
    const QRectF marker = dragRect_;
    if (!(marker.width() > 0 && marker.height() > 0)) {
        endHover();
        return false;
    }
    record->currStartTime = model_.timeRat * float(marker.x());
    QPointer<VRXtimeAxisView> self(this);
    addItem(record);
    if (self)
        currselectItem(marker.x(), marker.width());
    return true;
}

// ---- Qt's drag events ----------------------------------------------------------

void VRXtimeAxisView::dragEnterEvent(QDragEnterEvent *event)
{
    timeaxis::answerDrag(event, draggingEntered(event->mimeData(), flipped(event->position(), model_.rowHeight)));
}

void VRXtimeAxisView::dragMoveEvent(QDragMoveEvent *event)
{
    timeaxis::answerDrag(event, draggingUpdated(flipped(event->position(), model_.rowHeight)));
}

void VRXtimeAxisView::dragLeaveEvent(QDragLeaveEvent *)
{
    draggingExited();
}

void VRXtimeAxisView::dropEvent(QDropEvent *event)
{
    timeaxis::answerDrag(event,
                         performDragOperation(event->mimeData(), flipped(event->position(), model_.rowHeight)));
}

// ---- the highlight --------------------------------------------------------------

void VRXtimeAxisView::paintEvent(QPaintEvent *)
{
    if (!highlighted_)
        return;
    QPainter painter(this);
    const QRectF bounds = rect();
    // Centred on what shows of the row: it is as wide as the whole timeline.
    QRectF shown = visibleRegion().boundingRect();
    if (shown.isEmpty())
        shown = bounds;
    QRadialGradient gradient(shown.center(), std::hypot(shown.width(), shown.height()) / 2);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, kHighlightEdge);
    painter.fillRect(bounds, gradient);
    if (dragRect_.width() <= 0 || dragRect_.height() <= 0)
        return;
    const QRectF marker = flipped(dragRect_, model_.rowHeight);
    if (!dragImage_.isNull()) {
        painter.setOpacity(kDropImageOpacity);
        painter.drawImage(marker, dragImage_);
        painter.setOpacity(1);
    }
    // The outline last, so that the picture does not veil it.
    painter.setPen(QPen(kMarkerOutline, kMarkerOutlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(marker.adjusted(1, 1, -1, -1));
}
