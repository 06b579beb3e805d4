// The rows' share of moves and drops without a window: live re-ordering of
// the main row, the clip and transition markers, the free room of the other
// rows, and the drag payload's reading and writing.
#include "TimeAxisPayload.h"
#include "TimeRowModel.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr double kDragRowHeight = 46;

// A row of plain item models at 0.25 s per point (zoom step 48).
struct DragRow {
    explicit DragRow(const QString &id) : model(id)
    {
        model.rowHeight = kDragRowHeight;
        model.setTimeRat(0.25f);
    }
    TimeItemModel *add(const char *name, float start, float length)
    {
        items.push_back(std::make_unique<TimeItemModel>());
        TimeItemModel *item = items.back().get();
        item->textStr = QString::fromLatin1(name);
        item->timeRat = model.timeRat;
        item->currStartTime = start;
        item->currTimeLen = length;
        item->endTime = length;
        item->setFrame(model.frameForTimes(start, length));
        model.addToStack(item);
        model.order(false);
        return item;
    }
    std::string order() const
    {
        std::string names;
        for (const TimeItemModel *item : model.subViewArr)
            names += item->textStr.toStdString();
        return names;
    }
    std::vector<double> xs() const
    {
        std::vector<double> x;
        for (const TimeItemModel *item : model.subViewArr)
            x.push_back(item->frameX());
        return x;
    }
    TimeRowModel model;
    std::vector<std::unique_ptr<TimeItemModel>> items;
};

// Three 10 s clips, 40 points each: midpoints at 20, 60 and 100.
DragRow threeClips()
{
    DragRow row(TimeRowModel::kMainRow);
    row.add("A", 0, 10);
    row.add("B", 10, 10);
    row.add("C", 20, 10);
    return row;
}

}  // namespace

TEST(TimeRowMoves, TheGhostsLeftEdgePassingAMidpointMovesTheClip)
{
    struct Case {
        int moved;
        int X;
        int to;  // -1: stays
    } cases[] = {
        {0, 30, -1}, {0, 60, -1},  {0, 61, 1},   {0, 101, 2},  {0, 19, -1},
        {2, 99, -1}, {2, 59, 1},   {2, 19, 0},   {2, 101, -1}, {1, 10, 0},
        {1, 101, 2}, {1, 59, -1},  {1, 61, -1},  {5, 61, -1},
    };
    const DragRow row = threeClips();
    for (const Case &c : cases)
        EXPECT_EQ(row.model.reorderTarget(c.X, c.moved), c.to) << "clip " << c.moved << " at " << c.X;
}

// A steady move of A over B and C, then the undo's move back to A's index.
TEST(TimeRowMoves, ASteadyMoveOverTwoClipsAndBackKeepsTheOrder)
{
    DragRow row = threeClips();
    auto step = [&](int X) {
        const int from = row.model.indexOf(row.items[0].get());
        const int to = row.model.reorderTarget(X, from);
        if (to >= 0) {
            row.model.moveInOrder(from, to);
            row.model.layEndToEnd(int(row.model.subViewArr.size()), 0);
        }
    };
    step(61);
    EXPECT_EQ(row.order(), "BAC");
    EXPECT_EQ(row.xs(), std::vector<double>({0, 40, 80}));
    step(61);
    EXPECT_EQ(row.order(), "BAC");
    step(101);
    EXPECT_EQ(row.order(), "BCA");
    // Back to its press index, the clips between shifting back (an exchange
    // with the clip at that index would give A, C, B).
    row.model.moveInOrder(2, 0);
    EXPECT_EQ(row.order(), "ABC");
    row.model.moveInOrder(0, 9);  // past the end: the last place
    EXPECT_EQ(row.order(), "BCA");
}

TEST(TimeRowMoves, LayingEndToEndLeavesAGap)
{
    DragRow row = threeClips();
    row.items[0]->transferLen = 2;
    row.model.pack();
    EXPECT_EQ(row.xs(), std::vector<double>({0, 32, 72}));
    row.model.layEndToEnd(1, 12);
    EXPECT_EQ(row.xs(), std::vector<double>({0, 52, 92}));
    row.model.layEndToEnd(3, 12);
    EXPECT_EQ(row.xs(), std::vector<double>({0, 40, 80}));
}

