#include "PreviewSurface.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace render {

namespace {

// The corner cursors come from the application's resources; without them the
// system's diagonal resize cursors stand in.
QCursor LoadCursor(const char* name, Qt::CursorShape standIn) {
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources/") + name);
  QPixmap image(path);
  if (image.isNull()) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) std::fprintf(stderr, "tempcurImg == nil   wrong..\n");
    return QCursor(standIn);
  }
  return QCursor(image, 7, 7);
}

}  // namespace

PreviewViewBase::PreviewViewBase(std::shared_ptr<FrameSlot> slot)
    : slot_(std::move(slot)),
      cursor_(LoadCursor("curstor.png", Qt::SizeFDiagCursor)),
      cursor2_(LoadCursor("curstor2.png", Qt::SizeBDiagCursor)) {
  editor_.SetFrameSize(slot_->Width(), slot_->Height());
}

QRectF FittedFrameRect(const QSizeF& view, int frameWidth, int frameHeight) {
  if (frameWidth <= 0 || frameHeight <= 0 || view.width() <= 0 || view.height() <= 0)
    return QRectF(QPointF(0, 0), view);
  const double scale = std::min(view.width() / frameWidth, view.height() / frameHeight);
  const QSizeF size(frameWidth * scale, frameHeight * scale);
  return QRectF(QPointF((view.width() - size.width()) / 2, (view.height() - size.height()) / 2), size);
}

QPointF PreviewViewBase::ToFrame(const QWidget* self, QPointF position) const {
  // The pointer is taken back into the frame where the view draws it.
  const QRectF shown = FittedFrameRect(QSizeF(self->size()), slot_->Width(), slot_->Height());
  const double sx = shown.width() > 0 ? slot_->Width() / shown.width() : 1.0;
  const double sy = shown.height() > 0 ? slot_->Height() / shown.height() : 1.0;
  return {(position.x() - shown.x()) * sx, (position.y() - shown.y()) * sy};
}

QCursor PreviewViewBase::CursorFor(ZoneCursor cursor) const {
  switch (cursor) {
    case ZoneCursor::Diagonal:
      return cursor_;
    case ZoneCursor::AntiDiagonal:
      return cursor2_;
    case ZoneCursor::UpDown:
      return QCursor(Qt::SizeVerCursor);
    case ZoneCursor::LeftRight:
      return QCursor(Qt::SizeHorCursor);
    case ZoneCursor::OpenHand:
      return QCursor(Qt::OpenHandCursor);
    case ZoneCursor::Arrow:
      break;
  }
  return QCursor(Qt::ArrowCursor);
}

void PreviewViewBase::PointerMoved(QWidget* self, QPointF position, bool buttonDown) {
  if (!editor_.Editing()) return;
  const QPointF p = ToFrame(self, position);
  if (!buttonDown) {
    self->setCursor(CursorFor(editor_.Hover(p.x(), p.y())));
    return;
  }
  if (editor_.Drag(p.x(), p.y()) && onRectEdited_) onRectEdited_(editor_.Rect());
}

void PreviewViewBase::PointerPressed(QWidget* self, QPointF position) {
  const QPointF p = ToFrame(self, position);
  editor_.Press(p.x(), p.y());
}

void PreviewViewBase::PointerLeft(QWidget* self) { self->setCursor(Qt::ArrowCursor); }

bool IsSoftwareRenderer(const char* renderer) {
  if (renderer == nullptr) return false;
  const QByteArray name = QByteArray(renderer).toLower();
  for (const char* software : {"llvmpipe", "softpipe", "swrast"}) {
    if (name.contains(software)) return true;
  }
  return false;
}

bool PreferOpenGL(const char* renderer, const char* force) {
  if (force != nullptr && std::strcmp(force, "1") == 0) return true;
  if (force != nullptr && std::strcmp(force, "0") == 0) return false;
  return !IsSoftwareRenderer(renderer);
}

bool OpenGLUsable() {
  static const bool usable = [] {
    // Qt's offscreen platform has no windows to draw OpenGL into.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    const char* force = std::getenv("CUTDESK_PREVIEW_OPENGL");
    if (force != nullptr && std::strcmp(force, "0") == 0) return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const bool prefer = PreferOpenGL(renderer, force);
    context.doneCurrent();
    return prefer;
  }();
  return usable;
}

}  // namespace render
