#include "TimeRowModel.h"

#include "TimeAxisGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

using timeaxis::containsPoint;

using timeaxis::kNoTransition;
using timeaxis::kTimelineSeconds;

namespace {
constexpr double kSplitProbeY = 3;  // the height at which a split looks for its item
}  // namespace

void TimeRowModel::addToStack(TimeItemModel *item)
{
    if (item && !holds(item))
        stack.push_back(item);
}

int TimeRowModel::takeOut(TimeItemModel *item)
{
    const int index = indexOf(item);
    stack.erase(std::remove(stack.begin(), stack.end(), item), stack.end());
    subViewArr.erase(std::remove(subViewArr.begin(), subViewArr.end(), item), subViewArr.end());
    if (currView == item)
        currView = nullptr;
    return index;
}

void TimeRowModel::sendToFront(TimeItemModel *item)
{
    auto it = std::find(stack.begin(), stack.end(), item);
    if (it == stack.end())
        return;
    stack.erase(it);
    stack.push_back(item);
}

bool TimeRowModel::holds(const TimeItemModel *item) const
{
    return item && std::find(stack.begin(), stack.end(), item) != stack.end();
}

int TimeRowModel::indexOf(const TimeItemModel *item) const
{
    auto it = std::find(subViewArr.begin(), subViewArr.end(), item);
    return it == subViewArr.end() ? -1 : int(it - subViewArr.begin());
}

void TimeRowModel::clear()
{
    stack.clear();
    subViewArr.clear();
    subRectArr.clear();
    currView = nullptr;
}

void TimeRowModel::sortByX(bool leaveOutCurrent)
{
    // By x, items at the same x in the order they were stacked; a stable
    // sort, since a row is ordered after every addition (thousands of items
    // in a long project).
    subViewArr.clear();
    subViewArr.reserve(stack.size());
    for (TimeItemModel *item : stack)
        if (!(leaveOutCurrent && item == currView))
            subViewArr.push_back(item);
    const auto key = [](const TimeItemModel *item) {
        const double x = item->frameX();
        return std::isnan(x) ? std::numeric_limits<double>::infinity() : x;
    };
    std::stable_sort(subViewArr.begin(), subViewArr.end(),
                     [&](const TimeItemModel *a, const TimeItemModel *b) { return key(a) < key(b); });
}

void TimeRowModel::rebuildSlots()
{
    subRectArr.clear();
    QRectF band(0, 0, 0, rowHeight);
    if (!subViewArr.empty())
        band = subViewArr.front()->frame();
    else if (currView)
        band = currView->frame();
    const double y = band.y(), h = band.height();
    if (subViewArr.empty()) {
        subRectArr.emplace_back(0, y, maxintWidth, h);
        return;
    }
    subRectArr.emplace_back(0, y, subViewArr.front()->frameX(), h);
    for (size_t k = 1; k < subViewArr.size(); ++k)
        subRectArr.emplace_back(subViewArr[k - 1]->frameX(), y, subViewArr[k]->frameX() - subViewArr[k - 1]->frameX(), h);
    // The last slot covers the last item too, so that a point on it finds the
    // slot that places an item right after it.
    const TimeItemModel *last = subViewArr.back();
    subRectArr.emplace_back(last->frameX(), y, last->frameWidth() + maxintWidth, h);
}

void TimeRowModel::order(bool leaveOutCurrent)
{
    if (isMainRow()) {
        pack();
        return;
    }
    sortByX(leaveOutCurrent);
    rebuildSlots();
}

void TimeRowModel::packFrames()
{
    float p = 0;
    const TimeItemModel *previous = nullptr;
    for (TimeItemModel *item : subViewArr) {
        float x = p;
        if (!previous) {
            item->preTransferLen = 0;
            item->preTranferImage = QImage();
        } else if (previous->transferLen > kNoTransition) {
            x = p - previous->transferLen / timeRat;
            item->preTransferLen = previous->transferLen;
            item->preTranferImage = previous->tranferImage;
        } else {
            item->preTransferLen = 0;
            item->preTranferImage = QImage();
        }
        item->currStartTime = timeRat * x;
        item->currTimeLen = timeRat * float(item->frameWidth());
        item->setEndTime();
        QRectF f = item->frame();
        f.moveLeft(x);
        item->setFrame(f);
        item->layOut();
        p = x + float(item->frameWidth());
        previous = item;
    }
}

void TimeRowModel::pack()
{
    dragMoveRect = QRectF();
    sortByX(false);
    packFrames();
    rebuildSlots();
}

void TimeRowModel::repack(const std::optional<QRectF> &frame)
{
    if (frame && currView)
        currView->setFrame(*frame);
    for (size_t i = 0; i + 1 < subViewArr.size(); ++i) {
        TimeItemModel *item = subViewArr[i];
        const TimeItemModel *next = subViewArr[i + 1];
        const float m = std::min(item->transferLen, item->currTimeLen);
        if (item->transferLen > kNoTransition)
            item->setTransferLen(std::min(m, next->currTimeLen - next->transferLen));
    }
    // Nothing follows the last clip for a transition to lead into.
    if (!subViewArr.empty() && subViewArr.back()->transferLen > 0)
        subViewArr.back()->setTransferLen(0);
    packFrames();
}

