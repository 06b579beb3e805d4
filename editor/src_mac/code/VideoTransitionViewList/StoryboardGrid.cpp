#include "StoryboardGrid.h"

#include "GridMath.h"
#include "TimeAxisGeometry.h"

#include <algorithm>

using gridmath::fitCountAtLeastOne;
using gridmath::toInt;

namespace storyboardgrid {

namespace {

// The marker's thickness across a single row or column, and otherwise.
constexpr double kMarkerThin = 6.0;
constexpr double kMarkerSide = 5.0;
// What a scroll bar takes off the other side when the grid overflows one.
constexpr double kScrollBarAllowance = 15.0;

// The nearest boundary of a step `pitch` long below `value`: the step holding
// it, or the next one past its middle. `half` is the rounding's half step.
int nearestBoundary(double value, double pitch, int half, bool roundUp)
{
    if (value < half)
        return 0;
    const int k = toInt(value / pitch);
    const int end = toInt(pitch * (k + 1));
    if (value < (roundUp ? end - half : end))
        return k;
    if (value < half + end)
        return k + 1;
    return 0;
}

}  // namespace

Grid rebuild(const QSizeF &viewSize, const QRectF &cell, int clips, bool exactHeight)
{
    const double gx = cell.x(), gy = cell.y(), w = cell.width(), h = cell.height();
    const int n = std::max(0, clips);
    double width = viewSize.width(), height = viewSize.height();
    Grid g;
    g.columns = fitCountAtLeastOne(width, w + gx);
    g.rows = fitCountAtLeastOne(height, h + gy);
    if (n == g.rows * g.columns)
        ++g.rows;
    int filledRows = 0;
    double needed = 0;
    if (g.rows == 1) {
        needed = toInt((n + 1) * gx + n * w);
    } else {
        filledRows = n / g.columns + 1;
        const double rowsHeight = toInt(filledRows * h + (filledRows + 1) * gy);
        if (rowsHeight > height) {
            width -= kScrollBarAllowance;
            height = rowsHeight;
        }
        needed = toInt(g.columns * (w + gx));
    }
    if (needed > width) {
        height -= kScrollBarAllowance;
        width = needed;
    }
    if (exactHeight)
        height = filledRows * h + (filledRows + 1) * gy;
    g.columns = fitCountAtLeastOne(width, w + gx);
    g.rows = fitCountAtLeastOne(height, h + gy);
    // The allowances above may leave fewer cells than clips and one more:
    // add the rows the clips need, and the height to hold them.
    const int rowsNeeded = n / g.columns + 1;
    if (g.rows < rowsNeeded) {
        g.rows = rowsNeeded;
        height = std::max(height, g.rows * h + (g.rows + 1) * gy);
    }
    g.size = QSizeF(std::max(0.0, width), std::max(0.0, height));
    return g;
}

QRectF cellFrame(int index, int columns, const QRectF &cell)
{
    columns = std::max(1, columns);
    const int column = index % columns, row = index / columns;
    const double gx = std::trunc(cell.x()), gy = std::trunc(cell.y());
    return {(column + 1) * gx + column * cell.width(), (row + 1) * gy + row * cell.height(), cell.width(),
            cell.height()};
}

int dropIndex(const QPointF &point, const QSizeF &bounds, const QRectF &cell, int *row)
{
    if (!timeaxis::containsPoint(QRectF(QPointF(0, 0), bounds), point))
        return -1;
    const double across = cell.width() + cell.x();
    const double down = cell.height() + cell.y();
    if (across <= 0 || down <= 0)
        return -1;
    const int columns = gridmath::fitCount(toInt(bounds.width()), across);
    if (columns == 0)
        return -1;
    const int column = nearestBoundary(point.x(), across, toInt(across * 0.5), true);
    const int r = nearestBoundary(point.y(), down, toInt(down * 0.5), false);
    if (row)
        *row = r;
    return column + columns * r;
}

QRectF markerRect(const MarkerState &s, const QRectF &cell)
{
    const double gx = cell.x(), gy = cell.y(), w = cell.width(), h = cell.height();
    const int columns = std::max(1, s.columns);
    double x = gx;
    if (s.columns > 1) {
        if (s.dropIndex >= s.cellCount)
            x = s.lastCellX + w;
        else
            x = (s.dropIndex % columns) * (w + gx);
        if (s.dropIndex / columns != s.currentRow)
            x = columns * (w + gx);
        if (x < 0)
            x = 1;
    }
    const double y = s.rows == 1 ? gy : s.currentRow * (gy + h) + gy;
    return {x, y, s.rows == 1 ? kMarkerThin : kMarkerSide, s.columns == 1 ? kMarkerThin : h};
}

}  // namespace storyboardgrid
