#include "ImageVideoView.h"

#include <QImage>
#include <QPainter>

namespace render {

ImageVideoView::ImageVideoView(QWidget* parent, std::shared_ptr<FrameSlot> slot)
    : PreviewSurface<QWidget>(parent, std::move(slot)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageVideoView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (slot_->Bytes() == 0) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  shown_.Drawn(slot_->PictureSerial());
  slot_->Read([&](const uint8_t* pixels, uint64_t) {
    // Blue, green, red, alpha in memory is Qt's 32-bit RGB; alpha is ignored
    // as in the OpenGL view.
    const QImage frame(pixels, slot_->Width(), slot_->Height(), slot_->Width() * 4, QImage::Format_RGB32);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF picture = PictureRect(QSizeF(size()));
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(picture, frame);
  });
}

}  // namespace render
