/*
 * Computes the media list's geometry as plain functions that keep no state. One cell pitch, two
 * horizontal gaps and a cell width, decides how many cells fit in a row, and the resize rules
 * build on that count. The append and delete rules return a new size and leave applying it to the
 * caller.
 */
#include "MediaListGrid.h"

#include "GridMath.h"

#include <algorithm>

using gridmath::fitCount;
using gridmath::fitCountAtLeastOne;
using gridmath::toInt;

namespace medialistgrid {

namespace {

// The column pitch of the media list: two gaps and a cell.
double pitch(const QRectF &node)
{
    return 2 * node.x() + node.width();
}

}  // namespace

int columns(double width, const QRectF &node)
{
    return fitCountAtLeastOne(toInt(width), pitch(node));
}

QRectF cellFrame(int index, int columns, const QRectF &node)
{
    // Keeps the division and remainder below from dividing by zero.
    columns = std::max(1, columns);
    const int row = index / columns;
    const int column = index % columns;
    const double x = node.x(), y = node.y(), w = node.width(), h = node.height();
    // With x = 10 and w = 80, the columns start at 10, 110 and 210.
    const double left = column == 0 ? std::trunc(x) : x + column * (std::trunc(2 * x) + w);
    return {left, (row + 1) * y + row * h, w, h};
}

double expandedWidth(double width, int cellCount, const QRectF &node)
{
    const double x = node.x(), w = node.width();
    const int c = fitCount(toInt(width), pitch(node));
    int e = 1;
    if (c > 0) {
        // Cells in the last row, a full row when the count divides evenly. With x = 10, w = 80 and
        // width 300, three cells give e = 3, so 4 · 90 = 360 is needed and returned.
        e = cellCount % c;
        if (e == 0)
            e = c;
    }
    const int needed = toInt((e + 1) * x + (e + 1) * w);
    if (needed > width)
        return needed;
    if (needed == width)
        return width + x + w;
    return width;
}

QSizeF sizeAfterAppend(const QSizeF &frame, int cellCount, const QRectF &node, bool expandWidth,
                       RestingSize resting)
{
    const double x = node.x(), y = node.y(), w = node.width(), h = node.height();
    const int n = cellCount;
    double width = frame.width(), height = frame.height();
    if (!expandWidth) {
        // The new cell's row. With y = 5, h = 60, three columns and six cells, r = 2 and its top
        // is 135; a height of 135 grows by one row to 200.
        const int r = n / columns(frame.width(), node);
        const double newY = (r + 1) * y + r * h;
        if (newY > toInt(frame.height()) - h - y)
            height = toInt(frame.height()) + h + y;
        return {width, height};
    }
    const int c = fitCount(toInt(frame.width()), pitch(node));
    int q = n, t = 1;
    if (c > 0) {
        q = n / c;
        t = n % c;
        if (t == 0)
            t = c;
    }
    const int m = q >= 1 ? t + 1 : t;
    const double needed = (m + 1) * x + m * w;
    if (toInt(frame.width()) - 2 * (x + w) < needed)
        width = toInt(frame.width()) + x + w;
    // Taken from the resting height, so repeated appends don't subtract again.
    if (width > resting.width)
        height = resting.height - 15;
    return {width, height};
}

QSizeF sizeAfterDelete(double boundsWidth, const QSizeF &frame, int cellCount, const QRectF &node,
                       bool expandWidth, RestingSize resting)
{
    const double x = node.x(), y = node.y(), w = node.width(), h = node.height();
    const int rows = cellCount / columns(boundsWidth, node) + 1;
    if (!expandWidth)
        return {double(resting.width), double(std::max(toInt(y + rows * (h + y)), resting.height))};
    const double width = frame.width() - w - x > resting.width ? toInt(x + rows * (x + w)) : resting.width;
    return {width, double(resting.height)};
}

}  // namespace medialistgrid
