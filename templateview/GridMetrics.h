#pragma once
// The arithmetic of the grid list's layout, in one place: truncation to
// 32-bit integers, how many cells fit, and where a cell goes. A cell
// rectangle's origin is the gaps (gapX, gapY) and its size the cell size; the
// pitch is cell size plus gap. A pitch of 0 or less (a descriptor without a
// cell rectangle) never divides: one column and one row fit. Internal to the
// library.
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cstdint>

class QWidget;

namespace gridmetrics {

// Truncation toward zero to a 32-bit integer; NaN gives 0 and values beyond
// the range the nearest end of it.
std::int32_t trunc32(double value);

// Widget geometry of a layout rectangle: rounded, sizes never negative.
QRect pixelRect(const QRectF &rect);

// Gives a view that may be the document view of a scroll area its frame:
// only the size when it is one (the area places it), else the whole frame.
void setDocumentFrame(QWidget *view, const QRect &frame);

// trunc(length / pitch), at least 1; 1 for a pitch of 0 or less.
int countFitting(double length, double pitch);

inline double pitchX(const QRectF &cell) { return cell.width() + cell.x(); }
inline double pitchY(const QRectF &cell) { return cell.height() + cell.y(); }

// Where the cell at `index` goes when it is appended:
// x = (c + 1)·gx + c·cellW, y = (r + 1)·gy + r·cellH, gx and gy the
// truncated gaps.
QPointF placementOrigin(int index, int columns, const QRectF &cell);
// Where it goes when the cells are placed again: the first column at gx,
// the others at c·gx + gapX + c·cellW (a fractional gap shifts them); the
// first row at gy, the others as placed.
QPointF replacementOrigin(int index, int columns, const QRectF &cell);

// The rows needed for `count` cells in `columns` columns.
int rowsNeeded(int count, int columns);

// The hit test's column and row of a point: -1 when not even one pitch fits
// `listWidth` (or the pitch is 0 or less). A point in the last quarter pitch
// of a column counts as the next column; rows change at their truncated
// lower edge.
int hitColumn(double x, double listWidth, const QRectF &cell);
int hitRow(double y, double listWidth, const QRectF &cell);

}  // namespace gridmetrics
