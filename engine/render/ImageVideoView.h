// The preview view where no OpenGL context can be made (no GL on the machine,
// or Qt's offscreen platform): the same frame, timer and mouse editing,
// painted as a QImage. Main thread only.
#pragma once

#include "PreviewSurface.h"

namespace render {

class ImageVideoView : public PreviewSurface<QWidget> {
 public:
  ImageVideoView(QWidget* parent, std::shared_ptr<FrameSlot> slot);
  bool UsesOpenGL() const override { return false; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace render
