/*
 * Turns presses and arrow keys into steps of a bounded value and paints two halves that show the
 * pointer's state. Mouse handlers record the hovered and pressed halves, stateOf() turns these
 * into one state per half, and paintEvent picks an image or a drawn face from it. Mouse and key
 * input both go through stepByUser(), which changes the value first and then reports the user's
 * action.
 */
#include "VRXImageStepper.h"

#include "VRXLook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

VRXImageStepper::VRXImageStepper(QWidget *parent) : QWidget(parent), VRXComponent(this), VRXValueRange(0, 59)
{
    // Without tracking, move events arrive only while a button is held, and hovered_ would not
    // follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void VRXImageStepper::setUpButtonImageNormal(const QImage &normal, const QImage &move, const QImage &down)
{
    up_[0] = normal;
    up_[1] = move;
    up_[2] = down;
}

void VRXImageStepper::setDownButtonImageNormal(const QImage &normal, const QImage &move, const QImage &down)
{
    down_[0] = normal;
    down_[1] = move;
    down_[2] = down;
}

void VRXImageStepper::resetImage()
{
    update();
}

namespace {

// Disabled shares the normal image, and a missing hover or pressed image falls back to it too. The
// result is null only when the normal image is also missing.
QImage stateImage(const QImage (&images)[3], VRXImageStepper::State state)
{
    const int i = state == VRXImageStepper::State::Hover ? 1 : state == VRXImageStepper::State::Pressed ? 2 : 0;
    return images[i].isNull() ? images[0] : images[i];
}

}  // namespace

QImage VRXImageStepper::upImage(State state) const
{
    return stateImage(up_, state);
}

QImage VRXImageStepper::downImage(State state) const
{
    return stateImage(down_, state);
}




void VRXImageStepper::valueDidChange(double value)
{
    emit valueChanged(value);
}

// Wrapping jumps to the opposite end and drops the excess: in 0 to 59 with an increment of 5, a
// step up from 57 reaches 62 and gives 0, not 3. An equal minimum and maximum leave nothing to
// wrap.
void VRXImageStepper::stepByUser(double steps)
{
    double next = doubleValue() + steps * increment_;
    if (wraps_ && maxValue() > minValue()) {
        if (next > maxValue())
            next = minValue();
        else if (next < minValue())
            next = maxValue();
    }
    // The value is set before the action is reported, so a listener to action() reads the new
    // value.
    setDoubleValue(next);
    valueSetByUser();
}

// Disabled outranks pressed, and pressed outranks hover, so a half held down keeps its pressed
// look while the pointer is over it.
VRXImageStepper::State VRXImageStepper::stateOf(Half half) const
{
    if (!isEnabled())
        return State::Disabled;
    if (pressed_ == half)
        return State::Pressed;
    return hovered_ == half ? State::Hover : State::Normal;
}

QRect VRXImageStepper::halfRect(Half half) const
{
    // An odd height gives its spare pixel to the lower half: 25 splits into 12 and 13, with no gap
    // between them.
    const int upper = height() / 2;
    if (half == Half::Up)
        return QRect(0, 0, width(), upper);
    if (half == Half::Down)
        return QRect(0, upper, width(), height() - upper);
    return QRect();
}

VRXImageStepper::Half VRXImageStepper::halfAt(const QPoint &pos) const
{
    if (halfRect(Half::Up).contains(pos))
        return Half::Up;
    if (halfRect(Half::Down).contains(pos))
        return Half::Down;
    return Half::None;
}




void VRXImageStepper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (Half half : {Half::Up, Half::Down}) {
        const QRect r = halfRect(half);
        const State state = stateOf(half);
        const QImage image = half == Half::Up ? upImage(state) : downImage(state);
        // Each half decides for itself, so one can show a skin image while the other draws the
        // plain face.
        if (!image.isNull()) {
            vrxlook::drawImageStretched(painter, image, r);
            continue;
        }
        vrxlook::Face face = vrxlook::Face::Normal;
        if (state == State::Hover)
            face = vrxlook::Face::Hover;
        else if (state == State::Pressed)
            face = vrxlook::Face::Pressed;
        else if (state == State::Disabled)
            face = vrxlook::Face::Disabled;
        vrxlook::drawFace(painter, r, face, 3);
        vrxlook::drawArrow(painter, r, half == Half::Up ? Qt::UpArrow : Qt::DownArrow, vrxlook::textFor(this));
    }
}

void VRXImageStepper::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = halfAt(event->position().toPoint());
    update();
    // The step happens on the press, not on the release, and once per press.
    if (pressed_ != Half::None)
        stepByUser(pressed_ == Half::Up ? 1 : -1);
}

void VRXImageStepper::mouseMoveEvent(QMouseEvent *event)
{
    const Half half = halfAt(event->position().toPoint());
    // Repaints only when the pointer crosses into another half, not on every move.
    if (half != hovered_) {
        hovered_ = half;
        update();
    }
}

void VRXImageStepper::mouseReleaseEvent(QMouseEvent *)
{
    pressed_ = Half::None;
    update();
}

void VRXImageStepper::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        stepByUser(1);
    else if (event->key() == Qt::Key_Down)
        stepByUser(-1);
    else
        QWidget::keyPressEvent(event);
}

bool VRXImageStepper::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Leave:
    case QEvent::HoverLeave:
        // No move event follows once the pointer has left, so the hover is cleared here; the event
        // still goes on to QWidget.
        hovered_ = Half::None;
        update();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}
