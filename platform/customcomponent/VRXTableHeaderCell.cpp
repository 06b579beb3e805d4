/*
 * Paints one header cell in layers: background, then separator at the right edge, then title, with
 * plain drawn shapes where an image is missing.
 */
#include "VRXTableHeaderCell.h"

#include "VRXLook.h"

#include <QPainter>

VRXTableHeaderCell::VRXTableHeaderCell(const QString &title, const QImage &backgroundImage,
                                       const QImage &separatorImage)
    : title_(title), background_(backgroundImage), separator_(separatorImage)
{
}

void VRXTableHeaderCell::paint(QPainter &painter, const QRect &rect, const QFont &fallbackFont) const
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    if (!background_.isNull()) {
        vrxlook::drawImageStretched(painter, background_, rect);
    } else {
        painter.fillRect(rect, vrxlook::face(vrxlook::Face::Normal));
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), vrxlook::border());
    }
    if (!separator_.isNull()) {
        const int w = std::min(separator_.width(), rect.width());
        // QRect::right() is the last pixel inside, hence the + 1: in a cell 100 wide from 0, a
        // separator 2 wide starts at 98.
        vrxlook::drawImageStretched(painter, separator_, QRect(rect.right() - w + 1, rect.top(), w, rect.height()));
    } else {
        painter.fillRect(QRect(rect.right(), rect.top() + 3, 1, std::max(0, rect.height() - 6)), vrxlook::border());
    }
    painter.save();
    // The cell's own font and colour win when set; save and restore keep them from leaking into
    // the caller's painter.
    painter.setFont(font_.value_or(fallbackFont));
    painter.setPen(color_.isValid() ? color_ : vrxlook::text());
    painter.drawText(rect.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);
    painter.restore();
}
