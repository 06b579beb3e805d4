/*
 * Lets the base class scroll first, then sends a copy of the wheel event by hand to the widget two
 * levels up, if there is one.
 */
#include "TScrollView.h"

#include <QCoreApplication>
#include <QWheelEvent>

TScrollView::TScrollView(const QRect &frame, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("TScrollView"));
    setGeometry(frame);
}

TScrollView::~TScrollView() = default;

void TScrollView::wheelEvent(QWheelEvent *event)
{
    QScrollArea::wheelEvent(event);
    QWidget *parent = parentWidget();
    QWidget *target = parent ? parent->parentWidget() : nullptr;
    if (target) {
        // The copy needs its position in the target's own coordinates; the global position, deltas
        // and phase go on unchanged.
        const QPointF at = target->mapFromGlobal(event->globalPosition());
        QWheelEvent passed(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                           event->modifiers(), event->phase(), event->inverted());
        QCoreApplication::sendEvent(target, &passed);
    }
    // Passed on once, by hand: not again by Qt.
    event->accept();
}
