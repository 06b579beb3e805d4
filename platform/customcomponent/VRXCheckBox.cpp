/*
 * Paints the check box whole: the mark, its tick, a focus ring and the title to the right. State,
 * click handling and title drawing come from the button base, whose own painting is not called.
 */
#include "VRXCheckBox.h"

#include "VRXLook.h"

#include <QPainter>
#include <QPainterPath>

VRXCheckBox::VRXCheckBox(QWidget *parent) : VRXButtonBase(parent)
{
    setCheckable(true);
    setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

VRXCheckBox::VRXCheckBox(const QString &title, QWidget *parent) : VRXCheckBox(parent)
{
    setTitle(title);
}

void VRXCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF mark(2, (height() - kMarkSize) / 2.0, kMarkSize, kMarkSize);
    const State state = visualState();
    QColor fill = vrxlook::fieldBackground();
    // Asks isChecked() and not the state, since a disabled box reports Disabled whether it is
    // checked or not.
    if (isChecked())
        fill = isEnabled() ? vrxlook::accent() : vrxlook::face(vrxlook::Face::Disabled);
    else if (state == State::Hover || state == State::Pressed)
        fill = vrxlook::face(vrxlook::Face::Hover);
    painter.setPen(isChecked() && isEnabled() ? vrxlook::accent() : vrxlook::border());
    painter.setBrush(fill);
    painter.drawRoundedRect(mark.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (isChecked()) {
        QPainterPath tick;
        // In a box 24 high the mark starts at (2, 5), and the tick runs from (5.5, 12) through (8,
        // 15) to (13, 9).
        tick.moveTo(mark.left() + 3.5, mark.center().y());
        tick.lineTo(mark.left() + 6, mark.bottom() - 4);
        tick.lineTo(mark.right() - 3, mark.top() + 4);
        painter.setPen(QPen(isEnabled() ? Qt::white : vrxlook::textDisabled(), 1.8, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    if (hasFocus()) {
        painter.setPen(QPen(vrxlook::accent(), 1));
        painter.setBrush(Qt::NoBrush);
        // The mark's left margin of 2 leaves room for this ring, which begins at x = 0.5.
        painter.drawRoundedRect(mark.adjusted(-1.5, -1.5, 1.5, 1.5), 4, 4);
    }
    // The title follows its box, whatever alignment a skin gives it.
    drawTitle(painter, QRectF(rect()).adjusted(titleLeft(), 0, 0, 0), Qt::AlignLeft);
}
