#pragma once
// The model of one timeline row without its widget: its items in stacking
// order and in time order, its slot map, the packing of the main row, free
// placement on the other rows, trim limits, zoom and the arithmetic of a
// split. The row view VRXtimeAxisView holds one and draws what it says;
// tests drive it alone. Frames are in the row's points, bottom-left; times in
// seconds. Main thread.
#include "TimeItemModel.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <unordered_set>
#include <vector>

class TimeRowModel {
public:
    static inline const QString kMainRow = QStringLiteral("AxisVideo");
    static constexpr float kUnzoomedWidth = 99999;  // maxintWidth before the first zoom factor

    explicit TimeRowModel(const QString &viewID = QString()) : viewID(viewID) {}

    bool isMainRow() const { return viewID == kMainRow; }

    // ---- items ----
    // Adds an item on top of the stack (not yet in time order).
    void addToStack(TimeItemModel *item);
    // Takes an item out of the stack and the time order; its index in the time
    // order before, or -1 when it is not in the row.
    int takeOut(TimeItemModel *item);
    // Moves an item to the top of the stack.
    void sendToFront(TimeItemModel *item);
    bool holds(const TimeItemModel *item) const;
    int indexOf(const TimeItemModel *item) const;  // in time order, -1 when not there
    void clear();

    // ---- ordering ----
    // getSortArr: on the main row packs all items; on the others puts the
    // items (the current one left out when `leaveOutCurrent`) in time order
    // and rebuilds the slot map.
    void order(bool leaveOutCurrent);
    // getVideoSortArr: packs the main row in the order of the frames' x.
    void pack();
    // setCurrVideoViewRect: re-packs the main row in its present order after
    // limiting each transition to its neighbours; the last clip's goes (a
    // transition lies between two clips). The current item first takes
    // `frame` when given.
    void repack(const std::optional<QRectF> &frame);
    // setCurrViewRect: puts the current item into the slot map at `r`.
    // Returns false when it found no slot or no room (nothing changed).
    bool place(const QRectF &r);
    // The ordering of an addition (addItem): the current item, just put on
    // top of the stack, joins the time order; off the main row it is first
    // placed freely at `frame` among the others. With `inPlace` the rest of
    // the row must be as the last ordering left it (in time order, the main
    // row packed, nothing moved since): the item is then put in its place
    // and only the items after it are packed again, in time proportional to
    // those items, with the same result; the slot map is left behind until
    // the next ordering (setLimits). Otherwise the whole row is ordered.
    // Without `placeFreely` an item off the main row keeps the frame it has
    // (an opened file's times), even over another item.
    void orderAdded(const QRectF &frame, bool inPlace, bool placeFreely = true);
    // setSubLimitValue: orders the row and gives every item its trim limits.
    void setLimits();
    // setTimeRat: a new zoom factor (0 or less is 1); frames follow the times.
    void setTimeRat(float t);

    // ---- queries ----
    // The items whose frames contain the point, in time order.
    std::vector<TimeItemModel *> itemsAt(const QPointF &p) const;
    // By stack index: whether the item lies wholly within the frame of an
    // item above it, so that nothing of it shows (a damaged project may stack
    // thousands of items at one place). In time n log n.
    std::vector<bool> coveredInStack() const;
    // The index a removal at `index` of `count` items selects next, or -1.
    static int neighbourAfterRemoval(int index, int count);
    // addItemView:atindex: the start of a clip put before the item at `index`
    // (1 s before it) or, at or past the end, after the last one (1 s after
    // its start); 0 in an empty row.
    float insertionStart(int index) const;

    // ---- splitting ----
    struct SplitPlan {
        TimeItemModel *item = nullptr;
        double x = 0;  // where the item is cut, row points
        double leftWidth = 0;
        float inPoint = 0;   // the item's startTime before the split
        QRectF frame;        // the item's frame before the split
    };
    // The item a split at x cuts: exactly one item under (x, 3) and a left
    // part of at least one second; none otherwise.
    std::optional<SplitPlan> planSplit(double x);
    // Gives the item the right part of the plan.
    void applyRightPart(const SplitPlan &plan);
    // The times of the left part written into its record copy.
    void writeLeftPart(const SplitPlan &plan, VRXtimeAxisDataInfo &copy) const;

