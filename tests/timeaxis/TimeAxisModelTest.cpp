// The timeline's models without a window: zoom, settings and row layout,
// packing, free placement, trim limits, splitting, the item's record, zones
// and trimming, and the playhead's range and drag.
#include "PlayheadModel.h"
#include "TimeAxisGeometry.h"
#include "TimeAxisSettings.h"
#include "TimeAxisZoom.h"
#include "TimeRowModel.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <tuple>

namespace {

// Checks the timeline's arithmetic without a window: zoom steps, settings files, geometry helpers,
// row ordering, trimming and the playhead. Times are seconds and places are points, joined by
// timeRat, the seconds per point; at the usual 0.25 a 10 s clip is 40 points wide. The row helpers
// build and own items and hand plain pointers to a TimeRowModel, after which a test orders, places
// or limits the row and reads the items back. An item's frame and its times describe the same
// stretch, so many tests check both after a change.
constexpr double kRowHeight = 46;

// A row of plain item models at a zoom factor.
struct Row {
    // add reads model.timeRat to turn seconds into points, so the zoom is set here, before the
    // first item.
    explicit Row(const QString &id, float timeRat = 0.25f) : model(id)
    {
        model.rowHeight = kRowHeight;
        model.setTimeRat(timeRat);
    }
    // Puts an item at its place without ordering the row, which is left to the test. At 0.25 s per
    // point, add(20, 10) gives x 80 and width 40. The in-point is 0 and maxTimeLen 100 s, so the
    // item counts as trimmed at its end unless it is 100 s long.
    TimeItemModel *add(float start, float length, float transfer = 0)
    {
        // unique_ptr keeps an item's address steady while the vector grows; the model and the
        // tests hold plain pointers to it.
        items.push_back(std::make_unique<TimeItemModel>());
        TimeItemModel *item = items.back().get();
        item->timeRat = model.timeRat;
        item->currStartTime = start;
        item->currTimeLen = length;
        item->startTime = 0;
        item->endTime = length;
        item->maxTimeLen = 100;
        item->transferLen = transfer;
        item->setFrame(QRectF(start / model.timeRat, 2, length / model.timeRat, kRowHeight - 4));
        item->layOut();
        model.addToStack(item);
        return item;
    }
    TimeRowModel model;
    std::vector<std::unique_ptr<TimeItemModel>> items;
};

void writeSettings(const std::string &path, const QString &axisEntries)
{
    QFile f(QString::fromStdString(path));
    // ASSERT_TRUE needs a void function, and on failure it leaves just this helper: the calling
    // test is marked as failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>VRXTimeAxis</key><dict>%1</dict></dict></plist>)")
                .arg(axisEntries)
                .toUtf8());
}

QString entry(const char *key, const char *value)
{
    // One arg call fills both placeholders, so a % in the key or value is not taken for a
    // placeholder. Nothing is escaped: the texts must not hold & or <.
    return QStringLiteral("<key>%1</key><string>%2</string>").arg(QLatin1String(key), QLatin1String(value));
}

}  // namespace

// ---- zoom --------------------------------------------------------------------

