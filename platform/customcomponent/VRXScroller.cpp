/*
 * Draws a scroll bar from images or plain shapes and turns mouse input into slider actions.
 * partRect() is the single source of geometry: painting, hit testing and dragging all go through
 * it, so they agree on where each part lies. A press stores the part in pressed_, moves drag the
 * knob by way of valueAtKnobOffset(), and the release clears it. The value, its range and its
 * signals stay with Qt's slider base.
 */
#include "VRXScroller.h"

#include "VRXLook.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Thickness of a bar the skin does not size, and the shortest knob.
constexpr int kPlainThickness = 12;
constexpr int kMinKnob = 16;
}  // namespace

VRXScroller::VRXScroller(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent), VRXComponent(this)
{
    // Without tracking, moves arrive only while a button is held, and hovered_ would not follow
    // the pointer.
    setMouseTracking(true);
}

void VRXScroller::setHrizionalScroller(const QImage &image, int leftRound, int rightRound)
{
    horizontal_.track = image;
    horizontal_.trackStart = leftRound;
    horizontal_.trackEnd = rightRound;
    update();
}

void VRXScroller::setHrizionalKnob(const QImage &image, int leftRound, int rightRound)
{
    horizontal_.knob = image;
    horizontal_.knobStart = leftRound;
    horizontal_.knobEnd = rightRound;
    update();
}

void VRXScroller::setHrizionalUpNorImage(const QImage &normal, const QImage &down)
{
    horizontal_.upNormal = normal;
    horizontal_.upDown = down;
    update();
}

void VRXScroller::setHrizionalDownNorImage(const QImage &normal, const QImage &down)
{
    horizontal_.downNormal = normal;
    horizontal_.downDown = down;
    update();
}

void VRXScroller::setScroller(const QImage &image, int topRound, int bottomRound)
{
    vertical_.track = image;
    vertical_.trackStart = topRound;
    vertical_.trackEnd = bottomRound;
    update();
}

void VRXScroller::setKnob(const QImage &image, int topRound, int bottomRound)
{
    vertical_.knob = image;
    vertical_.knobStart = topRound;
    vertical_.knobEnd = bottomRound;
    update();
}

void VRXScroller::setUpNorImage(const QImage &normal, const QImage &down)
{
    vertical_.upNormal = normal;
    vertical_.upDown = down;
    update();
}

void VRXScroller::setDownNorImage(const QImage &normal, const QImage &down)
{
    vertical_.downNormal = normal;
    vertical_.downDown = down;
    update();
}

QSize VRXScroller::sizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(100, kPlainThickness) : QSize(kPlainThickness, 100);
}

// One normal image is enough to reserve room at both ends; a pressed image alone reserves none.
bool VRXScroller::hasButtons() const
{
    return !skin().upNormal.isNull() || !skin().downNormal.isNull();
}

int VRXScroller::length() const
{
    return orientation() == Qt::Horizontal ? width() : height();
}

int VRXScroller::thickness() const
{
    return orientation() == Qt::Horizontal ? height() : width();
}

// Example: a horizontal bar 200 by 12 with buttons, range 0 to 300, page step 100, value 150. The
// buttons take 12 each, leaving a track of 176; the knob is 176 * 100 / 400 = 44 long and has 132
// to travel. Its offset is 132 * 150 / 300 = 66, so it starts at 78.
QRect VRXScroller::partRect(Part part) const
{
    const int len = length(), thick = thickness();
    // Half the length is the limit, so the buttons never overlap: a bar 20 long and 12 thick gets
    // two of 10 and no track.
    const int button = hasButtons() ? std::min(thick, len / 2) : 0;
    auto along = [&](int start, int extent) {
        return orientation() == Qt::Horizontal ? QRect(start, 0, extent, thick) : QRect(0, start, thick, extent);
    };
    const int trackStart = button, trackLength = std::max(0, len - 2 * button);
    switch (part) {
    case Part::DecreaseButton:
        return button > 0 ? along(0, button) : QRect();
    case Part::IncreaseButton:
        return button > 0 ? along(len - button, button) : QRect();
    case Part::Track:
        return along(trackStart, trackLength);
    case Part::Knob: {
        // Computed in 64 bits because maximum minus minimum can overflow an int.
        const qint64 range = qint64(maximum()) - minimum();
        if (range <= 0 || trackLength <= 0)
            return QRect();  // nothing to scroll: no knob
        const qint64 total = range + std::max(1, pageStep());
        // The lower bound shrinks with the track, as std::clamp needs its low bound not above its
        // high one. On a track of 10 the knob is 10 long and cannot travel.
        const int knob = std::clamp(int(trackLength * qint64(std::max(1, pageStep())) / total),
                                    std::min(kMinKnob, trackLength), trackLength);
        const int travel = trackLength - knob;
        const int offset = int(travel * (qint64(value()) - minimum()) / range);
        return along(trackStart + offset, knob);
    }
    case Part::None:
        break;
    }
    return QRect();
}

