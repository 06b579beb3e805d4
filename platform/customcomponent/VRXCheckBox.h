#pragma once
// The skinned check box: a box mark and its attributed title. Takes no image
// (skinning gives it only its centred title). Toggles on mouse, Space and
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

protected:
    void paintEvent(QPaintEvent *event) override;
};