    // ---- moving and dropping (TimeRowModelDrag.cpp); x in row points ----
    // updateVideoMouseDrag: where the clip at index `moved` goes while its
    // ghost's left edge is at X, judged by the midpoints of the clips in their
    // present order; -1 when it stays. Past a neighbour it changes places with
    // it; further away it moves there with the clips between shifting by one.
    int reorderTarget(int X, int moved) const;
    // Moves the item at `from` to `to` in the time order; those between shift.
    void moveInOrder(int from, int to);
    // refreshVideoView:startX: lays the items end to end from 0 in their
    // present order, without overlap, `gap` points left free before the item
    // at `index` (the item count: after all). Only the frames' x change.
    void layEndToEnd(int index, double gap);
    // The drop marker of a clip `w` points long over the main row at x: the
    // clips move aside to leave it room; the rectangle it takes.
    QRectF clipDropMarker(double x, double w);
    // The index of the clip a transition dropped at x ends: the clip under
    // x (the later one where two overlap in a transition) when x lies on its
    // right half, the one before it on its left half; none (-1) over the
    // first clip's left half, over no clip, or for the last clip (a
    // transition leads into a following clip).
    int transitionDropTarget(double x) const;
    // Where a transition `w` points long dropped at x would lie on the main
    // row (the ghost's frame: the target clip's end); the zero rectangle
    // where there is no target.
    QRectF transitionDropGhost(double x, double w) const;
    // The clip whose end a transition ghost marks (its right edge at the
    // ghost's), not the last one; none otherwise.
    TimeItemModel *transitionTargetOf(const QRectF &ghost) const;
    // resetDragRect: the free room an item `w` points long dropped at x gets
    // on the rows placed freely (orders the row); the zero rectangle where
    // no slot lies.
    QRectF freeDropMarker(double x, double w);
    // An item's frame on the row for its times: (start, 2, length, row height - 4).
    QRectF frameForTimes(float start, float length) const;

    QString viewID;
    std::vector<TimeItemModel *> stack;       // stacking order, lowest first
    std::vector<TimeItemModel *> subViewArr;  // time order
    std::vector<QRectF> subRectArr;           // the slot map
    TimeItemModel *currView = nullptr;
    float timeRat = 1;
    float maxintWidth = kUnzoomedWidth;
    double rowHeight = 0;
    QRectF dragMoveRect;  // the trimmed rectangle last shown (cleared by packing)

private:
    double midpoint(size_t index) const;
    // The time order: by frame x, items at the same x in stacking order.
    static bool inTimeOrder(const TimeItemModel *a, const TimeItemModel *b);
    void sortByX(bool leaveOutCurrent);
    // The y and height every slot shares.
    std::pair<double, double> slotBand() const;
    // Slot k of the map that the time order gives (0 .. item count).
    QRectF slotRect(size_t k, std::pair<double, double> band) const;
    void rebuildSlots();
    // The first slot that contains the point: from the slot map, or with
    // `fromOrder` from the time order itself (by search, no map needed).
    std::optional<std::pair<size_t, QRectF>> slotAt(const QPointF &probe, bool fromOrder) const;
    bool placeWith(const QRectF &r, bool slotsFromOrder);
    // Packs the items from index `from` on, after the items before it.
    void packFrames(size_t from = 0);
    // Whether the items from index `from` on follow each other in time order.
    bool inTimeOrderFrom(size_t from) const;

    std::unordered_set<const TimeItemModel *> held_;  // the stack's items
    // The time order as the last ordering left it, with no item moved or
    // restacked since by the model (items the views trim are ordered by the
    // row after).
    bool inOrder_ = true;
    quint64 stacked_ = 0;  // the last stackOrder handed out
};
