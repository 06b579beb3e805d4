/*
 * Builds one preview widget inside a host and forwards calls to it. Pictures travel through a
 * FrameSlot shared with the view, so PutFrame touches the slot and not the widget. The view is
 * held twice: as a QPointer, which turns null when the host deletes the widget, and as a plain
 * PreviewViewBase pointer, which Surface() hands out only while the first is set. VideoView_init
 * has to come first, since settings made before it find no view and are dropped.
 */
#include "VideoRender.h"

#include <QApplication>

#include "ImageVideoView.h"
#include "NSVideoView.h"

namespace render {

VideoRender::~VideoRender() {
  if (PreviewViewBase* surface = Surface()) {
    // If the host has deleted the view already, Surface() is null and nothing is deleted a second
    // time.
    surface->StopTimer();
    delete view_.data();
  }
}

int VideoRender::VideoView_init(QWidget* host, int fw, int fh, int kind) {
  // A bare QCoreApplication is refused too, because widgets need a QApplication.
  if (fw < 1 || fh < 1 || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return -1;
  slot_ = std::make_shared<FrameSlot>(fw, fh);
  viewWidth_ = host != nullptr ? host->width() : 0;
  viewHeight_ = host != nullptr ? host->height() : 0;
  if (host == nullptr) return 0;

  if (OpenGLUsable()) {
    auto* view = new NSVideoView(host, slot_);
    surface_ = view;
    view_ = view;
  } else {
    auto* view = new ImageVideoView(host, slot_);
    surface_ = view;
    view_ = view;
  }
  view_->setGeometry(0, 0, viewWidth_, viewHeight_);
  view_->show();
  view_->update();
  return 0;
}

void VideoRender::PutFrame(const uint8_t* frame) {
  if (slot_) slot_->Put(frame);
}

void VideoRender::StartTimer() {
  if (PreviewViewBase* surface = Surface()) surface->StartTimer();
}

void VideoRender::DrawEachFrame() {
  if (PreviewViewBase* surface = Surface()) surface->DrawEachFrame();
}

void VideoRender::SetPictureAspect(double aspect) {
  if (PreviewViewBase* surface = Surface()) {
    surface->SetPictureAspect(aspect);
    view_->update();
  }
}

void VideoRender::SetCropRect(int x, int y, int width, int height, int, int) {
  if (PreviewViewBase* surface = Surface()) surface->SetCropRect(EditRect{x, y, width, height});
}

void VideoRender::PostCropRect(int x, int y, int width, int height) {
  QWidget* view = view_.data();
  if (view == nullptr) return;
  // The view is the call's context object, so Qt drops the queued call if the view is destroyed
  // before it runs.
  QMetaObject::invokeMethod(
      view,
      [view, rect = EditRect{x, y, width, height}] {
        if (auto* surface = dynamic_cast<PreviewViewBase*>(view)) surface->SetCropRect(rect);
      },
      Qt::QueuedConnection);
}

void VideoRender::SetRectEditedHandler(std::function<void(int, int, int, int)> handler) {
  PreviewViewBase* surface = Surface();
  if (surface == nullptr) return;
  // An empty handler is passed on as null: wrapped in the lambda it would look set, and calling it
  // would throw std::bad_function_call.
  if (!handler) {
    surface->SetRectEditedHandler(nullptr);
    return;
  }
  surface->SetRectEditedHandler(
      [handler = std::move(handler)](const EditRect& r) { handler(r.x, r.y, r.width, r.height); });
}

bool VideoRender::UsesOpenGL() const {
  PreviewViewBase* surface = Surface();
  return surface != nullptr && surface->UsesOpenGL();
}

}  // namespace render