TEST(TimeAxisZoom, StepsGiveTicksFactorAndWidth)
{
    // The rows fit one pattern: points per tick are 36 less the remainder of step / 24, seconds
    // per tick are 3 to the power of the whole quotient. Step 80 is 3 * 24 + 8, so 28 points and
    // 27 s. The width is 10800 s over the factor: 10800 / (27 / 28) = 11200.
    struct Case {
        int step;
        float pointsPerTick, secondsPerTick;
        double width;  // with a scroll view 0 points wide
    } cases[] = {
        {23, 13, 1, 140400}, {24, 36, 3, 129600}, {47, 13, 3, 46800}, {48, 36, 9, 43200},
        {70, 14, 9, 16800},  {80, 28, 27, 11200}, {120, 36, 243, 1600}, {127, 29, 243, 10800 / (243.0f / 29)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        TimeAxisZoom zoom;
        zoom.setStep(c.step);
        EXPECT_EQ(zoom.pixeRat, c.pointsPerTick);
        EXPECT_EQ(zoom.secondeRat, c.secondsPerTick);
        EXPECT_FLOAT_EQ(zoom.timeRat, c.secondsPerTick / c.pointsPerTick);
        EXPECT_NEAR(zoom.timelineWidth(0), c.width, 0.05);
    }
    // The timeline is at least as wide as its scroll view: step 120 needs 1600 points, so a view
    // of 2400 decides; step 127 needs about 1289, less than 1500.
    TimeAxisZoom wide;
    wide.setStep(120);
    EXPECT_EQ(wide.timelineWidth(2400), 2400);
    wide.setStep(127);
    EXPECT_NEAR(wide.timelineWidth(0), 1289, 0.5);
    EXPECT_EQ(wide.timelineWidth(1500), 1500);
}

// Labels stand at multiples of ten ticks and give the time there: at step 80 a tick is 27 s, so
// tick 10 is 270 s, 00:04:30. Tick 0 reads a plain 0. The labelled ticks are 12 long, the others
// 6.
TEST(TimeAxisZoom, RulerLabels)
{
    TimeAxisZoom zoom;
    zoom.setStep(80);
    EXPECT_EQ(zoom.labelForTick(0), "0");
    EXPECT_EQ(zoom.labelForTick(5), "");
    EXPECT_EQ(zoom.labelForTick(10), "00:04:30");
    EXPECT_EQ(zoom.labelForTick(20), "00:09:00");
    zoom.setStep(23);
    EXPECT_EQ(zoom.labelForTick(10), "00:00:10");
    EXPECT_EQ(zoom.labelForTick(3600 * 10 + 10), "10:00:10");
    EXPECT_EQ(TimeAxisZoom::tickLength(0), 12);
    EXPECT_EQ(TimeAxisZoom::tickLength(10), 12);
    EXPECT_EQ(TimeAxisZoom::tickLength(7), 6);
}

// ---- settings and rows ---------------------------------------------------------

TEST(TimeAxisSettings, DefaultRowsInA182PointContainer)
{
    TimeAxisSettings settings;
    const auto rows = settings.rowFrames(QRectF(0, 0, 800, 182)).frames;
    // Lower and upper edge of each row. y grows upwards, so row 0 is the top one. The heights 17,
    // 40, 46, 46 and 33 sum to 182, the container's height, and leave no gap.
    const double expected[5][2] = {{165, 182}, {125, 165}, {79, 125}, {33, 79}, {0, 33}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(TimeAxisSettings::rowNames()[i].toStdString());
        EXPECT_DOUBLE_EQ(rows[size_t(i)].y(), expected[i][0]);
        EXPECT_DOUBLE_EQ(rows[size_t(i)].y() + rows[size_t(i)].height(), expected[i][1]);
        EXPECT_EQ(rows[size_t(i)].width(), 800);
    }
}

// A file with an unusable entry leaves heights and types at their defaults rather than a mix of
// both. The negative case sums to 102, so a check of the sum alone would let it through.
TEST(TimeAxisSettings, FilesThatKeepTheDefaults)
{
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path()) + '/';
    const std::string file = dir.File("VRXComponent-setting.plist");
    struct Case {
        const char *name;
        QString entries;  // none: no file
        bool written;
    } cases[] = {
        {"no file", QString(), false},
        {"heights summing to 0", entry("axisHeightArr", "0,0,0,0,0"), true},
        {"three entries", entry("axisHeightArr", "17,40,46") + entry("axispbTypeArr", "a,b,c"), true},
        {"a negative height", entry("axisHeightArr", "17,-40,46,46,33"), true},
        {"no dictionary", QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path; removing the file first keeps a case from reading what the one
        // before wrote.
        QFile::remove(QString::fromStdString(file));
        if (c.written)
            writeSettings(file, c.entries);
        TimeAxisSettings settings;
        settings.load(folder, 182);
        EXPECT_EQ(settings.axispbTypeArr, TimeAxisSettings::defaultTypes());
        const auto rows = settings.rowFrames(QRectF(0, 0, 800, 182)).frames;
        EXPECT_DOUBLE_EQ(rows[4].height(), 33);
        EXPECT_DOUBLE_EQ(rows[0].y(), 165);
    }
    // Heights of 0 that reach the layout keep the default layout too.
    TimeAxisSettings zero;
    // Setting the list directly bypasses load, so rowFrames needs its own guard against a sum of
    // 0.
    zero.axisHeightArr = QStringList{"0", "0", "0", "0", "0"};
    EXPECT_DOUBLE_EQ(zero.rowFrames(QRectF(0, 0, 10, 182)).frames[1].y(), 125);
}

// The height handed to load picks the list: 215 takes axisHeightArr, 216 takes axisHeightArr2. The
// background image changes at the same height.
TEST(TimeAxisSettings, ReadsHeightsTypesAndColours)
{
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path()) + '/';
    writeSettings(dir.File("VRXComponent-setting.plist"),
                  entry("axisHeightArr", "20,40,40,40,40") + entry("axisHeightArr2", "20,60,60,60,60") +
                      entry("axispbTypeArr", "none,A,B,C,D") + entry("bgColor", "80102030") +
                      entry("lineColor", "FF0000"));
    TimeAxisSettings low;
    ASSERT_TRUE(low.load(folder, 215));
    EXPECT_EQ(low.axisHeightArr, QStringList({"20", "40", "40", "40", "40"}));
    EXPECT_EQ(low.axispbTypeArr, QStringList({"none", "A", "B", "C", "D"}));
    // Eight digits put the alpha first: 80, then 10, 20 and 30 for red, green and blue. Six
    // digits, as in lineColor, mean opaque.
    EXPECT_EQ(low.bgColor, QColor::fromRgbF(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 0x80 / 255.0f));
    EXPECT_EQ(low.lineColor, QColor::fromRgbF(1, 0, 0, 1));
    EXPECT_EQ(TimeAxisSettings::backgroundImageName(215), "VRXTimeAxis_Bg.png");
    TimeAxisSettings tall;
    ASSERT_TRUE(tall.load(folder, 216));
    EXPECT_EQ(tall.axisHeightArr, QStringList({"20", "60", "60", "60", "60"}));
    EXPECT_EQ(TimeAxisSettings::backgroundImageName(216), "VRXTimeAxis_Bg2.png");
    // The tall heights sum to 20 + 4 * 60 = 260, the container's height, so they appear unscaled
    // and row 0 starts at 260 - 20 = 240.
    const auto rows = tall.rowFrames(QRectF(0, 0, 100, 260)).frames;
    EXPECT_DOUBLE_EQ(rows[4].height(), 60);
    EXPECT_DOUBLE_EQ(rows[0].y(), 240);
    // Leading spaces are skipped, text after the digits is ignored, and a text without a number
    // gives 0.
    EXPECT_EQ(leadingIntValue(" 42px"), 42);
    EXPECT_EQ(leadingIntValue("-3"), -3);
    EXPECT_EQ(leadingIntValue("x"), 0);
}

// ---- geometry -------------------------------------------------------------------

TEST(TimeAxisGeometry, HalfOpenContainsAndFlipping)
{
    // QRectF::contains accepts points on the edges too. Leaving out the right and top edges gives
    // a point where two items touch to one of them, not to both.
    const QRectF r(10, 2, 20, 40);
    EXPECT_TRUE(timeaxis::containsPoint(r, QPointF(10, 2)));
    EXPECT_FALSE(timeaxis::containsPoint(r, QPointF(30, 10)));  // the right edge is outside
    EXPECT_FALSE(timeaxis::containsPoint(r, QPointF(15, 42)));  // the top edge too
    EXPECT_TRUE(timeaxis::containsPoint(r, QPointF(29.99, 41.99)));
    EXPECT_FALSE(timeaxis::containsPoint(QRectF(0, 0, 0, 10), QPointF(0, 1)));
    // The new y is height - y - h: 182 - 0 - 33 = 149. An item 42 high at y 2 in a 46 point row
    // maps to itself, as its margins are equal.
    EXPECT_EQ(timeaxis::flipped(QRectF(0, 2, 10, 42), 46), QRectF(0, 2, 10, 42));
    EXPECT_EQ(timeaxis::flipped(QRectF(0, 0, 10, 33), 182), QRectF(0, 149, 10, 33));
    // 10.4 + 20.2 ends at 30.6, so the widget is 21 wide to reach it; rounding the width alone
    // would give 20 and cut the edge.
    EXPECT_EQ(timeaxis::widgetRect(QRectF(10.4, 0, 20.2, 33), 182), QRect(10, 149, 21, 33));
}

