/*
 * Paints a background colour with an optional picture stretched over it. The setters store their
 * value and ask for a repaint, so the drawing itself happens later in paintEvent().
 */
#include "VRXImageV.h"

#include <QMouseEvent>
#include <QPainter>

VRXImageV::VRXImageV(QWidget *parent) : QWidget(parent), VRXComponent(this) {}

VRXImageV::VRXImageV(const QRect &frame, QWidget *parent) : VRXImageV(parent)
{
    setGeometry(frame);
}

void VRXImageV::setImage(const QImage &image)
{
    image_ = image;
    update();
}

void VRXImageV::setBackColor(const QColor &color)
{
    backColor_ = color;
    update();
}

void VRXImageV::setFlipped(bool flipped)
{
    flipped_ = flipped;
    update();
}

void VRXImageV::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background goes first so that it shows through transparent parts of the image.
    painter.fillRect(rect(), backColor_);
    if (showsImage() && !image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), image_);
    }
}

void VRXImageV::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps Qt from passing it on to the parent widget.
    event->accept();
}