VRXScroller::Part VRXScroller::partAt(const QPoint &pos) const
{
    // The knob lies on the track, so it must be tested before it; otherwise a press on the knob
    // would count as a page step.
    for (Part part : {Part::DecreaseButton, Part::IncreaseButton, Part::Knob, Part::Track}) {
        if (partRect(part).contains(pos))
            return part;
    }
    return Part::None;
}

// The reverse of the knob's placing in partRect(), rounded to the nearest value. With the numbers
// there, offset 66 gives (300 * 66 + 66) / 132 = 150. Offsets beyond either end are clamped, and a
// knob without travel gives the minimum instead of dividing by zero.
int VRXScroller::valueAtKnobOffset(int offset) const
{
    const QRect track = partRect(Part::Track), knob = partRect(Part::Knob);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int travel = horizontal ? track.width() - knob.width() : track.height() - knob.height();
    if (travel <= 0)
        return minimum();
    const qint64 range = qint64(maximum()) - minimum();
    const int clamped = std::clamp(offset, 0, travel);
    return minimum() + int((range * clamped + travel / 2) / travel);
}

void VRXScroller::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Skin &s = skin();
    const Qt::Orientation o = orientation();
    const QRect track = partRect(Part::Track);
    if (!s.track.isNull()) {
        vrxlook::drawThreeSlice(painter, s.track, track, s.trackStart, s.trackEnd, o);
    } else {
        // Fills the whole bar, the button ends included, whereas a track image covers only the
        // track.
        painter.fillRect(rect(), vrxlook::windowBackground());
    }
    const QRect knob = partRect(Part::Knob);
    if (!knob.isEmpty()) {
        if (!s.knob.isNull()) {
            vrxlook::drawThreeSlice(painter, s.knob, knob, s.knobStart, s.knobEnd, o);
        } else {
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF k = QRectF(knob).adjusted(2, 2, -2, -2);
            // Half the shorter side makes the ends fully round: a knob 44 by 12 is drawn 40 by 8
            // with radius 4.
            const qreal r = std::min(k.width(), k.height()) / 2;
            const bool active = pressed_ == Part::Knob || hovered_ == Part::Knob;
            painter.setPen(Qt::NoPen);
            painter.setBrush(active ? vrxlook::textDisabled().lighter(130) : vrxlook::textDisabled());
            painter.drawRoundedRect(k, r, r);
        }
    }
    auto drawButton = [&](Part part, const QImage &normal, const QImage &down) {
        const QRect r = partRect(part);
        if (r.isEmpty())
            return;
        // A button without a pressed image keeps its normal one while held.
        const QImage &image = pressed_ == part && !down.isNull() ? down : normal;
        vrxlook::drawImageStretched(painter, image, r);
    };
    drawButton(Part::DecreaseButton, s.upNormal, s.upDown);
    drawButton(Part::IncreaseButton, s.downNormal, s.downDown);
}

void VRXScroller::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    pressed_ = partAt(pos);
    // Only a grabbed knob counts as a slider held down; steps and pages go through
    // triggerAction(), which keeps the value in range.
    setSliderDown(pressed_ == Part::Knob);
    switch (pressed_) {
    case Part::DecreaseButton:
        triggerAction(SliderSingleStepSub);
        break;
    case Part::IncreaseButton:
        triggerAction(SliderSingleStepAdd);
        break;
    case Part::Track: {
        const QRect knob = partRect(Part::Knob);
        const bool before = orientation() == Qt::Horizontal ? pos.x() < knob.left() : pos.y() < knob.top();
        triggerAction(before ? SliderPageStepSub : SliderPageStepAdd);
        break;
    }
    case Part::Knob: {
        const QRect knob = partRect(Part::Knob);
        // Where the knob was grabbed, so it does not jump to the pointer. Grabbed at 90 with its
        // edge at 78, this is 12; moving to 100 with the track starting at 12 gives offset 76.
        dragOffset_ = orientation() == Qt::Horizontal ? pos.x() - knob.left() : pos.y() - knob.top();
        break;
    }
    case Part::None:
        break;
    }
    update();
}

void VRXScroller::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (pressed_ == Part::Knob) {
        const QRect track = partRect(Part::Track);
        const int offset = orientation() == Qt::Horizontal ? pos.x() - dragOffset_ - track.left()
                                                           : pos.y() - dragOffset_ - track.top();
        // Unlike setValue(), this respects the slider's tracking setting and emits sliderMoved
        // during the drag.
        setSliderPosition(valueAtKnobOffset(offset));
    }
    const Part part = partAt(pos);
    // Repaints only when the pointer crosses into another part, not on each move.
    if (part != hovered_) {
        hovered_ = part;
        update();
    }
}

void VRXScroller::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = Part::None;
    setSliderDown(false);
    update();
}

bool VRXScroller::event(QEvent *e)
{
    // No move event follows once the pointer has left, so the hover must be cleared here.
    if (e->type() == QEvent::Leave || e->type() == QEvent::HoverLeave) {
        hovered_ = Part::None;
        update();
    }
    return QScrollBar::event(e);
}