TEST(TimeAxisGeometry, FittingAThumbnail)
{
    // The smaller ratio decides: 20 / 40 = 0.5 gives 20 by 10, centred in height at (40 - 10) / 2
    // = 15. In width there is no centring: the next image stays at x 0 with 15 points free beside
    // it.
    EXPECT_EQ(timeaxis::fitRect(QSizeF(40, 20), QRectF(5, 0, 20, 40)), QRectF(5, 15, 20, 10));
    EXPECT_EQ(timeaxis::fitRect(QSizeF(10, 40), QRectF(0, 0, 20, 20)), QRectF(0, 0, 5, 20));
    // Safe forms: no thumbnail, or no room, fits to the zero rectangle.
    EXPECT_EQ(timeaxis::fitRect(QSizeF(0, 0), QRectF(0, 0, 20, 20)), QRectF());
    EXPECT_EQ(timeaxis::fitRect(QSizeF(10, 0), QRectF(0, 0, 20, 20)), QRectF());
    EXPECT_EQ(timeaxis::fitRect(QSizeF(10, 10), QRectF(0, 0, 0, 20)), QRectF());
    EXPECT_EQ(timeaxis::fitRect(QSizeF(10, 10), QRectF()), QRectF());
}

// ---- packing ---------------------------------------------------------------------

TEST(TimeRowModel, PackingStartsEachClipAtThePreviousTransition)
{
    Row row("AxisVideo");
    TimeItemModel *first = row.add(0, 10, 2);
    TimeItemModel *second = row.add(30, 8);  // wherever it was, it follows the first
    row.model.order(false);
    // Put at 30 s, the second clip packs to 10 - 2 = 8 s, where the first one's transition begins:
    // 8 / 0.25 = 32 points. It keeps the overlap as preTransferLen.
    EXPECT_FLOAT_EQ(second->currStartTime, 8);
    EXPECT_FLOAT_EQ(second->preTransferLen, 2);
    EXPECT_DOUBLE_EQ(second->frameX(), 32);
    EXPECT_FLOAT_EQ(second->currStartTime + second->currTimeLen, 16);
    EXPECT_FLOAT_EQ(second->endTime, second->startTime + 8);
    EXPECT_FLOAT_EQ(first->preTransferLen, 0);
    ASSERT_EQ(row.model.subViewArr.size(), 2u);
    EXPECT_EQ(row.model.subViewArr[0], first);
}

// order packs with the transitions as they are, 10 - 3 = 7 s. repack also cuts them, here from 3 s
// to 1 s, which puts the last clip at 10 - 1 = 9 s. A step that must not shorten a transition has
// to use order.
TEST(TimeRowModel, RepackLimitsTransitionsPackingAloneCutsNothing)
{
    Row row("AxisVideo");
    TimeItemModel *first = row.add(0, 10, 3);
    TimeItemModel *last = row.add(10, 5, 4);
    row.model.order(false);
    EXPECT_FLOAT_EQ(first->transferLen, 3);
    EXPECT_FLOAT_EQ(last->currStartTime, 7);
    row.model.repack(std::nullopt);
    EXPECT_FLOAT_EQ(first->transferLen, 1);
    // Nothing follows the last clip: a transition there would lead nowhere.
    EXPECT_FLOAT_EQ(last->transferLen, 0);
    EXPECT_FLOAT_EQ(last->currStartTime, 9);
    EXPECT_FLOAT_EQ(last->preTransferLen, 1);
}

TEST(TimeRowModel, RepackGivesTheCurrentItemItsNewFrame)
{
    Row row("AxisVideo");
    row.add(0, 10);
    TimeItemModel *second = row.add(10, 10);
    row.model.order(false);
    // repack gives the frame to currView, so that is set first. The frame's width counts, 20 *
    // 0.25 = 5 s; its x of 500 does not, as packing puts the clip right after the 10 s before it.
    row.model.currView = second;
    row.model.repack(QRectF(500, 2, 20, kRowHeight - 4));  // 5 s; its x is the packing's
    EXPECT_FLOAT_EQ(second->currStartTime, 10);
    EXPECT_FLOAT_EQ(second->currTimeLen, 5);
    EXPECT_DOUBLE_EQ(second->frameX(), 40);
}

// ---- free placement ------------------------------------------------------------------

