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
    if (isDown() && !getHighlightImage().isNull())
        return getHighlightImage();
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
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawImage(rect(), shown);
    painter.setOpacity(1.0);
    if (imagePosition() != ImageOnly)
        drawTitle(painter, rect());
}
