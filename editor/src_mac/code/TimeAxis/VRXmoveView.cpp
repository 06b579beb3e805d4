/*
 * Draws a row's ghost at the frame it was given, outline first and image over it.
 */
#include "VRXmoveView.h"

#include "TimeAxisGeometry.h"

#include <QPainter>

namespace {
constexpr double kGhostOutlineWidth = 2;
}

VRXmoveView::VRXmoveView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VRXmoveView"));
    setAccessibleDescription(objectName());
    // Mouse events pass through the ghost to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VRXmoveView::setFrame(const QRectF &frame, double rowHeight)
{
    frame_ = frame;
    setGeometry(timeaxis::widgetRect(frame, rowHeight));
}

void VRXmoveView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds(0, 0, frame_.width(), frame_.height());
    if (bgColor) {
        painter.setPen(QPen(*bgColor, kGhostOutlineWidth));
        // The 2 point pen is centred on the line, so insetting by 1 keeps the whole outline inside
        // the widget.
        painter.drawRect(bounds.adjusted(1, 1, -1, -1));
    }
    if (!showImage.isNull()) {
        painter.setOpacity(tranValue);
        painter.drawImage(bounds, showImage);
    }
}
