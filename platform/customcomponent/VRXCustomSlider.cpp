/*
 * Maps a value to a knob position and a pointer position back to a value, along a straight bar or
 * around a ring. The value and its range live in VRXValueRange; fraction() feeds knobRect(), from
 * which the bar's fill follows, and valueAt() is the inverse used by the mouse handlers. Mouse and
 * key input set the value first and then send the actions, so a receiver reads the new value. The
 * geometry is computed on each call from the skin rectangles and the current frame, so nothing
 * cached has to be refreshed after a move or resize.
 */
#include "VRXCustomSlider.h"

#include "VRXLook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// Size of the plain knob and thickness of the plain track.
constexpr qreal kPlainKnob = 14;
constexpr qreal kPlainTrack = 4;
// Key steps per Page Up / Page Down.
constexpr double kPageSteps = 10;

// Colours the plain knob only; a knob image looks the same in every state.
QColor knobColour(VRXCustomSlider::State state)
{
    switch (state) {
    case VRXCustomSlider::State::Hover:
        return QColor(0xf2, 0xf3, 0xf5);
    case VRXCustomSlider::State::Pressed:
        return vrxlook::accent().lighter(120);
    case VRXCustomSlider::State::Disabled:
        return vrxlook::textDisabled();
    case VRXCustomSlider::State::Normal:
        break;
    }
    return QColor(0xd4, 0xd6, 0xdb);
}

}  // namespace

