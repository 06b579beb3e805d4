/*
 * Pure functions for hit testing, for turning bottom-left frames into whole-pixel widget
 * rectangles, and for scaling a size into a rectangle.
 */
#include "TimeAxisGeometry.h"

#include <algorithm>
#include <cmath>

namespace timeaxis {

bool containsPoint(const QRectF &r, const QPointF &p)
{
    return r.width() > 0 && r.height() > 0 && p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() &&
           p.y() < r.y() + r.height();
}

QRectF flipped(const QRectF &r, double parentHeight)
{
    return QRectF(r.x(), parentHeight - r.y() - r.height(), r.width(), r.height());
}

QPointF flipped(const QPointF &p, double parentHeight)
{
    return QPointF(p.x(), parentHeight - p.y());
}

QRect widgetRect(const QRectF &r, double parentHeight)
{
    const QRectF f = flipped(r, parentHeight);
    // The edges are rounded, not the sizes, so adjoining frames stay adjoining: widths of 10.4 at
    // 0 and 10.4 share the edge 10 and become 10 and 11 wide.
    const int left = int(std::lround(f.x()));
    const int top = int(std::lround(f.y()));
    const int right = int(std::lround(f.x() + f.width()));
    const int bottom = int(std::lround(f.y() + f.height()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

QRectF fitRect(const QSizeF &size, const QRectF &r)
{
    const float w = float(size.width()), h = float(size.height());
    if (w <= 0 || h <= 0 || r.width() <= 0 || r.height() <= 0)
        return QRectF();
    // The larger ratio makes both sides fit: 200 by 100 into 100 by 100 gives 2, so 100 by 50,
    // raised by 25.
    const float s = std::max(w / float(r.width()), h / float(r.height()));
    const double fw = w / s, fh = h / s;
    const double y = r.height() > fh ? r.y() + (r.height() - fh) / 2 : r.y();
    return QRectF(r.x(), y, fw, fh);
}

}  // namespace timeaxis
