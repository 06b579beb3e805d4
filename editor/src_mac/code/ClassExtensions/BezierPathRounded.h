#pragma once
// Rounded-rectangle outlines for the grid and storyboard cells and the skinned
// title bar. Angles run from the +x axis towards +y of the coordinates the
// rectangle is given in; in unflipped coordinates the corners of bits 1 and 4
// are the top ones (the title bar rounds 1 | 4 with radius 5).
#include <QPainterPath>
#include <QRectF>

enum RoundedCorner : int {
    kCornerMinXMaxY = 1,
    kCornerMinXMinY = 2,
    kCornerMaxXMaxY = 4,
    kCornerMaxXMinY = 8,
};

// Appends a closed rounded rectangle: nothing for an empty rect, a plain
// rectangle for a radius not above 0. A radius reaching either side becomes
// half the shorter side; a smaller one is kept even beyond half a side.
void appendBezierPathWithRoundedRect(QPainterPath &path, const QRectF &rect, float radius);
QPainterPath bezierPathWithRoundedRect(const QRectF &rect, float radius);
// Only the corners whose bits are set are rounded, with the radius limited
// to half the shorter side.
QPainterPath bezierPathWithRoundedRect(const QRectF &rect, float radius, int corners);
