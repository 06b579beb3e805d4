/*
 * A text label for cells that lets the mouse through and can shorten its text to fit. Colour is
 * kept in the widget's palette, so QLabel's own painting and the shortened drawing use the same
 * one.
 */
#include "ItemTextField.h"

#include <QPainter>

ItemTextField::ItemTextField(const QRect &frame, const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setGeometry(frame);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Presses go to the cell, as on a label of the platform.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ItemTextField::setTextColor(const QColor &colour)
{
    const QColor wanted = colour.isValid() ? colour : QColor(Qt::black);
    // Setting a palette triggers change handling and a repaint, so an unchanged colour stops here.
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, wanted);
    setPalette(p);
}

void ItemTextField::paintEvent(QPaintEvent *event)
{
    if (!truncatesTail_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    // Text that fits comes back unchanged; longer text loses its end to an ellipsis.
    painter.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}
