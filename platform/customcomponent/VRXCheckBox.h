#pragma once
// The skinned check box: a box mark and its attributed title beside it (a
// skin's alignment moves the title only up or down). Takes no image. Toggles on mouse, Space and
// the accessibility "Press" alike, each emitting clicked() and toggled().
// Main thread only.
#include "VRXButtonBase.h"

class VRXCheckBox : public VRXButtonBase {
    Q_OBJECT
public:
    explicit VRXCheckBox(QWidget *parent = nullptr);
    explicit VRXCheckBox(const QString &title, QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::CheckBox; }
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }

    // Size of the box mark.
    static constexpr int kMarkSize = 14;
    // Where the title begins: just right of the box mark.
    static constexpr int titleLeft() { return kMarkSize + 8; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
