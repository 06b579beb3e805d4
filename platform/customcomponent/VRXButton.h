#pragma once
// The skinned image button: shows its normal, hover ("move"), pressed
// ("highlight") and, when checked, alternate image; its image is the
// normal-state image's fallback. Emits clicked() for mouse, Space and the
// accessibility "Press" alike. Main thread only.
#include "VRXButtonBase.h"

class VRXButton : public VRXButtonBase {
    Q_OBJECT
public:
    explicit VRXButton(QWidget *parent = nullptr);
    // A button with the given frame in its parent.
    explicit VRXButton(const QRect &frame, QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::Button; }
    bool takesImage() const override { return true; }
};
