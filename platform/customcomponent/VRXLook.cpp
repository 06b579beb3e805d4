/*
 * Supplies the fixed palette and the stateless painting helpers that controls call from their
 * paint code. Helpers that change the painter's pen, brush or hints save and restore it, so a
 * caller's settings survive. Image helpers draw with the painter as given, so its opacity, clip
 * and smoothing apply to them.
 */
#include "VRXLook.h"

#include "VRXText.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace vrxlook {

QColor windowBackground() { return QColor(0x21, 0x21, 0x21); }
QColor border() { return QColor(0x4a, 0x4d, 0x55); }
QColor accent() { return QColor(0x4c, 0x8d, 0xf6); }
QColor text() { return QColor(0xe6, 0xe7, 0xea); }
QColor textDisabled() { return QColor(0x7d, 0x80, 0x87); }
QColor fieldBackground() { return QColor(0x16, 0x17, 0x1a); }
QColor selection() { return QColor(0x2d, 0x5b, 0xb0); }
QColor track() { return QColor(0x3a, 0x3c, 0x42); }

QColor face(Face state)
{
    switch (state) {
    case Face::Hover:
        return QColor(0x3b, 0x3e, 0x46);
    case Face::Pressed:
        return QColor(0x24, 0x26, 0x2b);
    case Face::Selected:
        return QColor(0x2d, 0x4f, 0x8f);
    case Face::Disabled:
        return QColor(0x29, 0x2a, 0x2e);
    // Normal leaves the switch for the colour below, which also serves any value outside the
    // enumeration.
    case Face::Normal:
        break;
    }
    return QColor(0x30, 0x32, 0x38);
}

void drawFace(QPainter &painter, const QRectF &rect, Face state, qreal radius)
{
    // The inset below takes a whole pixel from each dimension, so a smaller rectangle would turn
    // negative.
    if (rect.width() < 1 || rect.height() < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset puts the one-pixel border on pixel centres, which keeps it sharp and
    // inside the rectangle.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(state == Face::Selected ? accent() : border());
    painter.setBrush(face(state));
    painter.drawRoundedRect(r, radius, radius);
    painter.restore();
}

void drawImageCentred(QPainter &painter, const QImage &image, const QRectF &bounds)
{
    if (image.isNull() || bounds.width() <= 0 || bounds.height() <= 0)
        return;
    QSizeF size = image.size();
    // Only an image too large in some direction is scaled: 64 by 32 in a 32 by 32 area becomes 32
    // by 16, while a smaller one keeps its size.
    if (size.width() > bounds.width() || size.height() > bounds.height())
        size.scale(bounds.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(bounds.center());
    painter.drawImage(target, image);
}

void drawImageStretched(QPainter &painter, const QImage &image, const QRectF &bounds)
{
    if (image.isNull() || bounds.width() <= 0 || bounds.height() <= 0)
        return;
    painter.drawImage(bounds, image);
}

// Cuts the image into start cap, middle and end cap along the orientation, and stretches each
// across the full other dimension. A 30 pixel wide image with caps of 10, drawn 100 wide, keeps 10
// pixels at each end and stretches its middle 10 over 80.
void drawThreeSlice(QPainter &painter, const QImage &image, const QRectF &bounds, int startCap, int endCap,
                    Qt::Orientation orientation)
{
    if (image.isNull() || bounds.width() <= 0 || bounds.height() <= 0)
        return;
    const bool horizontal = orientation == Qt::Horizontal;
    const int imageLength = horizontal ? image.width() : image.height();
    const qreal boundsLength = horizontal ? bounds.width() : bounds.height();
    // Caps never overlap, in the image or in the bounds.
    int a = std::max(0, startCap), b = std::max(0, endCap);
    const int limit = std::min<int>(imageLength, int(boundsLength));
    if (a + b > limit) {
        // Shrinks the caps in proportion: caps of 10 and 30 with a limit of 20 become 5 and 15.
        // The product is taken in 64 bits so that large caps cannot overflow it, and the end cap
        // takes the remainder so the sum is exactly the limit.
        a = a + b > 0 ? int(qint64(a) * limit / (a + b)) : 0;
        b = limit - a;
    }
    const int middle = imageLength - a - b;
    auto piece = [&](qreal at, qreal length, int from, int count) {
        // Skips empty pieces, such as a cap of zero or a middle squeezed out by the caps.
        if (length <= 0 || count <= 0)
            return;
        const QRectF target = horizontal ? QRectF(bounds.left() + at, bounds.top(), length, bounds.height())
                                         : QRectF(bounds.left(), bounds.top() + at, bounds.width(), length);
        const QRectF source = horizontal ? QRectF(from, 0, count, image.height()) : QRectF(0, from, image.width(), count);
        painter.drawImage(target, image, source);
    };
    piece(0, a, 0, a);
    piece(a, boundsLength - a - b, a, middle);
    piece(boundsLength - b, b, imageLength - b, b);
}

void drawArrow(QPainter &painter, const QRectF &bounds, Qt::ArrowType direction, const QColor &color)
{
    // The arrow is 2s wide across its base and s long, so a 40 by 20 area gives s = 6 and an up
    // arrow 12 wide and 6 high.
    const qreal s = std::min(bounds.width(), bounds.height()) * 0.3;
    if (s <= 0)
        return;
    const QPointF c = bounds.center();
    QPainterPath path;
    switch (direction) {
    case Qt::UpArrow:
        path.moveTo(c.x() - s, c.y() + s * 0.5);
        path.lineTo(c.x() + s, c.y() + s * 0.5);
        path.lineTo(c.x(), c.y() - s * 0.5);
        break;
    case Qt::DownArrow:
        path.moveTo(c.x() - s, c.y() - s * 0.5);
        path.lineTo(c.x() + s, c.y() - s * 0.5);
        path.lineTo(c.x(), c.y() + s * 0.5);
        break;
    case Qt::LeftArrow:
        path.moveTo(c.x() + s * 0.5, c.y() - s);
        path.lineTo(c.x() + s * 0.5, c.y() + s);
        path.lineTo(c.x() - s * 0.5, c.y());
        break;
    // Any other direction, Qt::RightArrow included, points right.
    default:
        path.moveTo(c.x() - s * 0.5, c.y() - s);
        path.lineTo(c.x() - s * 0.5, c.y() + s);
        path.lineTo(c.x() + s * 0.5, c.y());
        break;
    }
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
    painter.restore();
}

// A null widget counts as enabled and gets the normal text colour.
QColor textFor(const QWidget *widget)
{
    return widget && !widget->isEnabled() ? textDisabled() : text();
}

}  // namespace vrxlook

QColor vrxTextColor()
{
    return vrxlook::text();
}