bool TimeRowModel::place(const QRectF &r)
{
    TimeItemModel *item = currView;
    if (!item)
        return false;
    double a = std::max(0.0, r.x());
    const double w = r.width();
    const QPointF probe(a, r.y());
    size_t k = 0;
    while (k < subRectArr.size() && !containsPoint(subRectArr[k], probe))
        ++k;
    if (k == subRectArr.size())
        return false;
    const QRectF &slot = subRectArr[k];
    if (k == 0) {
        if (w > slot.width() - a)
            a = slot.width() - w;
        if (a < 0)
            return false;
    } else {
        const TimeItemModel *p = subViewArr[k - 1];
        const double gap = slot.width() - p->frameWidth();
        if (w > slot.width() - (a - p->frameX())) {
            if (gap < w)
                return false;
            a = slot.x() + slot.width() - w;
        }
        if (containsPoint(p->frame(), probe)) {
            a = p->frameRight();
            if (w > gap)
                return false;
        }
    }
    item->timeRat = timeRat;
    item->currStartTime = timeRat * float(a);
    item->currTimeLen = timeRat * float(w);
    item->setEndTime();
    item->setFrame(QRectF(a, r.y(), w, r.height()));
    item->layOut();
    return true;
}

void TimeRowModel::setLimits()
{
    order(false);
    for (size_t k = 0; k < subViewArr.size(); ++k) {
        TimeItemModel *item = subViewArr[k];
        if (isMainRow()) {
            item->minX = item->startTime / timeRat + 10;
            item->maxWidth = maxintWidth;
            continue;
        }
        item->minX = k == 0 ? 0 : subViewArr[k - 1]->frameRight();
        item->maxWidth = k + 1 < subViewArr.size() ? subViewArr[k + 1]->frameX() - item->minX
                                                    : item->frameX() - item->minX + maxintWidth;
    }
}

void TimeRowModel::setTimeRat(float t)
{
    timeRat = t > 0 ? t : 1;
    maxintWidth = kTimelineSeconds / timeRat;
    for (TimeItemModel *item : stack) {
        item->timeRat = timeRat;
        QRectF f = item->frame();
        f.moveLeft(item->currStartTime / timeRat);
        f.setWidth(item->currTimeLen / timeRat);
        item->setFrame(f);
        item->layOut();
    }
    setLimits();
}

std::vector<TimeItemModel *> TimeRowModel::itemsAt(const QPointF &p) const
{
    std::vector<TimeItemModel *> found;
    for (TimeItemModel *item : subViewArr)
        if (containsPoint(item->frame(), p))
            found.push_back(item);
    return found;
}

int TimeRowModel::neighbourAfterRemoval(int index, int count)
{
    if (index < 0 || count <= 1)
        return -1;
    return index >= count - 1 ? index - 1 : index;
}

float TimeRowModel::insertionStart(int index) const
{
    if (subViewArr.empty())
        return 0;
    if (index >= 0 && size_t(index) < subViewArr.size())
        return subViewArr[size_t(index)]->currStartTime - 1;
    return subViewArr.back()->currStartTime + 1;
}

std::optional<TimeRowModel::SplitPlan> TimeRowModel::planSplit(double x)
{
    order(false);
    const std::vector<TimeItemModel *> under = itemsAt(QPointF(x, kSplitProbeY));
    if (under.size() != 1)
        return std::nullopt;
    SplitPlan plan;
    plan.item = under.front();
    plan.x = x;
    plan.frame = plan.item->frame();
    plan.leftWidth = x - plan.frame.x();
    plan.inPoint = plan.item->startTime;
    if (timeRat * float(plan.leftWidth) < 1)
        return std::nullopt;
    return plan;
}

void TimeRowModel::applyRightPart(const SplitPlan &plan)
{
    TimeItemModel *item = plan.item;
    const double rw = plan.frame.width() - plan.leftWidth;
    item->startTime = plan.inPoint + timeRat * float(plan.leftWidth);
    item->endTime = item->startTime + timeRat * float(rw);
    item->currTimeLen = timeRat * float(rw);
    item->currStartTime = timeRat * float(plan.x);
    item->setFrame(QRectF(plan.x, plan.frame.y(), rw, plan.frame.height()));
    item->layOut();
}

void TimeRowModel::writeLeftPart(const SplitPlan &plan, VRXtimeAxisDataInfo &copy) const
{
    copy.currTimeLen = timeRat * float(plan.leftWidth);
    copy.currStartTime = timeRat * float(plan.frame.x());
    copy.startTime = plan.inPoint;
    copy.endTime = plan.inPoint + copy.currTimeLen;
    copy.transitionTimeLen = 0;
    copy.transitionID = 0;
    // Without this the copy would bring the right part's engine transition
    // along, and adding it would attach an empty transition to the left part.
    copy.transitionInstanceID = 0;
}
