// The row model's share of moving items and of drops: live re-ordering of
// the main row, the clip and transition markers of the main row and the free
// room of the other rows.
#include "TimeRowModel.h"

#include "TimeAxisGeometry.h"

#include <algorithm>
#include <cmath>

using timeaxis::containsPoint;

namespace {
constexpr double kItemInset = 2;    // items lie 2 points inside the row's top and bottom
constexpr double kMarkerProbeY = 3; // the height at which a clip marker looks for clips
constexpr double kSameEdge = 0.5;   // points: a ghost's end and its clip's end are one edge
}  // namespace

double TimeRowModel::midpoint(size_t index) const
{
    const TimeItemModel *item = subViewArr[index];
    return item->frameX() + item->frameWidth() / 2;
}

QRectF TimeRowModel::frameForTimes(float start, float length) const
{
    return QRectF(start / timeRat, kItemInset, length / timeRat, rowHeight - 2 * kItemInset);
}

int TimeRowModel::reorderTarget(int X, int moved) const
{
    const int n = int(subViewArr.size());
    if (moved < 0 || moved >= n)
        return -1;
    int target = -1;
    for (int i = 0; i < n && target < 0; ++i) {
        const double m = midpoint(size_t(i));
        if (i == 0 && X < m)
            target = 0;
        else if (i == n - 1 && X > m)
            target = n;
        else if (i > 0 && midpoint(size_t(i - 1)) < X && X < m)
            target = i;
    }
    if (target < 0 || target == moved || target == moved + 1)
        return -1;
    // Taken out first, the clip lands before the clip that was at the target.
    return target < moved ? target : target - 1;
}

void TimeRowModel::moveInOrder(int from, int to)
{
    const int n = int(subViewArr.size());
    if (from < 0 || from >= n || to < 0 || from == to)
        return;
    to = std::min(to, n - 1);
    inOrder_ = false;
    TimeItemModel *item = subViewArr[size_t(from)];
    subViewArr.erase(subViewArr.begin() + from);
    subViewArr.insert(subViewArr.begin() + to, item);
}

void TimeRowModel::layEndToEnd(int index, double gap)
{
    inOrder_ = false;
    double x = 0;
    for (size_t i = 0; i < subViewArr.size(); ++i) {
        if (int(i) == index)
            x += gap;
        TimeItemModel *item = subViewArr[i];
        QRectF f = item->frame();
        f.moveLeft(x);
        item->setFrame(f);
        x += f.width();
    }
}

QRectF TimeRowModel::clipDropMarker(double x, double w)
{
    const int X = int(x);
    const int n = int(subViewArr.size());
    int index = -1;
    for (int i = 0; i < n && index < 0; ++i)
        if (containsPoint(subViewArr[size_t(i)]->frame(), QPointF(X, kMarkerProbeY)))
            index = X < midpoint(size_t(i)) ? i : i + 1;
    if (index < 0) {
        index = n;
        for (int i = 0; i < n; ++i)
            if (subViewArr[size_t(i)]->frameX() > X) {
                index = i;
                break;
            }
    }
    layEndToEnd(index, w);
    double at = 0;
    if (index < n)
        at = subViewArr[size_t(index)]->frameX() - w;
    else if (n > 0)
        at = subViewArr.back()->frameRight();
    return QRectF(at, kItemInset, w, rowHeight - 2 * kItemInset);
}

int TimeRowModel::transitionDropTarget(double x) const
{
    const int X = int(x);
    const int last = int(subViewArr.size()) - 1;
    // Where a transition makes two clips overlap, the point lies on the later
    // one: the earlier one's transition covers the later one's start, and a
    // long transition reaches past its midpoint, so that a drop on the middle
    // of the later clip belongs to it, as the storyboard's cell of that clip
    // would take it.
    for (int i = last; i >= 0; --i) {
        if (!containsPoint(subViewArr[size_t(i)]->frame(), QPointF(X, kMarkerProbeY)))
            continue;
        const int target = X >= midpoint(size_t(i)) ? i : i - 1;
        return target >= 0 && target < last ? target : -1;
    }
    return -1;
}

QRectF TimeRowModel::transitionDropGhost(double x, double w) const
{
    const int target = transitionDropTarget(x);
    if (target < 0)
        return QRectF();
    return QRectF(subViewArr[size_t(target)]->frameRight() - w, kItemInset, w, rowHeight - 2 * kItemInset);
}

TimeItemModel *TimeRowModel::transitionTargetOf(const QRectF &ghost) const
{
    if (ghost.isNull() || subViewArr.size() < 2)
        return nullptr;
    // The later of two clips that end together (a transition as long as the
    // clip before puts its follower over it whole), as transitionDropTarget
    // takes the later one.
    for (size_t i = subViewArr.size() - 1; i-- > 0;)
        if (std::abs(subViewArr[i]->frameRight() - ghost.right()) < kSameEdge)
            return subViewArr[i];
    return nullptr;
}

QRectF TimeRowModel::freeDropMarker(double x, double w)
{
    order(false);
    double a = std::max(0.0, x);
    const QPointF probe(a, kItemInset);
    size_t k = 0;
    while (k < subRectArr.size() && !containsPoint(subRectArr[k], probe))
        ++k;
    if (k == subRectArr.size())
        return QRectF();
    const QRectF &slot = subRectArr[k];
    double room = slot.width() - a;
    if (k >= 1) {
        const TimeItemModel *p = subViewArr[k - 1];
        if (containsPoint(p->frame(), probe))
            a = p->frameRight();
        room = slot.width() - (a - p->frameX());
    }
    return QRectF(a, kItemInset, std::min(room, w), rowHeight - 2 * kItemInset);
}
