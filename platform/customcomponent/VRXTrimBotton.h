#pragma once
// A trim handle of the Basic editor's play slider, skinned as an image
// button (normal, hover and pressed images). Not a VRXButton. Its binding to
// the play slider comes with the Basic editor. Main thread only.
#include "VRXButtonBase.h"

class VRXTrimBotton : public VRXButtonBase {
    Q_OBJECT
public:
    explicit VRXTrimBotton(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::TrimBotton; }
    bool takesImage() const override { return true; }
};
