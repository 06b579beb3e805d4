/*
 * Turns a button into a handle that is dragged along a slider's time scale. User input by mouse,
 * keys or accessibility ends in moveByUser(), which sets the value through setIntValue() and posts
 * a notification if it changed. setIntValue() clamps the value against the other handle, then
 * place() and showTexts() bring position, texts and stepper in line. The partner handle is read
 * directly, so initWithSlider() has to bind the two to each other.
 */
#include "VRXTrimBotton.h"

#include "NotificationCenter.h"

#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

std::function<QString(int)> &formatter()
{
    // One formatter is shared by all handles; while it is empty, timeText() writes plain seconds.
    static std::function<QString(int)> format;
    return format;
}

// The slider's groove in its parent's coordinates: where time 0 and the
// maximum lie.
QRect grooveInParent(const QSlider &slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    const QRect handle =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    // The handle's centre travels from half a handle in to half a handle
    // short of the end.
    const int inset = handle.width() / 2;
    return QRect(slider.x() + inset, slider.y(), std::max(0, slider.width() - 2 * inset), slider.height());
}

}  // namespace

VRXTrimBotton::VRXTrimBotton(QWidget *parent) : VRXButtonBase(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void VRXTrimBotton::setTimeFormatter(std::function<QString(int)> format)
{
    formatter() = std::move(format);
}

QString VRXTrimBotton::timeText(int seconds)
{
    return formatter() ? formatter()(seconds) : QString::number(seconds);
}

void VRXTrimBotton::initWithSlider(QSlider *slider, int trimFlags, VRXTrimBotton *otherTrimBotton,
                                   QLineEdit *trimLength, QLineEdit *trimTime, QSpinBox *trimStepper)
{
    slider_ = slider;
    // A value other than StartHandle counts as the end handle.
    flags_ = trimFlags == StartHandle ? StartHandle : EndHandle;
    // A handle given itself as partner gets none, or its own value would limit its moves.
    other_ = otherTrimBotton != this ? otherTrimBotton : nullptr;
    lengthText_ = trimLength;
    timeText_ = trimTime;
    stepper_ = trimStepper;
    if (stepper_) {
        // Changing the range can change the stepper's value, and its signal must not come back as
        // a user's edit.
        const QSignalBlocker quiet(stepper_);
        stepper_->setRange(0, maximum());
        stepper_->setSingleStep(1);
    }
    value_ = flags_ == StartHandle ? 0 : maximum();
    // The other handle may still hold a value of an earlier scale.
    if (other_ && other_->slider_ == slider_)
        other_->value_ = std::clamp(other_->value_, 0, maximum());
    place();
    showTexts();
}

int VRXTrimBotton::maximum() const
{
    return slider_ ? std::max(0, slider_->maximum()) : 0;
}

int VRXTrimBotton::lowest() const
{
    // With the start handle at 12, the end handle can go down to 12; the start handle itself can
    // go down to 0.
    return flags_ == EndHandle && other_ ? std::min(other_->value_, maximum()) : 0;
}

int VRXTrimBotton::highest() const
{
    return flags_ == StartHandle && other_ ? std::clamp(other_->value_, 0, maximum()) : maximum();
}

void VRXTrimBotton::setIntValue(int seconds)
{
    // std::clamp needs a lower bound that is not above the upper one, which the inner max
    // guarantees.
    value_ = std::clamp(seconds, lowest(), std::max(lowest(), highest()));
    place();
    showTexts();
}

void VRXTrimBotton::reSet()
{
    value_ = flags_ == StartHandle ? 0 : maximum();
    place();
    showTexts();
}

void VRXTrimBotton::showTexts()
{
    if (timeText_)
        timeText_->setText(timeText(value_));
    if (stepper_) {
        const QSignalBlocker quiet(stepper_);
        stepper_->setValue(value_);
    }
    if (lengthText_) {
        // Without a partner the missing side is an end of the scale: a lone start handle at 20 of
        // 60 shows a length of 40.
        const int start = flags_ == StartHandle ? value_ : (other_ ? other_->value_ : 0);
        const int end = flags_ == EndHandle ? value_ : (other_ ? other_->value_ : maximum());
        lengthText_->setText(timeText(std::max(0, end - start)));
    }
}

void VRXTrimBotton::place()
{
    // The position is worked out in the coordinates of the slider's parent, so it only holds for a
    // handle with the same parent.
    if (!slider_ || parentWidget() != slider_->parentWidget())
        return;
    const QRect groove = grooveInParent(*slider_);
    const int max = maximum();
    // In a groove 200 wide with a maximum of 60, time 15 lies 50 pixels in. The 64-bit product
    // cannot overflow, and a maximum of 0 keeps the handle at the left end.
    const int centre = groove.left() + (max > 0 ? int(qint64(groove.width()) * value_ / max) : 0);
    // The start handle stands left of its point, the end handle right of it.
    const int x = flags_ == StartHandle ? centre - width() : centre;
    move(x, slider_->geometry().bottom() + 1);
}

void VRXTrimBotton::moveByUser(int seconds)
{
    const int before = value_;
    setIntValue(seconds);
    // Compared after clamping, so pushing against the other handle or the end of the scale posts
    // nothing.
    if (value_ == before)
        return;
    notifications::NotificationCenter::defaultCenter().postNotification(
        flags_ == StartHandle ? kStartTimeChange : kEndTimeChange, QVariant(value_));
}

int VRXTrimBotton::timeAtParentX(int x) const
{
    if (!slider_)
        return value_;
    const QRect groove = grooveInParent(*slider_);
    if (groove.width() <= 0)
        return 0;
    const qint64 offset = std::clamp(x - groove.left(), 0, groove.width());
    // Adding half the width rounds to the nearest second: at offset 105 of 200 with a maximum of
    // 60, (6300 + 100) / 200 gives 32, where plain division would give 31.
    return int((offset * maximum() + groove.width() / 2) / groove.width());
}

double VRXTrimBotton::accessibleMaximum() const
{
    return maximum();
}

QStringList VRXTrimBotton::accessibleActionNames() const
{
    return VRXButtonBase::accessibleActionNames()
           << QAccessibleActionInterface::increaseAction() << QAccessibleActionInterface::decreaseAction();
}

void VRXTrimBotton::doAccessibleAction(const QString &name)
{
    if (name == QAccessibleActionInterface::increaseAction())
        moveByUser(value_ + 1);
    else if (name == QAccessibleActionInterface::decreaseAction())
        moveByUser(value_ - 1);
    else
        VRXButtonBase::doAccessibleAction(name);
}

void VRXTrimBotton::mousePressEvent(QMouseEvent *event)
{
    // A left press on a bound handle starts a drag and does not reach the base class.
    if (event->button() != Qt::LeftButton || !slider_) {
        VRXButtonBase::mousePressEvent(event);
        return;
    }
    // The handle's point: its right edge (start) or left edge (end).
    const int point = flags_ == StartHandle ? width() : 0;
    // Remembers how far from its point the handle was gripped, so it does not jump on the first
    // move. A start handle 10 wide gripped at 7 gives -3.
    dragOffset_ = int(event->position().x()) - point;
    dragging_ = true;
    setDown(true);
    event->accept();
}

void VRXTrimBotton::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_) {
        VRXButtonBase::mouseMoveEvent(event);
        return;
    }
    // Parent coordinates are needed because the handle itself moves during the drag. Subtracting
    // the offset gives the point: with -3, a cursor at 97 means 100.
    const int xInParent = int(mapToParent(event->position().toPoint()).x()) - dragOffset_;
    moveByUser(timeAtParentX(xInParent));
    event->accept();
}

void VRXTrimBotton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging_) {
        VRXButtonBase::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    setDown(false);
    event->accept();
}

void VRXTrimBotton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        moveByUser(value_ - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        moveByUser(value_ + 1);
        break;
    default:
        VRXButtonBase::keyPressEvent(event);
        return;
    }
    event->accept();
}
