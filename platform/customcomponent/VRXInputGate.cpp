/*
 * Keeps one blocker for the whole program, created on first use, and asks it only about widgets
 * that exist and are enabled.
 */
#include "VRXInputGate.h"

#include <QWidget>

namespace {

VRXInputGate::Blocker &blocker()
{
    static VRXInputGate::Blocker current;
    return current;
}

}  // namespace

void VRXInputGate::setBlocker(Blocker b)
{
    blocker() = std::move(b);
}

bool VRXInputGate::accepts(const QWidget *widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    return !blocker() || !blocker()(widget);
}
