/*
 * Paints a borderless image button that swaps to its alternate image while held down, and keeps
 * its accessible name in step with its tool tip.
 */
#include "ImageItemButton.h"

#include <QPainter>

ImageItemButton::ImageItemButton(const QString &name, const QRect &frame, QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(name);
    setAccessibleDescription(name);
    setAccessibleName(name);
    setGeometry(frame);
    // The Tab key reaches the button, but a click on it does not take the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
}

void ImageItemButton::setImage(const QImage &image)
{
    image_ = image;
    update();
}

void ImageItemButton::setAlternateImage(const QImage &image)
{
    alternateImage_ = image;
    update();
}

void ImageItemButton::setToolTipText(const QString &text)
{
    setToolTip(text);
    setAccessibleName(text.isEmpty() ? objectName() : text);
}

void ImageItemButton::paintEvent(QPaintEvent *)
{
    // Without an alternate image a held button keeps showing the normal one.
    const QImage &shown = isDown() && !alternateImage_.isNull() ? alternateImage_ : image_;
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), shown);
}
