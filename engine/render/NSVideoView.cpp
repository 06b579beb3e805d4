/*
 * Draws the slot's current frame as one textured strip through OpenGL. initializeGL builds the
 * shader and an empty texture, and paintGL clears the view, uploads the frame if its serial is
 * new, and draws it into the picture's part of the view. The ready flag links the two: until setup
 * has succeeded, painting stops after the clear. The GL objects belong to one context, so they are
 * released when it goes and made again if initializeGL runs anew.
 */
#include "NSVideoView.h"

#include <QOpenGLContext>

#include "XDebug.h"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace render {

namespace {

const char* const kVertexShader =
    "attribute highp vec2 position;\n"
    "attribute highp vec2 texcoord;\n"
    "varying highp vec2 v_texcoord;\n"
    "void main() { v_texcoord = texcoord; gl_Position = vec4(position, 0.0, 1.0); }\n";

// The frame's alpha is not the view's: the picture is shown opaque.
const char* const kFragmentShader =
    "uniform sampler2D frame;\n"
    "varying highp vec2 v_texcoord;\n"
    "void main() { gl_FragColor = vec4(texture2D(frame, v_texcoord).rgb, 1.0); }\n";

// A strip over the whole view; texture row 0 (the frame's top row) at the top.
const GLfloat kPositions[] = {-1.f, 1.f, 1.f, 1.f, -1.f, -1.f, 1.f, -1.f};
const GLfloat kTexcoords[] = {0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f};

}  // namespace

NSVideoView::NSVideoView(QWidget* parent, std::shared_ptr<FrameSlot> slot)
    : PreviewSurface<QOpenGLWidget>(parent, std::move(slot)) {}

NSVideoView::~NSVideoView() {
  // The base class destroys the context after this destructor has run: its
  // aboutToBeDestroyed must no longer reach this half-destroyed view.
  if (context() != nullptr) disconnect(context(), nullptr, this, nullptr);
  // Deleting GL objects needs their context current, and a view that was never initialised has
  // none to delete.
  if (context() != nullptr && isValid()) {
    makeCurrent();
    ReleaseGL();
    doneCurrent();
  }
}

// The caller must have made the context current. Resetting the members lets a second call find
// nothing left to delete.
void NSVideoView::ReleaseGL() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  texture_ = 0;
  program_.reset();
  ready_ = false;
}

void NSVideoView::initializeGL() {
  // This resolves the GL entry points, so it must come before the first gl call.
  initializeOpenGLFunctions();
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  program_ = std::make_unique<QOpenGLShaderProgram>();
  if (!program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
      !program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !program_->link()) {
    // ready_ stays false on this path, so the view paints plain black.
    WriteLog1(3, "preview view: shader failed: %s\n", program_->log().toUtf8().constData());
    program_.reset();
    return;
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The new texture has no storage yet, so whatever was uploaded to an earlier one must not count.
  textureSized_ = false;
  uploadedSerial_ = UINT64_MAX;
  ready_ = true;
  // A context that goes away takes our objects with it.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    makeCurrent();
    ReleaseGL();
    doneCurrent();
  });
}

void NSVideoView::paintGL() {
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Without a texture the view stays cleared (black).
  if (!ready_ || slot_->Bytes() == 0) return;

  glBindTexture(GL_TEXTURE_2D, texture_);
  // This is asked before Read, not inside it: both take the slot's lock, which the same thread
  // cannot take twice.
  shown_.Drawn(slot_->PictureSerial());
  slot_->Read([this](const uint8_t* pixels, uint64_t serial) {
    if (serial == uploadedSerial_ && textureSized_) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The first upload allocates the texture's storage; later ones only replace its pixels, which
    // works because the slot's size never changes.
    if (!textureSized_) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, slot_->Width(), slot_->Height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   pixels);
      textureSized_ = true;
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, slot_->Width(), slot_->Height(), GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    }
    uploadedSerial_ = serial;
  });
  if (glGetError() != GL_NO_ERROR) {
    // After an error the storage is not relied on: this paint stays black and the next one
    // allocates again.
    textureSized_ = false;
    return;
  }

  // The picture in proportion; the bars around it stay cleared.
  const QRectF picture = PictureRect(QSizeF(size()));
  const qreal ratio = devicePixelRatioF();
  // GL counts device pixels from the bottom, Qt from the top. In an 800 × 600 view with a picture
  // from y 100 to 500 and ratio 2, the viewport is 0, 200, 1600, 800.
  glViewport(int(picture.left() * ratio), int((height() - picture.bottom()) * ratio), int(picture.width() * ratio),
             int(picture.height() * ratio));
  program_->bind();
  program_->setUniformValue("frame", 0);
  const int position = program_->attributeLocation("position");
  const int texcoord = program_->attributeLocation("texcoord");
  program_->enableAttributeArray(position);
  program_->enableAttributeArray(texcoord);
  program_->setAttributeArray(position, kPositions, 2);
  program_->setAttributeArray(texcoord, kTexcoords, 2);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  program_->disableAttributeArray(position);
  program_->disableAttributeArray(texcoord);
  program_->release();
}

}  // namespace render
