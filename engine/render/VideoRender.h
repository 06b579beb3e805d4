// The small wrapper through which the preview player and the export create,
// feed and remove one preview view inside a host view of the editor.
//
// Create, StartTimer, DrawEachFrame, SetCropRect and destruction run on the
// main thread; PutFrame may run on any thread (the player's video thread, the
// export thread). Deleting the wrapper takes the view out of its host.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "CropRectEditor.h"
#include "FrameSlot.h"

namespace render {

class PreviewViewBase;

class VideoRender {
 public:
  VideoRender() = default;
  ~VideoRender();
  VideoRender(const VideoRender&) = delete;
  VideoRender& operator=(const VideoRender&) = delete;

  // Makes the view over the host's whole area for frames of fw × fh pixels:
  // OpenGL where a context can be made, a painted image otherwise. `kind` (0
  // first view, 1 second view, 2 export preview) is not used. Without a host
  // the frames are kept and nothing is shown. 0, or -1 without a GUI
  // application or for a frame size below 1.
  int VideoView_init(QWidget* host, int fw, int fh, int kind);
  // Copies one frame (fw × fh × 4 bytes) for the view's next drawing.
  void PutFrame(const uint8_t* frame);
  // Redraws the view on a 50 ms timer (the export's preview).
  void StartTimer();
  // Redraws the view whenever a frame is put instead (the player's preview,
  // which shows every picture it composes).
  void DrawEachFrame();
  // The frame holds a picture of this shape (width over height; 0 or less:
  // the frame's own), which the view keeps.
  void SetPictureAspect(double aspect);
  // Hands the edited rectangle (frame units) to the view, which then lets the
  // mouse edit it. The source size is not used.
  void SetCropRect(int x, int y, int width, int height, int sourceWidth, int sourceHeight);
  // The same from any thread: the view takes the rectangle on the main
  // thread (nothing happens when the view is gone by then).
  void PostCropRect(int x, int y, int width, int height);
  // Called on the main thread after each mouse edit of the rectangle.
  void SetRectEditedHandler(std::function<void(int x, int y, int width, int height)> handler);

  // The view widget, null without a host or once the host took it away.
  QWidget* View() const { return view_.data(); }
  bool UsesOpenGL() const;
  int ViewWidth() const { return viewWidth_; }
  int ViewHeight() const { return viewHeight_; }

 private:
  PreviewViewBase* Surface() const { return view_.isNull() ? nullptr : surface_; }

  int viewWidth_ = 0;
  int viewHeight_ = 0;
  std::shared_ptr<FrameSlot> slot_;
  PreviewViewBase* surface_ = nullptr;
  QPointer<QWidget> view_;
};

}  // namespace render
