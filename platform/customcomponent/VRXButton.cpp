/*
 * Two constructors; the second also places the button within its parent.
 */
#include "VRXButton.h"

VRXButton::VRXButton(QWidget *parent) : VRXButtonBase(parent) {}

VRXButton::VRXButton(const QRect &frame, QWidget *parent) : VRXButtonBase(parent)
{
    setGeometry(frame);
}
