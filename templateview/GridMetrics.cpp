/*
 * Stateless arithmetic that turns a cell index into a position and a point back into a column or
 * row. Gaps and hit limits pass through trunc32, so they fall on whole pixels while cell sizes
 * keep their fractions.
 */
#include "GridMetrics.h"

#include <QAbstractScrollArea>

#include <algorithm>
#include <cmath>
#include <limits>

namespace gridmetrics {

std::int32_t trunc32(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // The clamp must come before the cast: converting a double outside the integer's range is
    // undefined behaviour.
    return std::int32_t(std::trunc(std::clamp(value, kMin, kMax)));
}

QRect pixelRect(const QRectF &r)
{
    const auto whole = [](double v) { return trunc32(std::round(v)); };
    return QRect(whole(r.x()), whole(r.y()), std::max(0, whole(r.width())), std::max(0, whole(r.height())));
}

void setDocumentFrame(QWidget *view, const QRect &frame)
{
    QWidget *parent = view->parentWidget();
    // A scroll area's document view is a child of the viewport, so the area is its grandparent.
    auto *area = parent ? qobject_cast<QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
    if (area && area->viewport() == parent)
        view->resize(frame.size());
    else
        view->setGeometry(frame);
}

int countFitting(double length, double pitch)
{
    // Written as a negation so that a NaN pitch also ends here.
    if (!(pitch > 0))
        return 1;
    return std::max(1, trunc32(length / pitch));
}

QPointF placementOrigin(int index, int columns, const QRectF &cell)
{
    columns = std::max(1, columns);
    const int c = index % columns, r = index / columns;
    const int gx = trunc32(cell.x()), gy = trunc32(cell.y());
    return {(c + 1.0) * gx + c * cell.width(), (r + 1.0) * gy + r * cell.height()};
}

QPointF replacementOrigin(int index, int columns, const QRectF &cell)
{
    columns = std::max(1, columns);
    const int c = index % columns, r = index / columns;
    const int gx = trunc32(cell.x()), gy = trunc32(cell.y());
    // With a gap of 10.5 and cells 100 wide, column 1 starts at 10 + 10.5 + 100 = 120.5;
    // placementOrigin gives 2 * 10 + 100 = 120.
    const double x = c == 0 ? gx : double(c) * gx + cell.x() + c * cell.width();
    const double y = r == 0 ? gy : (r + 1.0) * gy + r * cell.height();
    return {x, y};
}

int rowsNeeded(int count, int columns)
{
    columns = std::max(1, columns);
    return count / columns + (count % columns != 0 ? 1 : 0);
}

int hitColumn(double x, double listWidth, const QRectF &cell)
{
    const double pitch = pitchX(cell);
    if (!(pitch > 0) || trunc32(trunc32(listWidth) / pitch) < 1)
        return -1;
    const int quarter = trunc32(pitch / 4);
    if (x < quarter)
        return 0;
    const int c = trunc32(x / pitch);
    const int end = trunc32(pitch * (c + 1));
    // With a pitch of 110 the quarter is 27: x below 83 is column 0, and 83 up to 192 is column 1.
    // The result is not limited to the columns that fit.
    if (x < end - quarter)
        return c;
    if (x < end + quarter)
        return c + 1;
    return 0;
}

int hitRow(double y, double listWidth, const QRectF &cell)
{
    const double pitch = pitchY(cell);
    if (!(pitchX(cell) > 0) || !(pitch > 0) || trunc32(trunc32(listWidth) / pitchX(cell)) < 1)
        return -1;
    const int half = trunc32(pitch / 2);
    if (y < half)
        return 0;
    const int r = trunc32(y / pitch);
    const int end = trunc32(pitch * (r + 1));
    if (end > y)
        return r;
    // Reached when truncation puts the edge at or before y: with a pitch of 110.5 and y = 110.2, r
    // is 0 but end is 110, so the row is 1.
    if (end + half > y)
        return r + 1;
    return 0;
}

}  // namespace gridmetrics
