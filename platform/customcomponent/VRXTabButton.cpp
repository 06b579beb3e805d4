/*
 * Sets up a checkable, self-excluding button and maps the tab's three pictures onto the base's
 * image slots, with the "down" picture filling both hover and press.
 */
#include "VRXTabButton.h"

VRXTabButton::VRXTabButton(QWidget *parent) : VRXButtonBase(parent)
{
    setCheckable(true);
    setAutoExclusive(true);
}

VRXTabButton::VRXTabButton(const QString &title, QWidget *parent) : VRXTabButton(parent)
{
    setTitle(title);
}

void VRXTabButton::setNormalImageName(const QImage &image)
{
    setNormalImage(image);
}

void VRXTabButton::setNormalDownImageName(const QImage &image)
{
    setMoveImage(image);
    setHighlightImage(image);
}

void VRXTabButton::setSelectedImageName(const QImage &image)
{
    setAlternateImage(image);
}
