// The OpenGL preview view: shows the last frame put into its slot, stretched
// over the whole view, redrawn by its 0.05 s timer or on each new frame. The
// frame (blue, green, red, alpha, top row first) is uploaded as a GL_BGRA
// texture only when it changed. Main thread only.
#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <memory>

#include "PreviewSurface.h"

namespace render {

class NSVideoView : public PreviewSurface<QOpenGLWidget>, protected QOpenGLFunctions {
 public:
  NSVideoView(QWidget* parent, std::shared_ptr<FrameSlot> slot);
  ~NSVideoView() override;
  bool UsesOpenGL() const override { return true; }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  void ReleaseGL();

  std::unique_ptr<QOpenGLShaderProgram> program_;
  GLuint texture_ = 0;
  bool textureSized_ = false;
  uint64_t uploadedSerial_ = UINT64_MAX;
  bool ready_ = false;  // shader and texture made
};

}  // namespace render
