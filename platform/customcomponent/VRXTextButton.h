#pragma once
// A skinned button with a title over its state images; it can be marked
// selected (setSelect), which shows its alternate image. Not a VRXButton.
// Emits clicked() for mouse, Space and the accessibility "Press" alike.
// Main thread only.
#include "VRXButtonBase.h"

class VRXTextButton : public VRXButtonBase {
    Q_OBJECT
public:
    explicit VRXTextButton(QWidget *parent = nullptr);
    explicit VRXTextButton(const QString &title, QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::TextButton; }
    bool takesImage() const override { return true; }

    void setSelect(bool select);
    bool isSelect() const { return select_; }
    bool isSelectedState() const override { return select_ || isChecked(); }
    void addAccessibleState(QAccessible::State &state) const override;

private:
    bool select_ = false;
};
