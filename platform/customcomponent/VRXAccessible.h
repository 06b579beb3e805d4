#pragma once
// Accessibility of the custom-drawn controls. A control that paints itself
// (buttons, slider, stepper, virtual combo box, box, image view ...) answers
// VRXAccessibleSource; one factory, installed when the first component is
// made, gives it an interface with that role, its state, its actions and,
// for sliders and steppers, its value; named menu items get theirs from
// VRXAccessibleMenuItem.h. The name is what a person should hear
// (VRXComponent::currentAccessibleName), the description the component name.
// A widget that is not a component (a title bar) may answer the protocol
// too: its name is then its accessible name or its fallback name.
// A "Press" or any other action from assistive technology runs the control's
// one action path, and only while the control is enabled and its window
// accepts input (VRXInputGate). Main thread only.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QStringList>

class VRXAccessibleSource {
public:
    virtual ~VRXAccessibleSource() = default;
    virtual QAccessible::Role accessibleRole() const = 0;
    // Adds the control's own state (checked, pressed, expanded ...).
    virtual void addAccessibleState(QAccessible::State &state) const { (void)state; }
    // The actions besides "SetFocus"; "Press" by default.
    virtual QStringList accessibleActionNames() const { return {QAccessibleActionInterface::pressAction()}; }
    // Runs one of those actions (the gate is checked before).
    virtual void doAccessibleAction(const QString &name) { (void)name; }

    // A value (sliders, steppers, progress): the interface offers Qt's value
    // interface only when hasAccessibleValue() holds.
    virtual bool hasAccessibleValue() const { return false; }
    virtual double accessibleValue() const { return 0; }
    virtual void setAccessibleValue(double value) { (void)value; }
    virtual double accessibleMinimum() const { return 0; }
    virtual double accessibleMaximum() const { return 0; }
    virtual double accessibleStep() const { return 0; }
    // The name of a widget that is not a component (a title bar): used when
    // no accessible name is set.
    virtual QString accessibleFallbackName() const { return {}; }

    // The value as text (a combo box's selected label); empty by default.
    virtual QString accessibleValueText() const { return {}; }

    // A part of the control shown in a window of its own (a combo box's open
    // list): heard as the control's last child while it shows; none by default.
    virtual QWidget *accessiblePopup() const { return nullptr; }
};

namespace vrxaccessible {
// Installs the factory unless the application has it (Qt forgets it when an
// application object ends). Called by every control made.
void installFactory();
}  // namespace vrxaccessible