TEST(TimeRowDrops, AClipGoesBeforeOrAfterTheClipUnderThePointer)
{
    struct Case {
        const char *name;
        double x;
        double markerX;
        std::vector<double> xs;  // the clips moved aside
    } cases[] = {
        {"left half of A", 10, 0, {20, 60, 100}},
        {"right half of A", 30, 40, {0, 60, 100}},
        {"left half of B", 45, 40, {0, 60, 100}},
        {"right half of C", 110, 120, {0, 40, 80}},
        {"past every clip", 400, 120, {0, 40, 80}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DragRow row = threeClips();
        EXPECT_EQ(row.model.clipDropMarker(c.x, 20), QRectF(c.markerX, 2, 20, 42));
        EXPECT_EQ(row.xs(), c.xs);
        // The same pointer again, over the gap now: the same place.
        EXPECT_EQ(row.model.clipDropMarker(c.x, 20), QRectF(c.markerX, 2, 20, 42));
    }
    DragRow empty(TimeRowModel::kMainRow);
    EXPECT_EQ(empty.model.clipDropMarker(300, 20), QRectF(0, 2, 20, 42));
}

TEST(TimeRowDrops, WhereATransitionWouldLie)
{
    struct Case {
        const char *name;
        double x;
        QRectF ghost;
    } cases[] = {
        {"right half of A", 30, QRectF(28, 2, 12, 42)},
        {"left half of B", 45, QRectF(28, 2, 12, 42)},
        {"right half of B", 70, QRectF(68, 2, 12, 42)},
        {"left half of the first clip", 5, QRectF()},
        {"left half of the last clip", 85, QRectF(68, 2, 12, 42)},
        // Nothing follows the last clip for a transition to lead into.
        {"right half of the last clip", 110, QRectF()},
        {"over no clip", 300, QRectF()},
    };
    const DragRow row = threeClips();
    for (const Case &c : cases)
        EXPECT_EQ(row.model.transitionDropGhost(c.x, 12), c.ghost) << c.name;
    // A ghost longer than its clip still marks that clip's end.
    DragRow shortMiddle(TimeRowModel::kMainRow);
    shortMiddle.add("A", 0, 10);
    shortMiddle.add("B", 10, 2);
    shortMiddle.add("C", 12, 10);
    const QRectF ghost = shortMiddle.model.transitionDropGhost(46, 12);
    EXPECT_EQ(ghost, QRectF(36, 2, 12, 42));
    EXPECT_EQ(shortMiddle.model.transitionTargetOf(ghost), shortMiddle.items[1].get());
    EXPECT_EQ(shortMiddle.model.transitionTargetOf(QRectF(76, 2, 12, 42)), nullptr) << "the last clip's end";
    const DragRow empty(TimeRowModel::kMainRow);
    EXPECT_EQ(empty.model.transitionDropGhost(30, 12), QRectF());
}

// Where a transition makes two clips overlap, a point over both lies on the
// later clip: its halves decide. A's 6 s transition puts B at 16-56 points
// (midpoint 36) over A's 0-40.
TEST(TimeRowDrops, OverlappingClipsTheLaterOneDecides)
{
    DragRow row = threeClips();
    row.items[0]->transferLen = 6;
    row.model.order(false);
    ASSERT_EQ(row.xs(), std::vector<double>({0, 16, 56}));
    const struct {
        const char *name;
        double x;
        QRectF ghost;
    } cases[] = {
        {"A alone", 12, QRectF()},                              // left half of the first clip
        {"over both, left of B's midpoint", 30, QRectF(28, 2, 12, 42)},  // ends A
        {"over both, right of B's midpoint", 38, QRectF(44, 2, 12, 42)},  // ends B
        {"B alone, right half", 50, QRectF(44, 2, 12, 42)},
    };
    for (const auto &c : cases) {
        const QRectF ghost = row.model.transitionDropGhost(c.x, 12);
        EXPECT_EQ(ghost, c.ghost) << c.name;
        if (!ghost.isNull())
            EXPECT_EQ(row.model.transitionTargetOf(ghost), row.items[ghost.right() == 40 ? 0 : 1].get()) << c.name;
    }
    // A transition as long as its clip puts the next clip over it whole:
    // the two end together, and the ghost at that end is the later one's.
    DragRow whole(TimeRowModel::kMainRow);
    whole.add("A", 0, 10);
    whole.add("B", 10, 10);
    whole.add("C", 20, 10);
    whole.items[0]->transferLen = 10;
    whole.model.order(false);
    ASSERT_EQ(whole.xs(), std::vector<double>({0, 0, 40}));
    EXPECT_EQ(whole.model.transitionTargetOf(QRectF(28, 2, 12, 42)), whole.items[1].get());
}

// A 20 s item (80 points) over a row holding 0-10 s and 22-30 s.
TEST(TimeRowDrops, AnItemGetsTheFreeRoomUpToTheNextItem)
{
    struct Case {
        const char *name;
        double x;
        QRectF marker;
    } cases[] = {
        {"on the first item: after it, 12 s", 20, QRectF(40, 2, 48, 42)},
        {"at 14 s: 8 s", 56, QRectF(56, 2, 32, 42)},
        {"at 35 s: all 20 s", 140, QRectF(140, 2, 80, 42)},
        {"on the last item: after it", 100, QRectF(120, 2, 80, 42)},
        {"left of 0: from 0, on the first item", -30, QRectF(40, 2, 48, 42)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DragRow row(QStringLiteral("AxisAudio"));
        row.add("A", 0, 10);
        row.add("B", 22, 8);
        EXPECT_EQ(row.model.freeDropMarker(c.x, 80), c.marker);
    }
    DragRow gapFirst(QStringLiteral("AxisAudio"));
    gapFirst.add("A", 5, 10);
    EXPECT_EQ(gapFirst.model.freeDropMarker(4, 80), QRectF(4, 2, 16, 42));
    DragRow empty(QStringLiteral("AxisAudio"));
    EXPECT_EQ(empty.model.freeDropMarker(8, 80), QRectF(8, 2, 80, 42));
}

// ---- the payload -------------------------------------------------------------------------

namespace {
const QString kVideo = QStringLiteral("VRXtime_Video_pbtype");
const QString kTransition = QStringLiteral("VRXtime_Tranlation_pbtype");

std::shared_ptr<VRXtimeAxisDataInfo> clip()
{
    auto r = std::make_shared<VRXtimeAxisDataInfo>();
    r->nameStr = QStringLiteral("Clip");
    r->type = VRXtimeAxisDataInfo::kVideo;
    r->currTimeLen = 12;
    r->videoLen = 30;
    return r;
}
}  // namespace

TEST(TimeAxisPayload, WrittenUnderEveryTypeTheArchiveUnderTheFirst)
{
    const std::shared_ptr<VRXtimeAxisDataInfo> record = clip();
    VRXtimeAxisDataInfo &r = *record;
    auto video = std::make_shared<VideoInfo>();
    video->videoName = QStringLiteral("clip.mov");
    r.idTag = video;
    const std::unique_ptr<QMimeData> data = timeaxis::writePayload(r, {kVideo, kTransition});
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(kVideo));
    EXPECT_TRUE(data->hasFormat(kTransition));
    EXPECT_TRUE(data->data(kTransition).isEmpty());
    const timeaxis::Payload read = timeaxis::readPayload(data.get(), {kVideo, kTransition});
    EXPECT_EQ(read.type, kVideo);
    ASSERT_TRUE(read.record);
    EXPECT_EQ(read.record->nameStr, "Clip");
    EXPECT_FLOAT_EQ(read.record->currTimeLen, 12);
    ASSERT_TRUE(read.record->videoInfo());
    EXPECT_EQ(read.record->videoInfo()->videoName, "clip.mov");
    EXPECT_EQ(timeaxis::writePayload(r, {}), nullptr);
}

TEST(TimeAxisPayload, TheFirstTypeOfTheRowThatTheDragHolds)
{
    QMimeData data;
    data.setData(kTransition, VRXtimeAxisDataInfo::objectToData(clip().get()));
    data.setData(QStringLiteral("text/plain"), "Clip");
    EXPECT_EQ(timeaxis::readPayload(&data, {kVideo, kTransition}).type, kTransition);
    EXPECT_TRUE(timeaxis::readPayload(&data, {kVideo, kTransition}).record);
    EXPECT_TRUE(timeaxis::readPayload(&data, {kVideo}).type.isEmpty());
    EXPECT_FALSE(timeaxis::readPayload(&data, {kVideo}).record);
    EXPECT_FALSE(timeaxis::readPayload(nullptr, {kVideo}).record);
    // The first type held decides, even when its bytes are no record.
    data.setData(kVideo, "no archive");
    const timeaxis::Payload read = timeaxis::readPayload(&data, {kVideo, kTransition});
    EXPECT_EQ(read.type, kVideo);
    EXPECT_FALSE(read.record);
}

TEST(TimeAxisPayload, ForeignOrBrokenPayloadsAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char *name;
        std::function<QByteArray()> bytes;
    } cases[] = {
        {"no archive", [] { return QByteArray("VRXtimeAxisDataInfo"); }},
        {"empty", [] { return QByteArray(); }},
        {"a truncated archive",
         [] { return VRXtimeAxisDataInfo::objectToData(clip().get()).left(60); }},
        {"another class at the root",
         [] {
             VideoInfo video;
             return keyedarchive::archivedDataWithRootObject(&video);
         }},
        {"a start that is no number",
         [&] {
             auto r = clip();
             r->currStartTime = nan;
             return VRXtimeAxisDataInfo::objectToData(r.get());
         }},
        {"an endless length",
         [&] {
             auto r = clip();
             r->currTimeLen = inf;
             return VRXtimeAxisDataInfo::objectToData(r.get());
         }},
        {"a transition length that is no number",
         [&] {
             auto r = clip();
             r->transitionTimeLen = nan;
             return VRXtimeAxisDataInfo::objectToData(r.get());
         }},
        {"a length beyond any timeline",
         [] {
             auto r = clip();
             r->currTimeLen = 1e30f;
             return VRXtimeAxisDataInfo::objectToData(r.get());
         }},
        {"a negative length",
         [] {
             auto r = clip();
             r->currTimeLen = -5;
             return VRXtimeAxisDataInfo::objectToData(r.get());
         }},
    };
    for (const Case &c : cases) {
        QMimeData data;
        data.setData(kVideo, c.bytes());
        const timeaxis::Payload read = timeaxis::readPayload(&data, {kVideo});
        EXPECT_FALSE(read.record) << c.name;
    }
}
