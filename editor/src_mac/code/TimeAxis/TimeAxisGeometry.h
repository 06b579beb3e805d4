#pragma once
// Geometry shared by the timeline's models and views.
//
// The models keep the timeline's own coordinates: origin at the bottom left
// of each view, y growing upwards, positions and sizes in points as doubles.
// Qt widgets are top-left and whole pixels: the views convert with these
// helpers only, and never read widget geometry back into a model.
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

namespace timeaxis {

// A transition this long or shorter counts as none.
inline constexpr float kNoTransition = 0.1f;

// The length of time a timeline row can hold; it sets the widest row.
inline constexpr float kTimelineSeconds = 10800;

// Whether p lies in r with the maximum edges outside (unlike QRectF::contains):
// of two adjoining clips or slots, the point on their common edge is in the
// right-hand one only. An empty rectangle contains nothing.
bool containsPoint(const QRectF &r, const QPointF &p);

// A bottom-left rectangle or point inside a parent `parentHeight` tall, in
// the parent's top-left coordinates, and back.
QRectF flipped(const QRectF &r, double parentHeight);
QPointF flipped(const QPointF &p, double parentHeight);

// The widget geometry of a bottom-left frame: flipped and rounded.
QRect widgetRect(const QRectF &r, double parentHeight);

// A size fitted into r: scaled by one factor to lie inside it, flush left,
// centred vertically. A zero size or an empty r gives the zero rectangle
// (the factor would divide by zero).
QRectF fitRect(const QSizeF &size, const QRectF &r);

}  // namespace timeaxis
