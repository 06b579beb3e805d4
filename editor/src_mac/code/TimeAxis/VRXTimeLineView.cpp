/*
 * Moves the needle and turns user moves into delayed seeks. The model holds x and decides on
 * presses, drags and range; syncGeometry then copies that x to the frame, the widget and the
 * slider's value, so it has to follow every change of the model's x or range. Drags and outside
 * value changes both end in requestSeek, while placement by the container moves the needle without
 * one.
 */
#include "VRXTimeLineView.h"

#include "TimeAxisGeometry.h"
#include "VRXtimeParentView.h"

#include <QMouseEvent>
#include <QPainter>

#include <climits>
#include <cmath>

using timeaxis::flipped;

VRXTimeLineView::VRXTimeLineView(VRXtimeParentView *container) : QAbstractSlider(container), container_(container)
{
    setObjectName(QStringLiteral("VRXTimeLineView"));
    setAccessibleName(objectName());
    setAccessibleDescription(objectName());
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::TabFocus);
    setAcceptDrops(true);
    seekTimer_.setSingleShot(true);
    seekTimer_.setInterval(kSeekDelayMs);
    connect(&seekTimer_, &QTimer::timeout, container_, &VRXtimeParentView::vrxchangeFrameEvent);
}

void VRXTimeLineView::setImage(const QImage &image)
{
    image_ = image;
    update();
}

void VRXTimeLineView::setFrame(const QRectF &frame, double height)
{
    frame_ = frame;
    containerHeight_ = height;
    model_.moveUnchecked(frame.x());
    syncGeometry();
}

bool VRXTimeLineView::setFrameX(double x)
{
    // A refused x leaves frame, widget and slider value as they were.
    if (!model_.setFrameX(x))
        return false;
    syncGeometry();
    return true;
}

void VRXTimeLineView::moveUnchecked(double x)
{
    model_.moveUnchecked(x);
    syncGeometry();
}

void VRXTimeLineView::setRange(double minValue, double maxValue)
{
    model_.minValue = minValue;
    model_.maxValue = maxValue;
    syncGeometry();
}

void VRXTimeLineView::setGrip(const QRectF &operaRect)
{
    model_.operaRect = operaRect;
    model_.isUserArea = true;
}

void VRXTimeLineView::syncGeometry()
{
    frame_.moveLeft(model_.x());
    setGeometry(timeaxis::widgetRect(frame_, containerHeight_));
    // The slider's value mirrors the frame, without feeding back.
    syncing_ = true;
    const auto clampInt = [](double v) { return int(std::clamp(std::lround(v), long(INT_MIN), long(INT_MAX))); };
    setMinimum(clampInt(model_.minValue));
    // The maximum is held at or above the minimum even when the range is shorter than the end
    // margin.
    setMaximum(std::max(minimum(), clampInt(model_.maxValue - PlayheadModel::kEndMargin)));
    // The value is x rounded, so x 12.6 reads as 13; the model keeps the exact 12.6.
    setValue(clampInt(model_.x()));
    syncing_ = false;
}

void VRXTimeLineView::sliderChange(SliderChange change)
{
    QAbstractSlider::sliderChange(change);
    // The setters in syncGeometry also land here. Without the syncing_ test, placing the needle
    // would count as a user's move and start a seek. A value the model refuses is set back from
    // its x below.
    if (syncing_ || change != SliderValueChange)
        return;
    // A value set from outside (keys, an accessibility client): a user's move.
    if (model_.isEnable && setFrameX(value()))
        requestSeek();
    else
        syncGeometry();
}

void VRXTimeLineView::requestSeek()
{
    seekTimer_.start();
}

QPointF VRXTimeLineView::toContainer(const QPointF &widgetPoint) const
{
    const QPointF own = flipped(widgetPoint, frame_.height());
    // In bottom-left points topLeft() is the frame's lower left corner: own point (5, 40) in a
    // frame at (100, 20) is (105, 60) in the container.
    return own + frame_.topLeft();
}

bool VRXTimeLineView::mouseDown(const QPointF &containerPoint, const QPointF &own)
{
    return model_.press(containerPoint, own);
}

bool VRXTimeLineView::mouseDragged(const QPointF &containerPoint, const QPointF &own)
{
    const PlayheadModel::DragStep step = model_.drag(containerPoint.x(), own.y(), frame_.width());
    // Returning false makes mouseMoveEvent ignore the event, so Qt offers it to the container.
    if (step.handedOn)
        return false;
    syncGeometry();
    if (step.seek)
        requestSeek();
    container_->autoscroll(containerPoint);
    update();
    return true;
}

void VRXTimeLineView::mouseUp()
{
    model_.release();
}

void VRXTimeLineView::mousePressEvent(QMouseEvent *event)
{
    const QPointF own = flipped(event->position(), frame_.height());
    if (event->button() != Qt::LeftButton || !mouseDown(toContainer(event->position()), own))
        event->ignore();  // the container's press
    else
        event->accept();
}

void VRXTimeLineView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF own = flipped(event->position(), frame_.height());
    // A move event has no button of its own, so the held buttons are tested instead of button().
    if (!(event->buttons() & Qt::LeftButton) || !mouseDragged(toContainer(event->position()), own))
        event->ignore();
    else
        event->accept();
}

void VRXTimeLineView::mouseReleaseEvent(QMouseEvent *event)
{
    mouseUp();
    event->ignore();  // the container hides the rows' ghosts
}

void VRXTimeLineView::paintEvent(QPaintEvent *)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(kOpacity);
    painter.drawImage(QPointF(0, 0), image_);
}
