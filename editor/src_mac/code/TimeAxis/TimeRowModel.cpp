#include "TimeRowModel.h"

#include "TimeAxisGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using timeaxis::containsPoint;

using timeaxis::kNoTransition;
using timeaxis::kTimelineSeconds;

namespace {
const QImage kNoImage;
constexpr double kSplitProbeY = 3;  // the height at which a split looks for its item
// How far (relative to the position) a slot's computed end may lie from the
// x of the item that ends it; the search for a slot looks that much wider.
constexpr double kSlotEndSlack = 1e-9;

// The x an item is ordered by: one that is not a number goes last.
double orderKey(const TimeItemModel *item)
{
    const double x = item->frameX();
    return std::isnan(x) ? std::numeric_limits<double>::infinity() : x;
}
}  // namespace

void TimeRowModel::addToStack(TimeItemModel *item)
{
    if (item && held_.insert(item).second) {
        item->stackOrder = ++stacked_;
        stack.push_back(item);
    }
}

int TimeRowModel::takeOut(TimeItemModel *item)
{
    const int index = indexOf(item);
    held_.erase(item);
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
    item->stackOrder = ++stacked_;
    inOrder_ = false;  // among items at one x it now comes last
}

bool TimeRowModel::holds(const TimeItemModel *item) const
{
    return item && held_.count(item) > 0;
}

int TimeRowModel::indexOf(const TimeItemModel *item) const
{
    auto it = std::find(subViewArr.begin(), subViewArr.end(), item);
    return it == subViewArr.end() ? -1 : int(it - subViewArr.begin());
}

void TimeRowModel::clear()
{
    held_.clear();
    stack.clear();
    inOrder_ = true;
    subViewArr.clear();
    subRectArr.clear();
    currView = nullptr;
}

bool TimeRowModel::inTimeOrder(const TimeItemModel *a, const TimeItemModel *b)
{
    const double ka = orderKey(a), kb = orderKey(b);
    return ka < kb || (ka == kb && a->stackOrder < b->stackOrder);
}

void TimeRowModel::sortByX(bool leaveOutCurrent)
{
    inOrder_ = true;
    // By x, items at the same x in the order they were stacked (the stack
    // order numbers them), as a stable sort of the stack would give.
    subViewArr.clear();
    subViewArr.reserve(stack.size());
    for (TimeItemModel *item : stack)
        if (!(leaveOutCurrent && item == currView))
            subViewArr.push_back(item);
    std::sort(subViewArr.begin(), subViewArr.end(), inTimeOrder);
}

std::pair<double, double> TimeRowModel::slotBand() const
{
    QRectF band(0, 0, 0, rowHeight);
    if (!subViewArr.empty())
        band = subViewArr.front()->frame();
    else if (currView)
        band = currView->frame();
    return {band.y(), band.height()};
}

QRectF TimeRowModel::slotRect(size_t k, std::pair<double, double> band) const
{
    const auto [y, h] = band;
    const size_t n = subViewArr.size();
    if (n == 0)
        return QRectF(0, y, maxintWidth, h);
    if (k == 0)
        return QRectF(0, y, subViewArr.front()->frameX(), h);
    // The last slot covers the last item too, so that a point on it finds the
    // slot that places an item right after it.
    if (k == n)
        return QRectF(subViewArr.back()->frameX(), y, subViewArr.back()->frameWidth() + maxintWidth, h);
    return QRectF(subViewArr[k - 1]->frameX(), y, subViewArr[k]->frameX() - subViewArr[k - 1]->frameX(), h);
}

void TimeRowModel::rebuildSlots()
{
    subRectArr.clear();
    const auto band = slotBand();
    const size_t count = subViewArr.empty() ? 1 : subViewArr.size() + 1;
    subRectArr.reserve(count);
    for (size_t k = 0; k < count; ++k)
        subRectArr.push_back(slotRect(k, band));
}

