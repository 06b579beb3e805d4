// What both kinds of preview view share: the frame they show (in proportion,
// with bars), the redraw timer or the redraw on each new frame, the cursor images and the mouse editing of
// the crop or show rectangle. `NSVideoView` draws through OpenGL; `ImageVideoView` paints a
// QImage where no OpenGL context can be made or OpenGL runs in software. Both live on the main thread;
// only the frame slot is touched from other threads.
#pragma once

#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "CropRectEditor.h"
#include "FrameSlot.h"
#include "ShownPictureCount.h"

namespace render {

// Called after each drag that edited the rectangle (frame units).
using RectEditedHandler = std::function<void(const EditRect&)>;

class PreviewViewBase {
 public:
  virtual ~PreviewViewBase() = default;
  virtual QWidget* Widget() = 0;
  virtual bool UsesOpenGL() const = 0;
  virtual void StartTimer() = 0;
  virtual void StopTimer() = 0;
  // From now on the view redraws whenever a new frame is put into its slot
  // (a queued call to the main thread; frames that come faster than the
  // main thread draws are drawn once), instead of on its timer's beat.
  virtual void DrawEachFrame() = 0;

  const std::shared_ptr<FrameSlot>& Slot() const { return slot_; }
  // The shape of the picture the frame holds (width over height): the frame
  // is shown at that shape, as large as the view allows and centred, with
  // black bars around it. 0 or less: the frame's own shape.
  void SetPictureAspect(double aspect) { pictureAspect_ = aspect; }
  double PictureAspect() const;
  // Where the frame is drawn inside a view of that size (widget pixels).
  QRectF PictureRect(QSizeF view) const;
  // Starts the mouse editing of this rectangle (frame units).
  void SetCropRect(const EditRect& rect) { editor_.SetRect(rect); }
  const CropRectEditor& Editor() const { return editor_; }
  void SetRectEditedHandler(RectEditedHandler handler) { onRectEdited_ = std::move(handler); }

 protected:
  explicit PreviewViewBase(std::shared_ptr<FrameSlot> slot);
  // The shared mouse handling; positions are in widget pixels.
  void PointerMoved(QWidget* self, QPointF position, bool buttonDown);
  void PointerPressed(QWidget* self, QPointF position);
  void PointerLeft(QWidget* self);

  std::shared_ptr<FrameSlot> slot_;
  ShownPictureCount shown_;  // the preview benchmark's count, when it asks

 private:
  QPointF ToFrame(const QWidget* self, QPointF position) const;
  QCursor CursorFor(ZoneCursor cursor) const;

  CropRectEditor editor_;
  RectEditedHandler onRectEdited_;
  double pictureAspect_ = 0;
  QCursor cursor_;   // diagonal corners (top-left, bottom-right)
  QCursor cursor2_;  // anti-diagonal corners (top-right, bottom-left)
};

template <class Base>
class PreviewSurface : public Base, public PreviewViewBase {
 public:
  PreviewSurface(QWidget* parent, std::shared_ptr<FrameSlot> slot)
      : Base(parent), PreviewViewBase(std::move(slot)) {
    this->setMouseTracking(true);
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    // A frame put while the timer sleeps wakes it (from the putting thread:
    // posted to this view, which the queue forgets if the view goes first).
    slot_->SetOnPut([this] {
      if (asleep_.exchange(false)) QMetaObject::invokeMethod(this, [this] { Wake(); }, Qt::QueuedConnection);
    });
    // The view covers its host's whole area, also after the host is resized
    // (the editor's panels change the preview's size while a frame shows).
    if (parent != nullptr) parent->installEventFilter(this);
  }
  ~PreviewSurface() override { slot_->SetOnPut(nullptr); }

  QWidget* Widget() override { return this; }
  void StartTimer() override {
    running_ = true;
    asleep_ = false;
    timer_.start();
  }
  void StopTimer() override {
    running_ = false;
    asleep_ = false;
    timer_.stop();
  }
  void DrawEachFrame() override {
    StopTimer();
    // Runs on the thread that puts the frame; the slot keeps the view alive
    // while it runs, and a call still queued when the view goes is dropped.
    slot_->SetOnPut([this] {
      if (drawPending_.exchange(true)) return;
      QMetaObject::invokeMethod(
          static_cast<QObject*>(this),
          [this] {
            drawPending_.store(false);
            this->update();
          },
          Qt::QueuedConnection);
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == this->parentWidget() && event->type() == QEvent::Resize) {
      this->setGeometry(QRect(QPoint(0, 0), this->parentWidget()->size()));
      this->update();
    }
    return Base::eventFilter(watched, event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    PointerMoved(this, event->position(), event->buttons() != Qt::NoButton);
    Base::mouseMoveEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    PointerPressed(this, event->position());
    Base::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    this->setCursor(Qt::ArrowCursor);
    Base::mouseReleaseEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    PointerLeft(this);
    Base::leaveEvent(event);
  }

 private:
  // Draws a new frame at most every timer interval. With no new frame the
  // timer sleeps until one is put: a paused preview's view costs nothing
  // (Qt itself repaints it when it is exposed or resized).
  void Tick() {
    const uint64_t serial = slot_->Serial();
    if (serial != requestedSerial_) {
      requestedSerial_ = serial;
      this->update();
      return;
    }
    timer_.stop();
    asleep_ = true;
    // A frame put just before the listener could see the timer asleep.
    if (slot_->Serial() != requestedSerial_ && asleep_.exchange(false)) Wake();
  }
  void Wake() {
    if (!running_) return;
    timer_.start();
    Tick();
  }

  QTimer timer_;
  bool running_ = false;            // between StartTimer and StopTimer
  std::atomic<bool> asleep_{false};  // the timer stopped for want of new frames
  uint64_t requestedSerial_ = 0;     // the frame the last timer-made update was for
  std::atomic<bool> drawPending_{false};  // a redraw is queued for a frame not yet drawn
};

// Whether the preview draws through OpenGL in this process (checked once):
// a context can be made and its renderer is a real GPU, or the environment
// variable "CUTDESK_PREVIEW_OPENGL" is "1".
bool OpenGLUsable();

// Whether an OpenGL renderer name (GL_RENDERER) is a software rasteriser.
// There the painted-image view is faster: an OpenGL child makes Qt compose
// the whole window through GL, on the CPU, on every repaint.
bool IsSoftwareRenderer(const char* renderer);

// The choice OpenGLUsable() makes once a context works: `force` is the value
// of "CUTDESK_PREVIEW_OPENGL" (null when unset); "1" keeps OpenGL even on a
// software renderer (the OpenGL view's own tests), "0" never uses it.
bool PreferOpenGL(const char* renderer, const char* force);

}  // namespace render