VRXCustomSlider::VRXCustomSlider(QWidget *parent) : QWidget(parent), VRXComponent(this), VRXValueRange(0, 1)
{
    // Without tracking, moves arrive only while a button is held, and the knob could not light up
    // under a passing pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void VRXCustomSlider::setImage(const QImage &image)
{
    image_ = image;
    update();
}




// A range of 0 to 50 without a set step gives 0.5. An empty or inverted range gives 0, so keys
// leave the value where it is.
double VRXCustomSlider::increment() const
{
    if (increment_ > 0)
        return increment_;
    return maxValue() > minValue() ? (maxValue() - minValue()) / 100.0 : 0.0;
}


void VRXCustomSlider::setTarget(QObject *target)
{
    target_ = target;
    // A QPointer is null both when no target was set and when the target has been destroyed; this
    // flag lets send() tell the two apart.
    hasTarget_ = target != nullptr;
}

// Nothing is repainted, because painting does not read the copy rectangles.
void VRXCustomSlider::setSlideButtonNormalImageCopyRect(const QRect &normal, const QRect &move, const QRect &down)
{
    buttonCopyRects_[0] = normal;
    buttonCopyRects_[1] = move;
    buttonCopyRects_[2] = down;
}

void VRXCustomSlider::setImgSliderBt(const QImage &image)
{
    buttonImage_ = image;
    update();
}

void VRXCustomSlider::setSliderButtonDrawRect(const QRect &rect)
{
    buttonDrawRect_ = rect;
    update();
}

void VRXCustomSlider::setBackgroundRoundLeft(int left, int right)
{
    backgroundRoundLeft_ = left;
    backgroundRoundRight_ = right;
    update();
}

void VRXCustomSlider::setSlideBackgroundImageCopyRect(const QRect &rect)
{
    backgroundCopyRect_ = rect;
}

void VRXCustomSlider::setImgSliderBg(const QImage &image)
{
    backgroundImage_ = image;
    update();
}

void VRXCustomSlider::setSliderBackgroundImageDrawRect(const QRect &rect)
{
    backgroundDrawRect_ = rect;
    update();
}

void VRXCustomSlider::setFillRoundLeft(int left, int right)
{
    fillRoundLeft_ = left;
    fillRoundRight_ = right;
    update();
}

void VRXCustomSlider::setImgSliderFill(const QImage &image)
{
    fillImage_ = image;
    update();
}

void VRXCustomSlider::setSlideFillImageCopyRect(const QRect &rect)
{
    fillCopyRect_ = rect;
}

void VRXCustomSlider::setSliderFillImageDrawRect(const QRect &rect)
{
    fillDrawRect_ = rect;
    update();
}

// Angles are stored as given, because their difference carries the direction. The default 225 to
// -45 is a sweep of -270, clockwise over the top; writing -45 as 315 would make it +90,
// counter-clockwise through the bottom.
void VRXCustomSlider::setLeftAngle(double degrees)
{
    leftAngle_ = degrees;
    update();
}

void VRXCustomSlider::setRightAngle(double degrees)
{
    rightAngle_ = degrees;
    update();
}

void VRXCustomSlider::setInRadius(double radius)
{
    inRadius_ = std::max(0.0, radius);
    update();
}

void VRXCustomSlider::setOutRadius(double radius)
{
    // Any radius above 0 switches the slider to its ring form, so a negative one is stored as 0
    // and means a bar.
    outRadius_ = std::max(0.0, radius);
    update();
}

void VRXCustomSlider::setCirclePoint(const QPointF &point)
{
    circlePoint_ = point;
    update();
}

// With the slider at (100, 50) in its parent, a skin rectangle at (110, 60) lands at (10, 10).
QRectF VRXCustomSlider::own(const QRect &parentRect) const
{
    return QRectF(parentRect).translated(-QPointF(pos()));
}

// A point of (0, 0) counts as not set and puts the ring in the middle of the slider.
QPointF VRXCustomSlider::circleCentre() const
{
    return circlePoint_.isNull() ? QRectF(rect()).center() : circlePoint_ - QPointF(pos());
}

double VRXCustomSlider::knobExtent() const
{
    if (!buttonDrawRect_.isEmpty())
        return vertical() ? buttonDrawRect_.height() : buttonDrawRect_.width();
    // The plain knob shrinks with a thin slider: 10 pixels of height give a knob of 10, not 14.
    return std::min<qreal>(kPlainKnob, vertical() ? width() : height());
}

QRectF VRXCustomSlider::trackRect() const
{
    if (isCircular()) {
        const QPointF c = circleCentre();
        return QRectF(c.x() - outRadius_, c.y() - outRadius_, 2 * outRadius_, 2 * outRadius_);
    }
    if (!backgroundDrawRect_.isEmpty())
        return own(backgroundDrawRect_);
    if (vertical())
        return QRectF((width() - kPlainTrack) / 2, 0, kPlainTrack, height());
    return QRectF(0, (height() - kPlainTrack) / 2, width(), kPlainTrack);
}

// The skin's knob rectangle supplies the size and, on a bar, the position across the track; the
// position along it comes from the value.
QRectF VRXCustomSlider::knobRect() const
{
    const double f = fraction();
    QSizeF size(knobExtent(), knobExtent());
    if (!buttonDrawRect_.isEmpty())
        size = buttonDrawRect_.size();
    if (isCircular()) {
        // With the default angles a fraction of 0.5 gives 225 - 135 = 90 degrees, the top of the
        // ring.
        const double degrees = leftAngle_ + f * (rightAngle_ - leftAngle_);
        const double radians = degrees * M_PI / 180.0;
        const double r = (inRadius_ + outRadius_) / 2;
        const QPointF c = circleCentre();
        QRectF knob(QPointF(), size);
        // The sine is subtracted because y grows downwards on the screen while the angles run
        // counter-clockwise.
        knob.moveCenter(QPointF(c.x() + r * std::cos(radians), c.y() - r * std::sin(radians)));
        return knob;
    }
    const QRectF track = trackRect();
    const QRectF drawn = buttonDrawRect_.isEmpty() ? QRectF() : own(buttonDrawRect_);
    if (vertical()) {
        // The knob stays inside the track, so it travels the track's length less its own. A knob
        // longer than the track has no travel and rests at the start.
        const double travel = std::max(0.0, track.height() - size.height());
        const double left = drawn.isNull() ? (width() - size.width()) / 2 : drawn.left();
        // The minimum is at the bottom, so a growing fraction moves the knob up.
        return QRectF(left, track.bottom() - size.height() - f * travel, size.width(), size.height());
    }
    const double travel = std::max(0.0, track.width() - size.width());
    const double top = drawn.isNull() ? (height() - size.height()) / 2 : drawn.top();
    // On a track 200 wide with a knob of 14, the travel is 186 and a fraction of 0.5 puts the
    // knob's left edge at 93.
    return QRectF(track.left() + f * travel, top, size.width(), size.height());
}

// The fill ends at the knob's centre, so its end lies beneath the knob. The clamp keeps it within
// its own base, which may be shorter than the track. For a ring this is just the bounding square;
// drawRing() does the cutting.
QRectF VRXCustomSlider::fillRect() const
{
    if (isCircular())
        return trackRect();
    const QRectF base = fillDrawRect_.isEmpty() ? trackRect() : own(fillDrawRect_);
    const QPointF knobCentre = knobRect().center();
    if (vertical()) {
        const double top = std::clamp(knobCentre.y(), base.top(), base.bottom());
        return QRectF(base.left(), top, base.width(), base.bottom() - top);
    }
    const double right = std::clamp(knobCentre.x(), base.left(), base.right());
    return QRectF(base.left(), base.top(), right - base.left(), base.height());
}

VRXCustomSlider::State VRXCustomSlider::visualState() const
{
    if (!isEnabled())
        return State::Disabled;
    if (pressed_)
        return State::Pressed;
    return hovered_ ? State::Hover : State::Normal;
}

// Inverts knobRect(), and must use the same track, knob size and angles, or the knob would jump
// away from the pointer when pressed. Where there is no range, sweep or travel it returns the
// minimum instead of dividing by zero.
double VRXCustomSlider::valueAt(const QPointF &pos) const
{
    const double min = minValue(), max = maxValue();
    if (!(max > min))
        return min;
    double f = 0;
    if (isCircular()) {
        const QPointF c = circleCentre();
        const double sweep = rightAngle_ - leftAngle_;
        if (sweep == 0)
            return min;
        double angle = std::atan2(-(pos.y() - c.y()), pos.x() - c.x()) * 180.0 / M_PI;
        // The turn of the angle nearest to the middle of the sweep.
        const double middle = leftAngle_ + sweep / 2;
        // atan2 gives -180 to 180, while the sweep may go beyond. With the default angles, a
        // pointer at the lower left reads -135; the middle is 90, so one turn is added, giving 225
        // and a fraction of 0.
        angle += 360.0 * std::round((middle - angle) / 360.0);
        f = (angle - leftAngle_) / sweep;
    } else {
        const QRectF track = trackRect();
        const QSizeF knob = knobRect().size();
        const double travel = vertical() ? track.height() - knob.height() : track.width() - knob.width();
        if (travel <= 0)
            return min;
        // Half the knob is taken off so that its centre goes under the pointer: at x = 100 on a
        // track of 200 with a knob of 14, (100 - 7) / 186 = 0.5.
        f = vertical() ? (track.bottom() - knob.height() / 2 - pos.y()) / travel
                       : (pos.x() - track.left() - knob.width() / 2) / travel;
    }
    // Pointers beyond a bar's ends or in the gap of a ring fall outside 0 to 1 and settle on the
    // nearer end.
    return min + std::clamp(f, 0.0, 1.0) * (max - min);
}

void VRXCustomSlider::send(const Action &action)
{
    if (!action || (hasTarget_ && target_.isNull()))
        return;
    action(this);
}

void VRXCustomSlider::valueDidChange(double value)
{
    update();
    emit valueChanged(value);
}

// The main action follows even if the value stayed the same, as with an arrow key at the end of
// the range.
void VRXCustomSlider::setByUser(double value)
{
    setDoubleValue(value);
    valueSetByUser();
}

void VRXCustomSlider::stepByUser(double steps)
{
    setByUser(doubleValue() + steps * increment());
}

void VRXCustomSlider::valueSetByUser()
{
    send(action_);
    emit actionTriggered();
}




void VRXCustomSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it fades images and plain shapes alike.
    if (!isEnabled())
        painter.setOpacity(0.6);
    vrxlook::drawImageStretched(painter, image_, rect());
    if (isCircular())
        drawRing(painter);
    else
        drawBar(painter);
    // Drawn after the track and fill, since it has to cover the end of the fill.
    const QRectF knob = knobRect();
    if (!buttonImage_.isNull()) {
        vrxlook::drawImageStretched(painter, buttonImage_, knob);
    } else {
        painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
        painter.setBrush(knobColour(visualState()));
        // The half-pixel inset keeps the one-pixel outline inside the knob's rectangle.
        painter.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (hasFocus() && buttonImage_.isNull()) {
        painter.setPen(QPen(vrxlook::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(knob.adjusted(-1, -1, 1, 1));
    }
}

void VRXCustomSlider::drawBar(QPainter &painter) const
{
    const Qt::Orientation o = vertical() ? Qt::Vertical : Qt::Horizontal;
    const QRectF track = trackRect();
    if (!backgroundImage_.isNull()) {
        vrxlook::drawThreeSlice(painter, backgroundImage_, track, backgroundRoundLeft_, backgroundRoundRight_, o);
    } else {
        const qreal r = std::min(track.width(), track.height()) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(vrxlook::track());
        painter.drawRoundedRect(track, r, r);
    }
    const QRectF fill = fillRect();
    if (fill.width() <= 0 || fill.height() <= 0)
        return;
    if (!fillImage_.isNull()) {
        vrxlook::drawThreeSlice(painter, fillImage_, fill, fillRoundLeft_, fillRoundRight_, o);
    } else {
        const qreal r = std::min(fill.width(), fill.height()) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(vrxlook::accent());
        painter.drawRoundedRect(fill, r, r);
    }
}

void VRXCustomSlider::drawRing(QPainter &painter) const
{
    const QPointF c = circleCentre();
    // The ring is a thick pen stroke along its middle radius: radii of 40 and 50 give a pen of 10
    // at radius 45. The thickness is at least 1, so equal radii still show a line.
    const double middle = (inRadius_ + outRadius_) / 2;
    const double thickness = std::max(1.0, outRadius_ - inRadius_);
    const QRectF arcRect(c.x() - middle, c.y() - middle, 2 * middle, 2 * middle);
    const double sweep = rightAngle_ - leftAngle_;
    const double done = fraction() * sweep;
    if (!backgroundImage_.isNull()) {
        vrxlook::drawImageStretched(painter, backgroundImage_,
                                    backgroundDrawRect_.isEmpty() ? trackRect() : own(backgroundDrawRect_));
    } else {
        painter.setPen(QPen(vrxlook::track(), thickness, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // drawArc() counts in sixteenths of a degree: 225 becomes 3600 and a sweep of -270 becomes
        // -4320, negative meaning clockwise. arcTo() below takes whole degrees.
        painter.drawArc(arcRect, int(leftAngle_ * 16), int(sweep * 16));
    }
    if (done == 0)
        return;
    if (!fillImage_.isNull()) {
        // The fill image shows through the sector swept so far.
        QPainterPath sector(c);
        sector.arcTo(trackRect(), leftAngle_, done);
        sector.closeSubpath();
        // Saved so that the sector's clip does not also cut the knob, which is painted afterwards
        // with the same painter.
        painter.save();
        painter.setClipPath(sector);
        vrxlook::drawImageStretched(painter, fillImage_, fillDrawRect_.isEmpty() ? trackRect() : own(fillDrawRect_));
        painter.restore();
    } else {
        painter.setPen(QPen(vrxlook::accent(), thickness, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(arcRect, int(leftAngle_ * 16), int(done * 16));
    }
}

void VRXCustomSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Left for the parent widget to handle.
        event->ignore();
        return;
    }
    pressed_ = true;
    // The value is set before the signal and the mouse-down action, so both see where the press
    // landed. The main action waits for a drag or the release.
    setDoubleValue(valueAt(event->position()));
    emit sliderPressed();
    send(mouseDownAction_);
    update();
}

void VRXCustomSlider::mouseMoveEvent(QMouseEvent *event)
{
    // Hover means being over the knob, not the whole slider, and is tracked during a drag as well.
    const bool overKnob = knobRect().contains(event->position());
    if (overKnob != hovered_) {
        hovered_ = overKnob;
        update();
    }
    if (!pressed_)
        return;
    setDoubleValue(valueAt(event->position()));
    emit sliderMoved(doubleValue());
    send(mouseDraggedAction_);
    if (continuous_) {
        send(action_);
        emit actionTriggered();
    }
}

void VRXCustomSlider::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only if the press began here with the left button.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    // Cleared before the actions run, so visualState() no longer reports a press to them. The
    // value is the one left by the last press or move; the release position is not read.
    pressed_ = false;
    update();
    send(mouseUpAction_);
    emit sliderReleased();
    send(action_);
    emit actionTriggered();
}

// Right and Up raise the value whichever way the slider lies. Unhandled keys go to QWidget, which
// passes them on to the parent.
void VRXCustomSlider::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        stepByUser(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        stepByUser(1);
        break;
    case Qt::Key_PageDown:
        stepByUser(-kPageSteps);
        break;
    case Qt::Key_PageUp:
        stepByUser(kPageSteps);
        break;
    case Qt::Key_Home:
        setByUser(minValue());
        break;
    case Qt::Key_End:
        setByUser(maxValue());
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool VRXCustomSlider::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Leave:
    case QEvent::HoverLeave:
        // Once the pointer has left, no further move arrives to clear the flag, and the knob would
        // stay lit.
        hovered_ = false;
        update();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}