std::optional<std::pair<size_t, QRectF>> TimeRowModel::slotAt(const QPointF &probe, bool fromOrder) const
{
    if (!fromOrder) {
        for (size_t k = 0; k < subRectArr.size(); ++k)
            if (containsPoint(subRectArr[k], probe))
                return std::pair{k, subRectArr[k]};
        return std::nullopt;
    }
    // Slot k starts at the x of item k - 1 (slot 0 at 0) and ends at about
    // the x of item k: only the slots from the first item at about the
    // probe's x to the last item at or before it can hold the probe, and of
    // items at one x only the first ends a slot that is not empty. Each is
    // asked as the map would be, in the map's order.
    const auto band = slotBand();
    const double x = probe.x(), slack = kSlotEndSlack * std::max(1.0, std::abs(x));
    const auto keyBelow = [](const TimeItemModel *item, double v) { return orderKey(item) < v; };
    const auto keyAbove = [](double v, const TimeItemModel *item) { return v < orderKey(item); };
    const auto begin = subViewArr.begin(), end = subViewArr.end();
    const size_t last = size_t(std::upper_bound(begin, end, x, keyAbove) - begin);
    for (size_t k = size_t(std::lower_bound(begin, end, x - slack, keyBelow) - begin); k <= last;) {
        const QRectF slot = slotRect(k, band);
        if (containsPoint(slot, probe))
            return std::pair{k, slot};
        if (k == subViewArr.size())
            break;
        // The slots that items at item k's x end hold nothing.
        k = size_t(std::upper_bound(begin + k, end, orderKey(subViewArr[k]), keyAbove) - begin);
    }
    return std::nullopt;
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

void TimeRowModel::packFrames(size_t from)
{
    float p = 0;
    const TimeItemModel *previous = nullptr;
    if (from > 0 && from <= subViewArr.size()) {
        // Packing goes on after the items before `from`, as they lie.
        previous = subViewArr[from - 1];
        p = float(previous->frameX()) + float(previous->frameWidth());
    } else {
        from = 0;
    }
    for (size_t i = from; i < subViewArr.size(); ++i) {
        TimeItemModel *item = subViewArr[i];
        float x = p;
        // The images are shared, not copied; one that stays is left alone.
        const QImage &before = previous && previous->transferLen > kNoTransition ? previous->tranferImage : kNoImage;
        if (previous && previous->transferLen > kNoTransition) {
            x = p - previous->transferLen / timeRat;
            item->preTransferLen = previous->transferLen;
        } else {
            item->preTransferLen = 0;
        }
        if (item->preTranferImage.cacheKey() != before.cacheKey())
            item->preTranferImage = before;
        item->currStartTime = timeRat * x;
        item->currTimeLen = timeRat * float(item->frameWidth());
        item->setEndTime();
        QRectF f = item->frame();
        f.moveLeft(x);
        // An item that stays where it is keeps its widget as it is.
        if (f != item->frame())
            item->setFrame(f);
        item->layOut();
        p = x + float(item->frameWidth());
        previous = item;
    }
    // A transition longer than its clip puts the next clip before it.
    inOrder_ = inOrder_ && inTimeOrderFrom(from);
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

bool TimeRowModel::inTimeOrderFrom(size_t from) const
{
    for (size_t i = std::max<size_t>(from, 1); i < subViewArr.size(); ++i)
        if (!inTimeOrder(subViewArr[i - 1], subViewArr[i]))
            return false;
    return true;
}

void TimeRowModel::orderAdded(const QRectF &frame, bool inPlace, bool placeFreely)
{
    TimeItemModel *item = currView;
    // In place only when the others lie in time order and the item, on top
    // of the stack, is the one item of the stack not yet in it.
    if (!inPlace || !inOrder_ || !item || stack.empty() || stack.back() != item ||
        subViewArr.size() + 1 != stack.size()) {
        order(true);
        if (!isMainRow()) {
            if (placeFreely)
                place(frame);
            order(false);
        }
        return;
    }
    if (!isMainRow() && placeFreely)
        placeWith(frame, true);
    // Above every other item, so after any other item at its x.
    const auto at = std::upper_bound(subViewArr.begin(), subViewArr.end(), item, inTimeOrder);
    const size_t index = size_t(at - subViewArr.begin());
    subViewArr.insert(at, item);
    if (!isMainRow())
        return;
    dragMoveRect = QRectF();
    // The items before it keep their places (packing goes from the start);
    // those after it follow it.
    packFrames(index);
}

bool TimeRowModel::place(const QRectF &r)
{
    return placeWith(r, false);
}

bool TimeRowModel::placeWith(const QRectF &r, bool slotsFromOrder)
{
    TimeItemModel *item = currView;
    if (!item)
        return false;
    // An item of the time order that moves may leave its place in it.
    if (!slotsFromOrder)
        inOrder_ = false;
    double a = std::max(0.0, r.x());
    const double w = r.width();
    const QPointF probe(a, r.y());
    const auto found = slotAt(probe, slotsFromOrder);
    if (!found)
        return false;
    const size_t k = found->first;
    const QRectF &slot = found->second;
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

std::vector<bool> TimeRowModel::coveredInStack() const
{
    std::vector<bool> covered(stack.size(), false);
    // Items of one band (the same y and height: all of a row the editor lays
    // out) cover each other by their x-extents alone. From the top of the
    // stack down, a prefix maximum over the starts seen gives the furthest
    // right edge of an item above that starts at or before an item's start.
    std::map<std::pair<double, double>, std::vector<size_t>> bands;
    for (size_t i = 0; i < stack.size(); ++i) {
        const QRectF &f = stack[i]->frame();
        if (std::isfinite(f.x()) && std::isfinite(f.width()) && std::isfinite(f.y()) && std::isfinite(f.height()))
            bands[{f.y(), f.height()}].push_back(i);
    }
    for (const auto &[band, members] : bands) {
        std::vector<double> starts;
        starts.reserve(members.size());
        for (size_t i : members)
            starts.push_back(stack[i]->frameX());
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        std::vector<double> furthest(starts.size() + 1, -std::numeric_limits<double>::infinity());
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            const TimeItemModel *item = stack[*it];
            const size_t at = size_t(std::lower_bound(starts.begin(), starts.end(), item->frameX()) - starts.begin()) + 1;
            double right = -std::numeric_limits<double>::infinity();
            for (size_t k = at; k > 0; k -= k & (~k + 1))
                right = std::max(right, furthest[k]);
            covered[*it] = right >= item->frameRight();
            for (size_t k = at; k < furthest.size(); k += k & (~k + 1))
                furthest[k] = std::max(furthest[k], item->frameRight());
        }
    }
    return covered;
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
    inOrder_ = false;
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
