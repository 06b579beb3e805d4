/*
 * Holds the preview code that does not depend on how a view paints: placing the picture, mouse
 * handling, and the choice between OpenGL and painted images. Pointer positions are first mapped
 * from the widget to frame units through the same rectangle the picture is drawn in, then passed
 * to the rectangle editor, whose answer becomes a cursor or a call to the edit handler. The OpenGL
 * choice is made by probing a temporary context.
 */
#include "PreviewSurface.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>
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
    // Shared by both cursor images, so the message appears at most once per process.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) std::fprintf(stderr, "tempcurImg == nil   wrong..\n");
    return QCursor(standIn);
  }
  // The hot spot lies at (7, 7) in the image.
  return QCursor(image, 7, 7);
}

}  // namespace

PreviewViewBase::PreviewViewBase(std::shared_ptr<FrameSlot> slot)
    : slot_(std::move(slot)),
      cursor_(LoadCursor("curstor.png", Qt::SizeFDiagCursor)),
      cursor2_(LoadCursor("curstor2.png", Qt::SizeBDiagCursor)) {
  editor_.SetFrameSize(slot_->Width(), slot_->Height());
  // The benchmark's count is of new pictures, not of frames put.
  if (ShownPictureCount::Enabled()) slot_->ComparePictures();
}

double PreviewViewBase::PictureAspect() const {
  if (pictureAspect_ > 0) return pictureAspect_;
  return slot_->Height() > 0 ? double(slot_->Width()) / slot_->Height() : 1.0;
}

QRectF PreviewViewBase::PictureRect(QSizeF view) const {
  if (view.width() <= 0 || view.height() <= 0) return QRectF(QPointF(0, 0), view);
  const double aspect = PictureAspect();
  // The full width is tried first, and the full height only if that is too tall. At aspect 1.5 a
  // 600 × 600 view gives 600 × 400 at y 100, while an 800 × 400 view gives 600 × 400 at x 100.
  QSizeF size(view.width(), view.width() / aspect);
  if (size.height() > view.height()) size = QSizeF(view.height() * aspect, view.height());
  return QRectF(QPointF((view.width() - size.width()) / 2, (view.height() - size.height()) / 2), size);
}

QPointF PreviewViewBase::ToFrame(const QWidget* self, QPointF position) const {
  // The pointer is scaled back from the picture's place in the view.
  const QRectF picture = PictureRect(QSizeF(self->size()));
  // A 406-wide frame shown 812 wide gives 0.5, so a pointer 100 pixels into the picture is at 50.
  // Positions over the bars fall outside the frame and are not clamped here.
  const double sx = picture.width() > 0 ? slot_->Width() / picture.width() : 1.0;
  const double sy = picture.height() > 0 ? slot_->Height() / picture.height() : 1.0;
  return {(position.x() - picture.left()) * sx, (position.y() - picture.top()) * sy};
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
  // Only moves without a button choose a zone. During a drag the zone stays fixed, even when the
  // pointer crosses another handle.
  if (!buttonDown) {
    self->setCursor(CursorFor(editor_.Hover(p.x(), p.y())));
    return;
  }
  // The editor has already changed its rectangle when the handler runs, so the handler receives
  // the new one.
  if (editor_.Drag(p.x(), p.y()) && onRectEdited_) onRectEdited_(editor_.Rect());
}

void PreviewViewBase::PointerPressed(QWidget* self, QPointF position) {
  const QPointF p = ToFrame(self, position);
  editor_.Press(p.x(), p.y());
}

void PreviewViewBase::PointerLeft(QWidget* self) { self->setCursor(Qt::ArrowCursor); }

bool IsSoftwareRenderer(const char* renderer) {
  // A missing name counts as hardware, so it does not rule out OpenGL.
  if (renderer == nullptr) return false;
  const QByteArray name = QByteArray(renderer).toLower();
  for (const char* software : {"llvmpipe", "softpipe", "swrast"}) {
    if (name.contains(software)) return true;
  }
  return false;
}

bool PreferOpenGL(const char* renderer, const char* force) {
  // Only the exact strings "1" and "0" decide here; another value, such as "yes", leaves the
  // choice to the renderer name.
  if (force != nullptr && std::strcmp(force, "1") == 0) return true;
  if (force != nullptr && std::strcmp(force, "0") == 0) return false;
  return !IsSoftwareRenderer(renderer);
}

bool OpenGLUsable() {
  // The result is kept for the whole process, so a later change of the environment variable has no
  // effect.
  static const bool usable = [] {
    // Qt's offscreen platform has no windows to draw OpenGL into.
    const QString platform = QGuiApplication::platformName();
    // This comes before the variable is read, so even "1" cannot force OpenGL on these platforms.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    const char* force = std::getenv("CUTDESK_PREVIEW_OPENGL");
    if (force != nullptr && std::strcmp(force, "0") == 0) return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    // Asking for the renderer name needs a current context, and an offscreen surface provides that
    // without showing a window.
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // The name is judged while the context is still current, since the string belongs to the GL
    // implementation.
    const bool prefer = PreferOpenGL(renderer, force);
    context.doneCurrent();
    return prefer;
  }();
  return usable;
}

}  // namespace render
