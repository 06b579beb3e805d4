/*
 * Turns presses and drags on the playhead into a new frame x and a seek request. press comes
 * first: it decides whether the drag may move anything and restarts the counter that drag tests.
 * drag then clamps the position to the range and remembers the result, which steers the next
 * clamp.
 */
#include "PlayheadModel.h"

#include "TimeAxisGeometry.h"

#include <algorithm>

using timeaxis::kTimelineSeconds;

namespace {
}

bool PlayheadModel::setFrameX(double x)
{
    if (x < minValue || x > maxValue - kEndMargin)
        return false;
    x_ = x;
    return true;
}

bool PlayheadModel::press(const QPointF &containerPoint, const QPointF &pointInPlayhead)
{
    orgMousePoint = containerPoint;
    isDraged = 0;
    isDoing = !isUserArea || timeaxis::containsPoint(operaRect, pointInPlayhead);
    return isDoing;
}

PlayheadModel::DragStep PlayheadModel::drag(double containerX, double yInPlayhead, double width)
{
    DragStep step;
    // The height counts only until one event has passed; after that the pointer may sink and the
    // drag goes on.
    if (!(yInPlayhead > kDragHeight) && isDraged <= 0) {
        step.handedOn = true;
        return step;
    }
    ++isDraged;
    if (!isEnable || !isDoing)
        return step;
    double g = containerX - width / 2;
    if (minValue != kNoMinimum)
        g = std::max(g, minValue);
    // With maxValue 100, a g of 120 after 90 stops at 95; after 100 or more it becomes 100, which
    // the range test below rejects, so nothing moves.
    if (maxValue != kNoMaximum && g > maxValue)
        g = maxValue > orgMousePoint.x() ? maxValue - kEndMargin : maxValue;
    orgMousePoint.setX(g);
    if (g == x_)
        return step;
    if (minValue <= g && g < maxValue) {
        setFrameX(g);
        step.seek = true;
    }
    return step;
}

PlayheadModel::Range PlayheadModel::rangeFor(const std::optional<Item> &current, int playMode,
                                             const std::vector<Item> &items, double h, float timeRat,
                                             double viewWidth)
{
    const double timelineWidth = kTimelineSeconds / timeRat;
    if (current && playMode == 0)
        return {current->x - h, current->x + current->width - h};
    if (!items.empty() && playMode == 1) {
        // Items at 100 (width 50) and 300 (width 80) with h 10 give 90 to 370.
        double lo = timelineWidth, hi = 0;
        for (const Item &item : items) {
            lo = std::min(lo, item.x - h);
            hi = std::max(hi, item.x - h + item.width);
        }
        return {lo, hi};
    }
    if (!items.empty())
        return {-h, std::max(timelineWidth, viewWidth) - h};
    return {-h, -h, true};
}
