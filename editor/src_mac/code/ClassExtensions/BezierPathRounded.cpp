/*
 * Builds closed outlines of rectangles with rounded corners as painter paths. One function appends
 * an evenly rounded outline to a path, a second returns the same as a new path, and a third rounds
 * only the corners chosen by bits. Each outline runs from the minimum x and y corner along
 * increasing x, and the arcs share one helper that turns the angles into Qt's.
 */
#include "BezierPathRounded.h"

#include <algorithm>

namespace {

// A quarter arc about (cx, cy) from start to end degrees, joined to the
// current point by a line.
void arcAbout(QPainterPath &path, qreal cx, qreal cy, qreal r, qreal start, qreal end)
{
    // Qt counts angles from +x towards -y, the opposite of the angles used here, so start and
    // sweep are both negated: 180 to 270 becomes start -180, sweep -90.
    path.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), -start, -(end - start));
}

}  // namespace

void appendBezierPathWithRoundedRect(QPainterPath &path, const QRectF &rect, float radius)
{
    if (rect.isEmpty())
        return;
    // Written as a negation so that a NaN radius also ends in the plain rectangle.
    if (!(radius > 0)) {
        path.addRect(rect);
        return;
    }
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    qreal r = radius;
    // For 40 x 20, a radius of 20 becomes 10, while 15 is below both sides and stays 15.
    if (r >= w || r >= h)
        r = std::min(w, h) * 0.5;
    path.moveTo(x, y + r);
    arcAbout(path, x + r, y + r, r, 180, 270);
    path.lineTo(x + w - r, y);
    arcAbout(path, x + w - r, y + r, r, 270, 360);
    path.lineTo(x + w, y + h - r);
    arcAbout(path, x + w - r, y + h - r, r, 0, 90);
    path.lineTo(x + r, y + h);
    arcAbout(path, x + r, y + h - r, r, 90, 180);
    path.closeSubpath();
}

QPainterPath bezierPathWithRoundedRect(const QRectF &rect, float radius)
{
    QPainterPath path;
    appendBezierPathWithRoundedRect(path, rect, radius);
    return path;
}

QPainterPath bezierPathWithRoundedRect(const QRectF &rect, float radius, int corners)
{
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // A negative radius would turn the corners inside out; it rounds nothing.
    const qreal r = std::max<qreal>(0, std::min<qreal>(radius, std::min(w, h) * 0.5));
    struct Corner {
        int bit;
        QPointF point;
        QPointF centre;
        qreal start;
    };
    // Neighbours in the outline follow each other, each arc starting where the previous direction
    // ended, so the joining lines run along the sides.
    const Corner order[] = {
        {kCornerMinXMinY, {x, y}, {x + r, y + r}, 180},
        {kCornerMaxXMinY, {x + w, y}, {x + w - r, y + r}, 270},
        {kCornerMaxXMaxY, {x + w, y + h}, {x + w - r, y + h - r}, 0},
        {kCornerMinXMaxY, {x, y + h}, {x + r, y + h - r}, 90},
    };
    QPainterPath path;
    bool first = true;
    for (const Corner &c : order) {
        if ((corners & c.bit) && r > 0) {
            if (first)
                path.moveTo(x, y + r);  // where the arc of the first corner starts
            arcAbout(path, c.centre.x(), c.centre.y(), r, c.start, c.start + 90);
        } else if (first) {
            path.moveTo(c.point);
        } else {
            path.lineTo(c.point);
        }
        first = false;
    }
    path.closeSubpath();
    return path;
}
