/*
 * Keeps a value inside a range and tells the subclass of changes through virtual calls. Each
 * change of a bound clamps the value again first, so rangeDidChange() already sees a value that
 * fits.
 */
#include "VRXValueRange.h"

#include <algorithm>
#include <cmath>

void VRXValueRange::setMinValue(double value)
{
    min_ = value;
    setDoubleValue(value_);
    rangeDidChange();
}

void VRXValueRange::setMaxValue(double value)
{
    max_ = value;
    setDoubleValue(value_);
    rangeDidChange();
}

void VRXValueRange::setDoubleValue(double value)
{
    if (std::isnan(value))
        value = min_;
    // std::clamp needs ordered bounds, so an empty or inverted range takes the minimum instead.
    const double clamped = max_ > min_ ? std::clamp(value, min_, max_) : min_;
    if (clamped == value_)
        return;
    value_ = clamped;
    valueDidChange(value_);
}

double VRXValueRange::fraction() const
{
    if (!(max_ > min_))
        return 0.0;
    // For a range of 10 to 30, a value of 15 gives 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
}

QStringList VRXValueRange::accessibleActionNames() const
{
    return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void VRXValueRange::doAccessibleAction(const QString &name)
{
    stepByUser(name == QAccessibleActionInterface::increaseAction() ? 1 : -1);
}

void VRXValueRange::setAccessibleValue(double value)
{
    setDoubleValue(value);
    valueSetByUser();
}
