/*
 * Draws an edition's button from one chosen image and reports the pointer's arrival. event() hands
 * an Enter to mouseEntered(), which sets the hover image before it calls the delegate, so the
 * delegate has the last word on the image. paintEvent() draws what shownImage() picks, or leaves
 * the drawing to VRXButton when that is null.
 */
#include "VRXOpenButton.h"

#include <QEvent>
#include <QPainter>

VRXOpenButton::VRXOpenButton(QWidget *parent) : VRXButton(parent) {}

bool VRXOpenButton::event(QEvent *e)
{
    // Enter comes once per entry (HoverEnter comes with it).
    if (e->type() == QEvent::Enter && isEnabled())
        mouseEntered();
    return VRXButton::event(e);
}

void VRXOpenButton::mouseEntered()
{
    setImage(getMoveImage());
    if (VRXOpenButtonDelegate *d = delegate_.get())
        d->mouseDidEntered(this);
}

QImage VRXOpenButton::shownImage() const
{
    // The skin gives the pressed image as the alternate one.
    if (isDown()) {
        if (!getHighlightImage().isNull())
            return getHighlightImage();
        if (!getAlternateImage().isNull())
            return getAlternateImage();
    }
    return image().isNull() ? getNormalImage() : image();
}

void VRXOpenButton::paintEvent(QPaintEvent *event)
{
    const QImage shown = shownImage();
    if (shown.isNull()) {
        VRXButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Only the image is dimmed; the title is drawn at full opacity again.
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawImage(rect(), shown);
    painter.setOpacity(1.0);
    if (imagePosition() != ImageOnly)
        drawTitle(painter, rect());
}
