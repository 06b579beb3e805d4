/*
 * Paints one image centred in the widget, enlarging or shrinking it to fit and clipping its
 * corners when a radius is set.
 */
#include "VRXImageView.h"

#include <QPainter>
#include <QPainterPath>

VRXImageView::VRXImageView(QWidget *parent) : QWidget(parent), VRXComponent(this) {}

void VRXImageView::setImage(const QImage &image)
{
    image_ = image;
    update();
}

void VRXImageView::setImageRadius(int radius)
{
    radius_ = std::max(0, radius);
    update();
}

void VRXImageView::paintEvent(QPaintEvent *)
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = image_.size();
    // A 200 by 100 image in a 100 by 100 widget becomes 100 by 50, leaving 25 pixels free above
    // and below.
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(QRectF(rect()).center());
    if (radius_ > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // The clip follows the picture, not the widget, so the corners stay rounded when there is
        // free space around it.
        clip.addRoundedRect(target, radius_, radius_);
        painter.setClipPath(clip);
    }
    painter.drawImage(target, image_);
}
