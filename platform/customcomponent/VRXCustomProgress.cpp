/*
 * Paints the bar in two layers, the background over the whole widget and then the fill over
 * fillRect(), each from its image or, without one, as a plain rounded shape.
 */
#include "VRXCustomProgress.h"

#include "VRXLook.h"

#include <QPainter>

VRXCustomProgress::VRXCustomProgress(QWidget *parent) : QProgressBar(parent), VRXComponent(this)
{
    setTextVisible(false);
}

void VRXCustomProgress::setImgProgressBg(const QImage &image)
{
    background_ = image;
    update();
}

void VRXCustomProgress::setImgProgressFill(const QImage &image)
{
    fill_ = image;
    update();
}

void VRXCustomProgress::setRound(int left, int right)
{
    roundLeft_ = left;
    roundRight_ = right;
    update();
}

QRect VRXCustomProgress::fillRect() const
{
    // Widened to 64 bits, since maximum minus minimum can overflow an int.
    const qint64 range = qint64(maximum()) - minimum();
    if (range <= 0)
        return QRect();
    // A reset bar has a value below its minimum; the clamp makes that an empty fill. With a range
    // of 0 to 200, value 50 and width 300, the fill is 300 * 50 / 200 = 75 pixels wide.
    const qint64 done = std::clamp<qint64>(qint64(value()) - minimum(), 0, range);
    if (orientation() == Qt::Vertical) {
        const int h = int(height() * done / range);
        // Vertical bars grow from the bottom edge upwards.
        return QRect(0, height() - h, width(), h);
    }
    return QRect(0, 0, int(width() * done / range), height());
}

void VRXCustomProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Qt::Orientation o = orientation();
    if (!background_.isNull()) {
        vrxlook::drawThreeSlice(painter, background_, rect(), roundLeft_, roundRight_, o);
    } else {
        const qreal r = std::min(width(), height()) / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(vrxlook::track());
        painter.drawRoundedRect(QRectF(rect()), r, r);
    }
    const QRect fill = fillRect();
    if (fill.isEmpty())
        return;
    if (!fill_.isNull()) {
        vrxlook::drawThreeSlice(painter, fill_, fill, roundLeft_, roundRight_, o);
    } else {
        // Half the shorter side gives fully round ends, also while the fill is still short.
        const qreal r = std::min(fill.width(), fill.height()) / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? vrxlook::accent() : vrxlook::textDisabled());
        painter.drawRoundedRect(QRectF(fill), r, r);
    }
}
