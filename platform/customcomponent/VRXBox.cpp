/*
 * Fills the box with its colour, once a valid one is set, before the frame paints, and refreshes
 * the accessible name on title changes.
 */
#include "VRXBox.h"

#include <QPainter>

VRXBox::VRXBox(QWidget *parent) : QFrame(parent), VRXComponent(this)
{
    setFrameShape(QFrame::NoFrame);
}

void VRXBox::setFillColor(const QColor &color)
{
    fill_ = color;
    update();
}

void VRXBox::setTitle(const QString &title)
{
    title_ = title;
    refreshAccessibleName();
}

void VRXBox::paintEvent(QPaintEvent *event)
{
    if (fill_.isValid()) {
        QPainter painter(this);
        painter.fillRect(rect(), fill_);
    }
    QFrame::paintEvent(event);
}
