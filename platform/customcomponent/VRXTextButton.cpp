/*
 * Keeps a selected mark on top of the base button's states, repaints when it changes and reports
 * it to accessibility.
 */
#include "VRXTextButton.h"

VRXTextButton::VRXTextButton(QWidget *parent) : VRXButtonBase(parent) {}

VRXTextButton::VRXTextButton(const QString &title, QWidget *parent) : VRXButtonBase(parent)
{
    setTitle(title);
}

void VRXTextButton::setSelect(bool select)
{
    if (select_ == select)
        return;
    select_ = select;
    update();
}

void VRXTextButton::addAccessibleState(QAccessible::State &state) const
{
    VRXButtonBase::addAccessibleState(state);
    state.selected = select_;
}
