#pragma once
// The picture view under a preview: while playing it shows only its
// background colour (the preview draws over it); otherwise it paints as a
// VRXImageV. Main thread only.
#include "VRXImageV.h"

class VRXVideoView : public VRXImageV {
    Q_OBJECT
public:
    using VRXImageV::VRXImageV;

    VRXKind componentKind() const override { return VRXKind::VideoView; }
    void setIsPlay(bool play);
    bool isPlay() const { return play_; }

protected:
    bool showsImage() const override { return !play_; }

private:
    bool play_ = false;
};