TEST(TimeRowModel, FreePlacementOnTheOverlayRow)
{
    // At 70 a width of 20 would reach 90, into the clip at 80, so the item moves left to 80 - 20 =
    // 60. At 50 a width of 60 is more than the 40 points between the clips: place answers false
    // and the frame stays.
    struct Case {
        const char *name;
        double x, width;  // where the new item is put, points
        bool placed;
        double expectedX;
    } cases[] = {
        {"overlapping the next clip: moved left", 70, 20, true, 60},
        {"on the previous clip: put after it", 30, 20, true, 40},
        {"a gap narrower than the clip: unmoved", 50, 60, false, 50},
        {"on the last clip: put after it", 90, 20, true, 120},
        {"past the last clip: where it was put", 300, 20, true, 300},
        {"before the first clip, too long: refused", 0, 100, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Row row("AxisVideoB");
        row.add(0, 10);   // points 0 to 40
        row.add(20, 10);  // points 80 to 120
        TimeItemModel *item = row.add(c.x * 0.25f, c.width * 0.25f);
        if (std::string(c.name).find("before the first") != std::string::npos) {
            // The first clip starts at 0, so this case needs it moved to make a gap; 100 points do
            // not fit into the 40 before it.
            row.items[0]->setFrame(QRectF(40, 2, 40, kRowHeight - 4));  // a gap of 40 before the first
        }
        // place gets just a frame and moves currView, so the item is made current before the call.
        row.model.currView = item;
        row.model.order(true);
        const QRectF r(c.x, 2, c.width, kRowHeight - 4);
        EXPECT_EQ(row.model.place(r), c.placed);
        EXPECT_DOUBLE_EQ(item->frameX(), c.expectedX);
        if (c.placed) {
            // An accepted frame is turned back into times: x 60 gives 60 * 0.25 = 15 s. The
            // in-point stays and the out-point follows the length.
            EXPECT_FLOAT_EQ(item->currStartTime, float(c.expectedX * 0.25));
            EXPECT_FLOAT_EQ(item->currTimeLen, float(c.width * 0.25));
            EXPECT_FLOAT_EQ(item->endTime, item->startTime + item->currTimeLen);
        }
    }
}

// ---- additions in place ----------------------------------------------------------------

namespace {

// An item model that counts how often its frame is set.
struct CountedItem : TimeItemModel {
    // In the initializer the name in brackets is the parameter, so the member refers to the
    // caller's counter.
    explicit CountedItem(int &frames) : frames(frames) {}
    void setFrame(const QRectF &f) override
    {
        // Counts a call even if the frame stays the same, so needless moves show as well.
        ++frames;
        TimeItemModel::setFrame(f);
    }
    // Refers to the counter in AddingRow, so a row must stay where it is once it holds items;
    // moving it would leave the reference behind.
    int &frames;
};

// The times of one addition: start, length and transition (seconds).
struct Addition {
    float start, length, transfer;
};

// A row that takes each addition as a row's addItem does: the item at its
// record's frame, put on the stack, made current and ordered.
struct AddingRow {
    explicit AddingRow(const QString &id) : model(id)
    {
        model.rowHeight = kRowHeight;
        model.setTimeRat(0.25f);
    }
    // True for inPlace has the model fit in the new item, false has it order the whole row. The
    // steps before are the same for both, so a difference between two rows can come from
    // orderAdded alone.
    TimeItemModel *add(const Addition &a, bool inPlace)
    {
        items.push_back(std::make_unique<CountedItem>(frames));
        TimeItemModel *item = items.back().get();
        item->timeRat = model.timeRat;
        item->currStartTime = a.start;
        item->currTimeLen = a.length;
        item->endTime = a.length;
        item->maxTimeLen = 100;
        item->transferLen = a.transfer;
        const QRectF frame(a.start / model.timeRat, 2, a.length / model.timeRat, kRowHeight - 4);
        item->setFrame(frame);
        item->layOut();
        model.addToStack(item);
        // orderAdded is handed the frame but no item, so the item must already be on the stack and
        // current.
        model.currView = item;
        model.orderAdded(frame, inPlace);
        return item;
    }
    // Each item's place in the time order, frame and times.
    std::vector<std::tuple<size_t, QRectF, float, float, float>> state() const
    {
        std::vector<std::tuple<size_t, QRectF, float, float, float>> s;
        for (const TimeItemModel *item : model.subViewArr) {
            // The index in items stands for the address, which differs between two rows built from
            // the same additions. The search ends because subViewArr holds items added here.
            size_t index = 0;
            while (items[index].get() != item)
                ++index;
            // The times in the tuple are compared exactly, the frames by QRectF's own fuzzy
            // comparison.
            s.emplace_back(index, item->frame(), item->currStartTime, item->preTransferLen, item->endTime);
        }
        return s;
    }
    TimeRowModel model;
    // Declared before items, whose elements refer to it, so it outlives them.
    int frames = 0;
    std::vector<std::unique_ptr<CountedItem>> items;
};

// Rows of every shape a file may hold: mostly end to end, with items that
// start where another does, lie inside or before others, have no length,
// and transitions up to longer than their clips (which lets packing put the
// main row's clips out of order).
std::vector<Addition> disorderedAdditions(int count)
{
    // A fixed seed makes the same rows in each run, so the number of a failing addition can be
    // traced again.
    quint32 seed = 1024;
    const auto next = [&seed](quint32 n) {
        // The product wraps at 32 bits, as unsigned arithmetic does. The low bits of such a
        // generator repeat after few steps, so the shift drops eight of them. n must not be 0.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    std::vector<Addition> made;
    float end = 0;
    for (int i = 0; i < count; ++i) {
        // Braces evaluate left to right, so the draws keep a fixed order. About one length in
        // eight is 0, the others run from 0.5 to 6 s; about one item in four draws a transition of
        // 0 to 6 s, which may exceed its length.
        Addition a{end, next(8) == 0 ? 0.f : float(1 + next(12)) / 2, next(4) == 0 ? float(next(13)) / 2 : 0.f};
        switch (next(10)) {
        // Takes the start of an earlier item; the check for an empty list also keeps next from
        // dividing by 0.
        case 0: a.start = made.empty() ? 0 : made[next(quint32(made.size()))].start; break;
        // The added 1 keeps the divisor above 0 while end is 0, and lets the whole second at or
        // just before the end be drawn.
        case 1: a.start = float(next(quint32(end) + 1)); break;
        case 2: a.start = end + float(next(6)); break;
        default: break;
        }
        // The latest end so far: an item that lies inside the row must not pull it back.
        end = std::max(end, a.start + a.length);
        made.push_back(a);
    }
    return made;
}

}  // namespace

// An addition put in place orders the row as ordering the whole row after
// it would: the same order, frames and times on every row, for every shape
// of row, after every addition.
TEST(TimeRowModel, AnAdditionInPlaceOrdersAsTheWholeRowWould)
{
    const std::vector<Addition> additions = disorderedAdditions(400);
    for (const char *id : {"AxisVideo", "AxisVideoB", "AxisText", "AxisAudio"}) {
        SCOPED_TRACE(id);
        AddingRow whole(id), inPlace(id);
        for (size_t i = 0; i < additions.size(); ++i) {
            whole.add(additions[i], false);
            // The first addition orders the whole row; from then on each new item is fitted into a
            // row already in order.
            inPlace.add(additions[i], i > 0);
            // ASSERT stops at the first addition that differs, as later ones would build on that
            // difference.
            ASSERT_EQ(inPlace.state(), whole.state()) << "after addition " << i;
        }
        // The next ordering finds the same row, slot map and limits.
        whole.model.setLimits();
        inPlace.model.setLimits();
        EXPECT_EQ(inPlace.state(), whole.state());
        EXPECT_EQ(inPlace.model.subRectArr, whole.model.subRectArr);
    }
}

// Clips added end to end in place move nothing but themselves: the main
// row's frames are set a bounded number of times per clip, however long
// the row grows (ordering the whole row moved every clip each time).
TEST(TimeRowModel, AddingInPlaceMovesOnlyTheNewItem)
{
    constexpr int kClips = 2000;
    for (const char *id : {"AxisVideo", "AxisAudio"}) {
        SCOPED_TRACE(id);
        AddingRow row(id);
        for (int i = 0; i < kClips; ++i)
            row.add({5.f * float(i), 5, i % 3 == 0 ? 1.f : 0.f}, i > 0);
        // add sets one frame itself, so the bound leaves two more per clip on average. Moving the
        // whole row for each addition would come to about two million. The 1 s transition on one
        // clip in three makes the main row pack clips left of the start they ask for.
        EXPECT_LE(row.frames, 3 * kClips);
        ASSERT_EQ(row.model.subViewArr.size(), size_t(kClips));
        EXPECT_EQ(row.model.subViewArr.back(), row.items.back().get());
    }
}

// Which items lie wholly under an item above them in the stack (their
// widgets need not be on screen), for items in the order added (the last on top).
TEST(TimeRowModel, ItemsWhollyUnderAnItemAbove)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Item {
        // The y of a usual item. Another y at the same height makes a frame that sticks out of the
        // one above, so it is not covered.
        double x, width, y = 2;
    };
    // One single item above must span the whole width: 10 to 50 lies under 0 to 30 and 30 to 60
    // together and still counts as showing. A frame with a value that is no number neither covers
    // nor is covered.
    const struct {
        const char *name;
        std::vector<Item> items;
        std::vector<bool> covered;
    } cases[] = {
        {"one item", {{0, 40}}, {false}},
        {"the same frame three times", {{0, 40}, {0, 40}, {0, 40}}, {true, true, false}},
        {"a longer item above", {{10, 20}, {0, 40}}, {true, false}},
        {"a shorter item above", {{0, 40}, {10, 20}}, {false, false}},
        {"overlapping, neither within the other", {{0, 40}, {20, 40}}, {false, false}},
        {"side by side", {{0, 40}, {40, 40}}, {false, false}},
        {"covered by two items together only", {{10, 40}, {0, 30}, {30, 30}}, {false, false, false}},
        {"within the second of two above", {{50, 5}, {0, 30}, {40, 30}}, {true, false, false}},
        {"another band", {{0, 40, 5}, {0, 40}}, {false, false}},
        {"no number", {{nan, 40}, {0, 40}, {0, nan}}, {false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<TimeItemModel>> items;
        TimeRowModel model("AxisVideoB");
        for (const Item &i : c.items) {
            items.push_back(std::make_unique<TimeItemModel>());
            items.back()->setFrame(QRectF(i.x, i.y, i.width, kRowHeight - 4));
            model.addToStack(items.back().get());
        }
        EXPECT_EQ(model.coveredInStack(), c.covered);
    }
    // Thousands at one place, 10, 11 and 12 s long in turn: only the top
    // one (11 s) and the 12 s one under it show.
    Row row("AxisAudio");
    // 19999 leaves 1 when divided by 3, so the top item is 11 s long and hides the 10 s one below
    // it. 19997 is 12 s long and sticks out by 1 s; it hides the rest, which are no longer than
    // that. Comparing each pair would take about 200 million steps.
    for (int i = 0; i < 20000; ++i)
        row.add(0, 10 + float(i % 3));
    const std::vector<bool> covered = row.model.coveredInStack();
    EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 2);
    EXPECT_FALSE(covered[19999]);
    EXPECT_FALSE(covered[19997]);
}

TEST(TimeRowModel, SlotMapAndTrimLimits)
{
    Row row("AxisAudio");
    row.add(10, 10);  // points 40 to 80
    row.add(30, 5);   // points 120 to 140
    row.model.setLimits();
    const auto &slotMap = row.model.subRectArr;
    ASSERT_EQ(slotMap.size(), 3u);
    // The room before the first item is a slot of its own. After that a slot runs from one item's
    // start to the next one's: 40 to 120 is 80 wide. The last is the item's 20 points and the full
    // timeline, 10800 / 0.25 = 43200.
    EXPECT_EQ(slotMap[0], QRectF(0, 2, 40, kRowHeight - 4));
    EXPECT_EQ(slotMap[1], QRectF(40, 2, 80, kRowHeight - 4));
    EXPECT_EQ(slotMap[2], QRectF(120, 2, 20 + 43200, kRowHeight - 4));
    const auto &items = row.model.subViewArr;
    // maxWidth counts from minX. The first item may reach from 0 to the next start at 120; the
    // second begins its room at 80, where the first one ends.
    EXPECT_EQ(items[0]->minX, 0);
    EXPECT_EQ(items[0]->maxWidth, 120);
    EXPECT_EQ(items[1]->minX, 80);
    EXPECT_EQ(items[1]->maxWidth, 120 - 80 + 43200);

    Row main("AxisVideo");
    TimeItemModel *clip = main.add(0, 10);
    clip->startTime = 5;
    main.model.setLimits();
    // On the main row minX comes from the in-point: 5 s cut from the front are 20 points, and 10
    // are added.
    EXPECT_EQ(clip->minX, 5 / 0.25 + 10);
    EXPECT_EQ(clip->maxWidth, 43200);

    Row empty("AxisText");
    empty.model.order(false);
    // An empty row still gets one slot, the whole timeline at full row height, so the map is not
    // empty after ordering.
    ASSERT_EQ(empty.model.subRectArr.size(), 1u);
    EXPECT_EQ(empty.model.subRectArr[0], QRectF(0, 0, 43200, kRowHeight));
}

TEST(TimeRowModel, ZoomKeepsTimesAndAZeroFactorIsOne)
{
    Row row("AxisVideoB");
    TimeItemModel *item = row.add(10, 4);
    // Seconds are kept and points follow: 10 s move from x 40 to 10 / 0.5 = 20. A factor of 0
    // would divide by 0, so it is taken as 1 s per point, which makes the timeline 10800 points
    // long.
    row.model.setTimeRat(0.5f);
    EXPECT_DOUBLE_EQ(item->frameX(), 20);
    EXPECT_DOUBLE_EQ(item->frameWidth(), 8);
    EXPECT_FLOAT_EQ(item->currStartTime, 10);
    row.model.setTimeRat(0);
    EXPECT_EQ(row.model.timeRat, 1);
    EXPECT_EQ(row.model.maxintWidth, 10800);
    EXPECT_DOUBLE_EQ(item->frameX(), 10);
}

TEST(TimeRowModel, InsertionStartAndNeighbours)
{
    Row row("AxisVideo");
    row.add(0, 10);
    row.add(10, 10);
    row.model.order(false);
    // The result is a start that sorts a new clip to its index: 9 falls between the starts 0 and
    // 10, 11 comes after both. An index past the end counts as the end.
    EXPECT_FLOAT_EQ(row.model.insertionStart(1), 9);
    EXPECT_FLOAT_EQ(row.model.insertionStart(2), 11);
    EXPECT_FLOAT_EQ(row.model.insertionStart(7), 11);
    // The count is the one before the removal. The successor slides into the free index; without
    // one the new last is chosen, and -1 means nothing is left.
    EXPECT_EQ(TimeRowModel::neighbourAfterRemoval(1, 3), 1);
    EXPECT_EQ(TimeRowModel::neighbourAfterRemoval(2, 3), 1);
    EXPECT_EQ(TimeRowModel::neighbourAfterRemoval(0, 1), -1);
}

// ---- splitting --------------------------------------------------------------------

TEST(TimeRowModel, SplitArithmeticAtAQuarterSecondPerPoint)
{
    Row row("AxisVideo");
    TimeItemModel *clip = row.add(0, 10, 2);
    clip->startTime = 3;
    clip->endTime = 13;
    row.model.order(false);
    // 2 points are 0.5 s, too near the clip's start; the 4 points tried next are 1 s and are
    // accepted.
    EXPECT_FALSE(row.model.planSplit(2));  // 0.5 s after the start
    const auto plan = row.model.planSplit(4);  // 1 s after the start
    ASSERT_TRUE(plan);
    // The existing item becomes the right part: in-point 3 + 1 = 4, start 0 + 1 = 1, length 10 - 1
    // = 9. It keeps its out-point and the transition, which lies at its end.
    row.model.applyRightPart(*plan);
    EXPECT_FLOAT_EQ(clip->startTime, 4);
    EXPECT_FLOAT_EQ(clip->currStartTime, 1);
    EXPECT_FLOAT_EQ(clip->currTimeLen, 9);
    EXPECT_FLOAT_EQ(clip->endTime, 13);
    EXPECT_FLOAT_EQ(clip->transferLen, 2);
    VRXtimeAxisDataInfo left;
    left.transitionID = 90001;
    left.transitionInstanceID = 17;
    left.transitionTimeLen = 2;
    // The left part is written from the plan, as the clip itself has already changed. Its
    // out-point 4 is the right part's in-point, so no material is lost or doubled, and the
    // transition set above is cleared because the right part has it.
    row.model.writeLeftPart(*plan, left);
    EXPECT_FLOAT_EQ(left.currStartTime, 0);
    EXPECT_FLOAT_EQ(left.currTimeLen, 1);
    EXPECT_FLOAT_EQ(left.startTime, 3);
    EXPECT_FLOAT_EQ(left.endTime, 4);
    EXPECT_EQ(left.transitionID, 0);
    EXPECT_EQ(left.transitionTimeLen, 0);
    EXPECT_EQ(left.transitionInstanceID, 0);
}

TEST(TimeRowModel, NoSplitInsideATransitionOrBesideClips)
{
    Row row("AxisVideo");
    row.add(0, 10, 2);
    row.add(10, 10);
    row.model.order(false);  // the second starts at 8 s: 32 to 40 points overlap
    // 36 lies where both clips show, so it is refused. 44 is 11 s, 3 s into the second clip; 200
    // is 50 s, past the row's end at 18 s.
    EXPECT_FALSE(row.model.planSplit(36));
    EXPECT_TRUE(row.model.planSplit(44));
    EXPECT_FALSE(row.model.planSplit(200));
}

// ---- the item ---------------------------------------------------------------------

TEST(TimeItemModel, RefreshedRecordWritesTimesAndTransition)
{
    // The transition lies at the item's end: 5 + 10 - 2 = 13. One longer than its item is cut to
    // the item's length and so starts with it: 5 + 2 - 2 = 5.
    struct Case {
        const char *name;
        float transferLen, length;
        int expectedID;
        float expectedStart, expectedLength;
    } cases[] = {
        {"0.05 s counts as none", 0.05f, 10, 0, 0, 0},
        {"a 2 s transition at the end", 2, 10, 7, 13, 2},
        {"3 s on a 2 s item covers it", 3, 2, 7, 5, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TimeItemModel item;
        auto record = std::make_shared<VRXtimeAxisDataInfo>();
        record->transitionID = 7;
        record->transitionInstanceID = 3;
        // Stale values the refresh must overwrite, also when there is no transition.
        record->transitionStartTime = 99;
        record->transitionTimeLen = 99;
        item.setRecord(record, QSizeF());
        item.currStartTime = 5;
        item.currTimeLen = c.length;
        item.startTime = 1;
        item.endTime = 1 + c.length;
        item.transferLen = c.transferLen;
        const auto refreshed = item.refreshedRecord();
        EXPECT_EQ(refreshed->transitionID, c.expectedID);
        EXPECT_FLOAT_EQ(refreshed->transitionStartTime, c.expectedStart);
        EXPECT_FLOAT_EQ(refreshed->transitionTimeLen, c.expectedLength);
        EXPECT_FLOAT_EQ(refreshed->currStartTime, 5);
        EXPECT_FLOAT_EQ(refreshed->startTime, 1);
        if (c.expectedID == 0) {
            EXPECT_EQ(refreshed->transitionInstanceID, 0);
        }
    }
}

TEST(TimeItemModel, AnUntrimmedEightPointItemOnlyMoves)
{
    TimeItemModel item;
    item.timeRat = 0.5f;
    // The item shows its whole 4 s, so it has nothing to draw out, and at 8 points wide it is left
    // for moving.
    item.maxTimeLen = 4;
    item.startTime = 0;
    item.endTime = 4;
    item.currTimeLen = 4;
    item.setFrame(QRectF(100, 2, 8, 42));
    item.layOut();
    EXPECT_EQ(item.zoneAt(QPointF(1, 20)), TimeItemModel::kBody);
    EXPECT_EQ(item.zoneAt(QPointF(7, 20)), TimeItemModel::kBody);
    item.startTime = 1;  // trimmed: the edges are edges
    EXPECT_EQ(item.zoneAt(QPointF(1, 20)), TimeItemModel::kLeftEdge);
}

TEST(TimeItemModel, ATrimmedSmallItemPicksTheEdgeOfTheFirstDragDirection)
{
    for (double direction : {+3.0, -3.0}) {
        SCOPED_TRACE(direction);
        TimeItemModel item;
        item.timeRat = 0.5f;
        item.maxTimeLen = 20;
        item.startTime = 5;
        item.endTime = 9;
        item.currTimeLen = 4;
        item.minX = 0;
        item.maxWidth = 1000;
        item.setFrame(QRectF(100, 2, 8, 42));
        item.layOut();
        // The press is given as a point in the item and the same point in the row: 100 + 2 and 2 +
        // 20. With isSmall set, the edge is settled by the first drag and not by the press.
        item.trimPress(QPointF(2, 20), QPointF(102, 22));
        ASSERT_EQ(item.isDoing, TimeItemModel::kPressedOnEdge);
        EXPECT_TRUE(item.isSmall);
        ASSERT_TRUE(item.trimDrag(102 + direction, false));
        if (direction > 0) {
            EXPECT_EQ(item.eventType, TimeItemModel::kRightEdge);
            EXPECT_EQ(item.dragMoveRect, QRectF(100, 2, 11, 42));
            // 3 points at 0.5 s are 1.5 s, so the out-point goes from 9 to 10.5. Dragged the other
            // way, the in-point goes from 5 to 3.5 while the right edge stays at 108.
            EXPECT_FLOAT_EQ(item.endTime, 10.5f);
        } else {
            EXPECT_EQ(item.eventType, TimeItemModel::kLeftEdge);
            EXPECT_EQ(item.dragMoveRect, QRectF(97, 2, 11, 42));
            EXPECT_FLOAT_EQ(item.startTime, 3.5f);
        }
    }
}

TEST(TimeItemModel, TrimStopsAtItsLimits)
{
    struct Case {
        const char *name;
        bool mainRow;
        // 0 is the left edge and 1 the right, as eventType has them after the press.
        int zone;
        float startTime, endTime, transferLen;
        // Off the main row these bound the frame. In the last case the room ends at 50 + 160 =
        // 210, so the width stops at 110. The main row's left trim passes over minX 200: the 30 s
        // cut off are 60 points, which gives x 100 - 60 = 40.
        double minX, maxWidth, dragBy;
        QRectF expected;
        float expectedStart, expectedEnd;
    } cases[] = {
        // 100 points with a 1 s transition at 0.5 s per point keep 5 + 2 points.
        {"shortened from the left", true, 0, 10, 60, 1, 0, 10000, +200, QRectF(193, 2, 7, 42), 56.5f, 60},
        {"shortened from the right", true, 1, 10, 60, 1, 0, 10000, -200, QRectF(100, 2, 7, 42), 10, 13.5f},
        {"left: stops at the previous item", false, 0, 30, 80, 0, 80, 10000, -50, QRectF(80, 2, 120, 42), 20, 80},
        {"left: stops at in-point 0", false, 0, 5, 55, 0, 0, 10000, -50, QRectF(90, 2, 110, 42), 0, 55},
        {"left on the main row: the clip only", true, 0, 30, 80, 0, 200, 10000, -70, QRectF(40, 2, 160, 42), 0, 80},
        {"right: stops at the clip's end", false, 1, 0, 95, 0, 0, 10000, +50, QRectF(100, 2, 110, 42), 0, 100},
        {"right: stops at the next item", false, 1, 0, 50, 0, 50, 160, +50, QRectF(100, 2, 110, 42), 0, 55},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TimeItemModel item;
        item.timeRat = 0.5f;
        item.maxTimeLen = 100;
        item.startTime = c.startTime;
        item.endTime = c.endTime;
        item.currTimeLen = 50;
        item.transferLen = c.transferLen;
        item.minX = c.minX;
        item.maxWidth = c.maxWidth;
        item.setFrame(QRectF(100, 2, 100, 42));
        item.layOut();
        // Two points inside the edge to be dragged, so that the press lands in its zone.
        const double pressX = c.zone == 0 ? 102 : 198;
        item.trimPress(QPointF(pressX - 100, 20), QPointF(pressX, 22));
        ASSERT_EQ(item.eventType, c.zone);
        item.trimDrag(pressX + c.dragBy, c.mainRow);
        EXPECT_EQ(item.dragMoveRect, c.expected);
        EXPECT_FLOAT_EQ(item.startTime, c.expectedStart);
        EXPECT_FLOAT_EQ(item.endTime, c.expectedEnd);
        // Further drags the same way change nothing more.
        item.trimDrag(pressX + c.dragBy * 2, c.mainRow);
        EXPECT_EQ(item.dragMoveRect, c.expected);
    }
}

TEST(TimeItemModel, LayoutOfThumbnailTitleAndTransitions)
{
    TimeItemModel item;
    item.timeRat = 0.5f;
    item.setFrame(QRectF(0, 2, 200, 42));
    auto record = std::make_shared<VRXtimeAxisDataInfo>();
    record->image = QImage(80, 40, QImage::Format_ARGB32);
    record->nameStr = "clip";
    record->videoLen = 30;
    item.setRecord(record, QSizeF(30, 16));
    EXPECT_EQ(item.imageSize, QSizeF(80, 40));
    EXPECT_EQ(item.imageSizeS, QSizeF(48, 24));
    // The 40 point thumbnail is centred in 42, hence y 1. The title starts 2 points after it, 12 +
    // 80 + 2 = 94, and ends 8 points before the right edge.
    EXPECT_EQ(item.imageRect, QRectF(12, 1, 80, 40));
    EXPECT_EQ(item.textRect, QRectF(94, 6, 98, 17));
    item.preTransferLen = 2;  // 4 points
    item.transferLen = 10;    // 20 points
    item.tranferImage = QImage(10, 10, QImage::Format_ARGB32);
    // Setting the fields moves no rectangle; layOut has to run again to work them out.
    item.layOut();
    EXPECT_EQ(item.preTranRect, QRectF(0, 0, 4, 42));
    EXPECT_EQ(item.tranRect, QRectF(180, 0, 20, 42));
    // The 10 by 10 image is enlarged to the transition's 20 points and centred in height: (42 -
    // 20) / 2 = 11.
    EXPECT_EQ(item.tranImageRect, QRectF(180, 11, 20, 20));
    EXPECT_EQ(item.preTranImageRect, QRectF());  // no thumbnail: nothing to fit
    EXPECT_EQ(item.imageRect.x(), 6);
    item.setFrame(QRectF(0, 2, 20, 42));
    item.transferLen = 0;
    item.preTransferLen = 0;
    item.layOut();  // room 0: neither thumbnail nor title
    EXPECT_EQ(item.imageRect, QRectF());
    EXPECT_EQ(item.textRect, QRectF());
}

// ---- the playhead ------------------------------------------------------------------

TEST(PlayheadModel, RangesByState)
{
    const double h = 5;
    const std::vector<PlayheadModel::Item> items{{100, 40}, {300, 20}};
    // The limits lie 5 points left of the places they stand for: an item from 100 to 140 gives 95
    // to 135. With no current item, state 1 spans from the first item's start to the last one's
    // end, 320 - 5, and state 0 the whole timeline.
    auto range = PlayheadModel::rangeFor(PlayheadModel::Item{100, 40}, 0, items, h, 0.25f, 800);
    EXPECT_EQ(range.minValue, 95);
    EXPECT_EQ(range.maxValue, 135);
    range = PlayheadModel::rangeFor(std::nullopt, 1, items, h, 0.25f, 800);
    EXPECT_EQ(range.minValue, 95);
    EXPECT_EQ(range.maxValue, 315);
    range = PlayheadModel::rangeFor(std::nullopt, 0, items, h, 0.25f, 800);
    EXPECT_EQ(range.minValue, -5);
    EXPECT_EQ(range.maxValue, 43200 - 5);
    range = PlayheadModel::rangeFor(std::nullopt, 0, {}, h, 0.25f, 800);
    // Without items the range shrinks to one value, and moveToStart tells the caller to put the
    // playhead there.
    EXPECT_TRUE(range.moveToStart);
    EXPECT_EQ(range.minValue, -5);
    EXPECT_EQ(range.maxValue, -5);

    PlayheadModel still;
    still.minValue = -5;
    still.maxValue = -5;
    // A range of one value refuses a move even to that value, so false does not mean that the
    // place was out of range.
    EXPECT_FALSE(still.setFrameX(-5));
    EXPECT_FALSE(still.setFrameX(20));
}

TEST(PlayheadModel, DragStopsFivePointsBeforeTheEnd)
{
    PlayheadModel playhead;
    playhead.minValue = 95;
    playhead.maxValue = 135;
    ASSERT_TRUE(playhead.setFrameX(100));
    ASSERT_TRUE(playhead.press(QPointF(105, 190), QPointF(5, 190)));
    // Below the grip height nothing happens until a drag has started.
    EXPECT_TRUE(playhead.drag(110, 100, 10).handedOn);
    auto step = playhead.drag(120, 190, 10);
    EXPECT_TRUE(step.seek);
    // The press at 105 took the playhead 5 points from its x of 100, and that distance holds: 120
    // - 5 = 115.
    EXPECT_EQ(playhead.x(), 115);
    step = playhead.drag(400, 100, 10);  // dragging: the height no longer matters
    EXPECT_FALSE(step.handedOn);
    // 400 lies far past the range, and the drag halts at 135 - 5 = 130. To the left it goes right
    // up to minValue, 95.
    EXPECT_EQ(playhead.x(), 130);
    step = playhead.drag(0, 190, 10);
    EXPECT_EQ(playhead.x(), 95);
    // Switched off in the middle of a drag: the next step neither seeks nor moves the playhead.
    playhead.isEnable = false;
    step = playhead.drag(120, 190, 10);
    EXPECT_FALSE(step.seek);
    EXPECT_EQ(playhead.x(), 95);
}
