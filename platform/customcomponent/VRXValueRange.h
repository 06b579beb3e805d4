#pragma once
// The value of a ranged control (custom slider, image stepper): a minimum,
// a maximum and a value kept inside them, as doubles. A range whose maximum
// is not above its minimum holds the minimum; a NaN value reads as the
// minimum; nothing here divides by an empty range. Also the control's
// accessible value and its Increase and Decrease actions. Main thread only.
#include "VRXAccessible.h"

class VRXValueRange : public VRXAccessibleSource {
public:
    void setMinValue(double value);
    void setMaxValue(double value);
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setDoubleValue(double value);
    double doubleValue() const { return value_; }
    void setFloatValue(float value) { setDoubleValue(value); }
    float floatValue() const { return float(value_); }
    void setIntValue(int value) { setDoubleValue(value); }
    int intValue() const { return int(value_); }
    // Where the value lies between minimum and maximum, 0 to 1 (0 for an
    // empty or inverted range).
    double fraction() const;

    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString &name) override;
    bool hasAccessibleValue() const override { return true; }
    double accessibleValue() const override { return value_; }
    void setAccessibleValue(double value) override;
    double accessibleMinimum() const override { return min_; }
    double accessibleMaximum() const override { return max_; }
    double accessibleStep() const override { return stepSize(); }

protected:
    VRXValueRange(double min, double max) : min_(min), max_(max), value_(min) {}
    // The value changed (by any means).
    virtual void valueDidChange(double value) = 0;
    // The minimum or the maximum changed.
    virtual void rangeDidChange() {}
    // The user stepped by `steps` steps: change the value, send the action.
    virtual void stepByUser(double steps) = 0;
    // The user set the value directly: send the action.
    virtual void valueSetByUser() = 0;
    virtual double stepSize() const = 0;

private:
    double min_, max_, value_;
};
