/*
 * Draws the field's skin background, or returns false so that the caller paints its own.
 */
#include "VRXTextFielcCell.h"

#include "VRXLook.h"

bool VRXTextFielcCell::drawBackground(QPainter &painter, const QRectF &rect) const
{
    if (!drawsSkinBackground())
        return false;
    vrxlook::drawThreeSlice(painter, backgroundImage_, rect, leftRound_, rightRound_);
    return true;
}
