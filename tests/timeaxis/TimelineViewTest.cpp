// The timeline's container, rows and item views in a window (offscreen):
// rows from the skin, adding, removal, splitting, transitions, trimming with
// synthesized events, the playhead, and a screenshot of the default look.
#include "TimelineFixture.h"

#include "VRXmoveView.h"
#include "VideoInfo.h"

#include <QAccessible>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace timelinetest;
using Reports = std::vector<std::string>;

namespace {

const char kSettingsHead[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>VRXTimeAxis</key><dict>)";
const char kSettingsTail[] = "</dict></dict></plist>";

QString settingsWithHeights(const char *heights)
{
    return QString::fromLatin1(kSettingsHead) + "<key>axisHeightArr</key><string>" + heights + "</string>" +
           kSettingsTail;
}

}  // namespace

// ---- rows ------------------------------------------------------------------------

TEST(TimelineRows, DefaultHeightsWithoutOrWithUnusableSettings)
{
    struct Case {
        const char *name;
        const char *heights;  // none: no settings file at all
    } cases[] = {{"no skin files", nullptr}, {"heights 0,0,0,0,0", "0,0,0,0,0"}, {"three entries", "17,40,46"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir skin;
        if (c.heights)
            makeSkin(skin.path(), 200, settingsWithHeights(c.heights));
        Timeline t(skin.path());
        const struct {
            const char *id;
            double bottom, top;
        } rows[] = {{"AxisAudio", 0, 33}, {"AxisText", 33, 79}, {"AxisVideoB", 79, 125}, {"AxisVideo", 125, 165}};
        for (const auto &r : rows) {
            VRXtimeAxisView *row = t.row(r.id);
            ASSERT_NE(row, nullptr) << r.id;
            EXPECT_DOUBLE_EQ(row->frame().y(), r.bottom) << r.id;
            EXPECT_DOUBLE_EQ(row->frame().y() + row->frame().height(), r.top) << r.id;
            EXPECT_EQ(row->geometry(), QRect(0, 182 - int(r.top), t.container->width(), int(r.top - r.bottom)));
            EXPECT_EQ(row->objectName(), r.id);
            EXPECT_EQ(row->accessibleDescription(), r.id);
        }
        EXPECT_DOUBLE_EQ(t.container->sliderRec().y(), 165);
        EXPECT_DOUBLE_EQ(t.container->sliderRec().height(), 17);
        EXPECT_EQ(t.row("AxisVideo")->pbTypeArr(), QStringList({"VRXtime_Video_pbtype", "VRXtime_Tranlation_pbtype"}));
        EXPECT_EQ(t.row("AxisText")->pbTypeArr(), QStringList({"VRXtime_Text_pbtype"}));
        EXPECT_EQ(t.container->getTimeViewByID(""), nullptr);
        EXPECT_EQ(t.container->getTimeViewByID("Axis"), nullptr);
        EXPECT_FALSE(t.container->isHaveFiles());
        // Drawing without any image does not fail.
        EXPECT_FALSE(t.area.grab().isNull());
    }
}

TEST(TimelineRows, NamesForAssistiveTechnology)
{
    Timeline t;
    VRXTimeLineView *playhead = t.container->timeLineView();
    ASSERT_NE(playhead, nullptr);
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(playhead);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    VRXtimeImageView *item = t.add("AxisVideoB", record("Beach", 0, 10));
    EXPECT_EQ(item->accessibleName(), "Beach");
    EXPECT_EQ(item->accessibleDescription(), "AxisVideoB");
    EXPECT_EQ(t.container->objectName(), "VRXtimeParentView");
}

// ---- adding --------------------------------------------------------------------------

TEST(TimelineAdding, TheAddedReportPrecedesTheDataChange)
{
    Timeline t;
    t.row("AxisVideoB")->addItem(record("Beach", 4, 10));
    EXPECT_EQ(t.delegate.reports, Reports({"added AxisVideoB Beach", "dataChanged AxisVideoB"}));
    EXPECT_EQ(operations(t.undo), std::vector<std::string>({"removeView:"}));
    VRXtimeImageView *view = t.row("AxisVideoB")->getSeleteView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(t.container->getCurrentView(), view);
    EXPECT_TRUE(view->isSelect);
    EXPECT_FLOAT_EQ(view->currStartTime, 4);
    EXPECT_DOUBLE_EQ(view->frameX(), 16);
    EXPECT_EQ(view->geometry().x(), 16);
    t.row("AxisVideoB")->addItem(nullptr);
    EXPECT_EQ(t.row("AxisVideoB")->getSubView().size(), 1u);
}

TEST(TimelineAdding, ADelegateRemovingTheNewItemLeavesAConsistentRow)
{
    Timeline t;
    VRXtimeAxisView *row = t.row("AxisVideo");
    t.delegate.onAdd = [&](VRXtimeImageView *view, const QString &) {
        t.delegate.onAdd = nullptr;
        row->removeView(view);  // as the editor does when the engine refuses the clip
    };
    row->addItem(record("Refused", 0, 10));
    EXPECT_EQ(t.delegate.reports, Reports({"added AxisVideo Refused", "delete AxisVideo Refused", "didDel AxisVideo",
                                           "dataChanged AxisVideo"}));
    EXPECT_TRUE(row->getSubView().empty());
    EXPECT_TRUE(row->model().stack.empty());
    EXPECT_EQ(row->getSeleteView(), nullptr);
    EXPECT_EQ(t.container->getCurrentView(), nullptr);
    EXPECT_FALSE(t.container->isHaveFiles());
    ASSERT_EQ(operations(t.undo), std::vector<std::string>({"removeView:", "undoAddImageView:"}));
    // The removed view lives on in its registration, outside the row.
    VRXtimeImageView *kept = t.undo.entries()[1].object.view->view();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->parent(), nullptr);
    // The row goes on working.
    row->addItem(record("Next", 0, 5));
    EXPECT_EQ(row->getSubView().size(), 1u);
}

TEST(TimelineAdding, PicturesAndCaptionsGrowBothWays)
{
    Timeline t;
    for (auto [rowId, type] : {std::pair{"AxisVideoB", 3}, std::pair{"AxisText", 5}}) {
        SCOPED_TRACE(rowId);
        std::shared_ptr<VRXtimeAxisDataInfo> r = record("Still", 2, 5, type);
        VRXtimeImageView *view = t.add(rowId, r);
        ASSERT_NE(view, nullptr);
        EXPECT_FLOAT_EQ(r->videoLen, 72000);
        EXPECT_FLOAT_EQ(view->maxTimeLen, 72000);
        EXPECT_FLOAT_EQ(view->startTime, 36000);
        EXPECT_FLOAT_EQ(view->endTime, 36005);
        // Both edges are trimmed edges: it can be lengthened on either side.
        EXPECT_EQ(view->zoneAt(QPointF(2, 20)), TimeItemModel::kLeftEdge);
        EXPECT_EQ(view->zoneAt(QPointF(view->frameWidth() - 2, 20)), TimeItemModel::kRightEdge);
    }
}

TEST(TimelineAdding, InsertingOnTheMainRowByIndex)
{
    Timeline t;
    VRXtimeAxisView *row = t.row("AxisVideo");
    t.add("AxisVideo", record("A", 0, 10));
    t.add("AxisVideo", record("B", 10, 10));
    row->addItemView(record("End", 0, 4), 7);  // past the end: appended
    row->addItemView(record("First", 0, 4), 0);
    std::vector<std::string> order;
    for (VRXtimeImageView *v : row->getSubView())
        order.push_back(v->textStr.toStdString());
    EXPECT_EQ(order, std::vector<std::string>({"First", "A", "B", "End"}));
    EXPECT_FLOAT_EQ(row->getSubView()[3]->currStartTime, 24);
    // The records handed out follow the packing.
    const auto data = row->getViewData();
    ASSERT_EQ(data.size(), 4u);
    EXPECT_FLOAT_EQ(data[1]->currStartTime, 4);
    EXPECT_FLOAT_EQ(data[3]->endTime, 4);
}

// A project's rows added in one batch per row end as the same rows, item
// widgets and selection as the same records added one at a time; the delegate
// hears of every item in the same order, and of each row's change once. The
// batch puts each item in place in the order the one before left; long,
// disordered rows show that this is the order a whole reordering gives.
TEST(TimelineAdding, ABatchBuildsTheSameRowsAsAddingOneByOne)
{
    using Rows = std::vector<std::pair<const char *, std::vector<std::shared_ptr<VRXtimeAxisDataInfo>>>>;
    // Records as a project holds them: out of order, overlapping on the
    // free rows (where they keep their times), with transitions on the main
    // row.
    const auto handMade = [] {
        Rows made = {
            {"AxisVideo", {record("M1", 0, 10), record("M3", 18, 6), record("M2", 10, 8), record("M4", 24, 5, 3)}},
            {"AxisVideoB", {record("O1", 4, 10), record("O2", 8, 4), record("O3", 30, 5), record("O4", 2, 1)}},
            {"AxisAudio", {record("A1", 0, 20, 2), record("A2", 20, 15, 2), record("A3", 19, 3, 2)}},
            {"AxisText", {record("T1", 1, 3, 5), record("T2", 3, 3, 5)}},
        };
        made[0].second[0]->transitionID = 90007;
        made[0].second[0]->transitionTimeLen = 2;
        made[0].second[2]->transitionID = 90008;
        made[0].second[2]->transitionTimeLen = 1.5f;
        return made;
    };
    // Long rows: mostly end to end, with items that start where another
    // does or lie inside or before others, items of no length off the main
    // row, and transitions on the main row. (A transition longer than its
    // clip, or a clip of no length, lets the main row's packing put clips out
    // of order, which the one-by-one additions' extra ordering after each
    // item then changes: TimeAxisModel covers those rows.)
    const auto longRows = [] {
        Rows made;
        const struct {
            const char *id;
            int type;
        } rows[] = {{"AxisVideo", 1}, {"AxisVideoB", 1}, {"AxisAudio", 2}, {"AxisText", 5}};
        quint32 seed = 61;
        const auto next = [&seed](quint32 n) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        static std::vector<std::string> names;  // the records' names outlive the calls
        for (const auto &row : rows) {
            std::vector<std::shared_ptr<VRXtimeAxisDataInfo>> records;
            float end = 0;
            for (int i = 0; i < 240; ++i) {
                const float length = next(8) == 0 && row.type != 1 ? 0.f : float(1 + next(12)) / 2;
                float start = end;
                switch (next(10)) {
                case 0: start = records.empty() ? 0 : records[next(quint32(records.size()))]->currStartTime; break;
                case 1: start = float(next(quint32(end) + 1)); break;
                case 2: start = end + float(next(6)); break;
                default: break;
                }
                names.push_back(std::string(row.id) + std::to_string(i));
                auto r = record(names.back().c_str(), start, length, row.type);
                if (row.type == 1 && next(4) == 0) {
                    r->transitionID = 90007;
                    r->transitionTimeLen = length * float(next(5)) / 10;
                }
                end = std::max(end, start + length);
                records.push_back(r);
            }
            made.emplace_back(row.id, records);
        }
        return made;
    };
    // What a person sees of the rows, and what the delegate heard.
    struct Built {
        TimelineState state;
        Reports added, others;
        std::vector<std::tuple<std::string, QRect, bool, bool, double, double>> items;
    };
    const auto build = [&](const std::function<Rows()> &rows, bool inBatches) {
        Timeline t;  // one at a time: each holds the application
        for (const auto &[id, records] : rows()) {
            if (inBatches)
                t.row(id)->addItems(records);
            else
                for (const auto &r : records)
                    t.row(id)->addItems({r});  // a file's item keeps its time, as in the batch
        }
        Built built;
        built.state = stateOf(t);
        for (const std::string &report : t.delegate.reports)
            (report.rfind("added ", 0) == 0 ? built.added : built.others).push_back(report);
        for (const auto &[id, records] : rows())
            for (VRXtimeImageView *v : t.row(id)->getSubView())
                built.items.emplace_back(v->textStr.toStdString(), v->geometry(), v->isSelect, v->isVisible(), v->minX,
                                         v->maxWidth);
        if (inBatches) {
            // An empty batch reports nothing.
            t.delegate.reports.clear();
            t.row("AxisVideo")->addItems({});
            EXPECT_TRUE(t.delegate.reports.empty());
        }
        return built;
    };
    const struct {
        const char *name;
        std::function<Rows()> rows;
    } cases[] = {{"rows made by hand", handMade}, {"long disordered rows", longRows}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Built oneByOne = build(c.rows, false), batch = build(c.rows, true);
        EXPECT_EQ(batch.state, oneByOne.state);
        EXPECT_EQ(batch.added, oneByOne.added);
        EXPECT_EQ(batch.items, oneByOne.items);
        EXPECT_EQ(batch.others, Reports({"dataChanged AxisVideo", "dataChanged AxisVideoB", "dataChanged AxisAudio",
                                         "dataChanged AxisText"}));
    }
}

// A batch that is told to stop after some records keeps what it added and
// finishes the row as after its last item: the report comes once.
TEST(TimelineAdding, ABatchStoppedPartWayKeepsWhatItAdded)
{
    Timeline t;
    std::vector<std::shared_ptr<VRXtimeAxisDataInfo>> records;
    for (int i = 0; i < 6; ++i)
        records.push_back(record("clip", 5.f * i, 5));
    std::vector<size_t> asked;
    t.row("AxisAudio")->addItems(records, [&](size_t done) {
        asked.push_back(done);
        return done < 4;
    });
    EXPECT_EQ(asked, (std::vector<size_t>{1, 2, 3, 4}));
    EXPECT_EQ(t.row("AxisAudio")->getSubView().size(), 4u);
    EXPECT_EQ(std::count(t.delegate.reports.begin(), t.delegate.reports.end(), "dataChanged AxisAudio"), 1);
    EXPECT_EQ(t.row("AxisAudio")->getSeleteView(), t.row("AxisAudio")->getSubView().back());
}

// ---- items stacked at one place ---------------------------------------------------

namespace {
// Counts the item views painted.
struct PaintCounter : QObject {
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<VRXtimeImageView *>(watched))
            ++painted;
        return false;
    }
    int painted = 0;
};

int visibleItems(VRXtimeAxisView *row)
{
    int shown = 0;
    for (VRXtimeImageView *view : row->getSubView())
        shown += view->isVisible() ? 1 : 0;
    return shown;
}
}  // namespace

// A damaged project may hold thousands of items at one time on every row:
// only what shows of them is on screen, so a repaint draws a few item views
// and not thousands laid over each other (each weighed against all the
// others), while the rows still hold every item.
TEST(TimelineStacking, ItemsUnderAnotherItemAreNotOnScreen)
{
    constexpr int kItems = 1500;
    Timeline t;
    const std::pair<const char *, int> rows[] = {{"AxisVideo", 1}, {"AxisVideoB", 1}, {"AxisText", 5}, {"AxisAudio", 2}};
    for (const auto &[id, type] : rows) {
        std::vector<std::shared_ptr<VRXtimeAxisDataInfo>> records;
        for (int i = 0; i < kItems; ++i)
            records.push_back(record(("at0-" + std::to_string(i)).c_str(), 0, 10, type));
        t.row(id)->addItems(records);
        ASSERT_EQ(t.row(id)->getSubView().size(), size_t(kItems)) << id;
    }
    // The main row lies end to end: every clip shows. On the others every
    // item keeps its time, 0 s, where only the top one shows.
    EXPECT_EQ(visibleItems(t.row("AxisVideo")), kItems);
    for (const char *id : {"AxisVideoB", "AxisText", "AxisAudio"}) {
        SCOPED_TRACE(id);
        VRXtimeAxisView *row = t.row(id);
        EXPECT_EQ(visibleItems(row), 1);
        EXPECT_TRUE(row->model().stack.back() == row->getSeleteView());
        EXPECT_TRUE(row->getSeleteView()->isVisible());
    }
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    t.container->grab(QRect(0, 0, 800, t.container->height()));
    qApp->removeEventFilter(&counter);
    // One item on each of three rows and the main row's clips within the
    // 800 points shown.
    EXPECT_GT(counter.painted, 3);
    EXPECT_LE(counter.painted, 3 + 800 / int(10 * kPointsPerSecond) + 2);

    // An item brought to the front shows, the one it now lies under does not;
    // taking the top one out shows the next.
    VRXtimeAxisView *overlay = t.row("AxisVideoB");
    const std::vector<VRXtimeImageView *> items = overlay->getSubView();
    VRXtimeImageView *top = overlay->getSeleteView(), *under = items[kItems / 2];
    overlay->setSeleteView(under);
    overlay->sendToFront(under);
    EXPECT_TRUE(under->isVisible());
    EXPECT_FALSE(top->isVisible());
    EXPECT_EQ(visibleItems(overlay), 1);
    overlay->removeView(under);
    EXPECT_EQ(visibleItems(overlay), 1);
    EXPECT_TRUE(static_cast<VRXtimeImageView *>(overlay->model().stack.back())->isVisible());
}

// ---- removal ----------------------------------------------------------------------

TEST(TimelineRemoval, SelectsANeighbourOrTheFirstItemOfAnotherRow)
{
    struct Case {
        const char *name;
        const char *removed;
        Reports expected;
    } cases[] = {
        {"the middle of three", "B", {"delete AxisAudio B", "didDel AxisAudio", "select C"}},
        {"the last", "C", {"delete AxisAudio C", "didDel AxisAudio", "select B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t;
        std::map<std::string, VRXtimeImageView *> views;
        for (auto [name, start] : {std::pair{"A", 0.0f}, {"B", 20.0f}, {"C", 40.0f}})
            views[name] = t.add("AxisAudio", record(name, start, 10, 2));
        t.row("AxisAudio")->removeView(views[c.removed]);
        EXPECT_EQ(t.delegate.reports, c.expected);
        EXPECT_EQ(t.row("AxisAudio")->getSubView().size(), 2u);
        EXPECT_EQ(operations(t.undo), std::vector<std::string>({"undoAddImageView:"}));
    }
    Timeline t;
    VRXtimeImageView *overlay = t.add("AxisVideoB", record("Overlay", 30, 10));
    t.add("AxisAudio", record("Music", 0, 10, 2));
    VRXtimeImageView *caption = t.add("AxisText", record("Title", 0, 10, 5));
    t.row("AxisText")->removeView(caption);
    EXPECT_EQ(t.delegate.reports, Reports({"delete AxisText Title", "didDel AxisText", "select Overlay"}));
    EXPECT_EQ(t.container->getCurrentView(), overlay);
    EXPECT_TRUE(overlay->isSelect);
    // Not in the row: nothing at all.
    t.delegate.reports.clear();
    t.row("AxisAudio")->removeView(overlay);
    EXPECT_TRUE(t.delegate.reports.empty());
}

// ---- splitting -----------------------------------------------------------------------

TEST(TimelineSplit, AtAQuarterSecondPerPoint)
{
    Timeline t;
    VRXtimeAxisView *row = t.row("AxisVideo");
    std::shared_ptr<VRXtimeAxisDataInfo> r = record("Clip", 0, 10);
    r->startTime = 2;
    r->endTime = 12;
    r->transitionID = 90001;
    r->transitionTimeLen = 2;
    VRXtimeImageView *clip = t.add("AxisVideo", r);
    t.add("AxisVideo", record("Next", 10, 10));
    t.container->selectItemView(clip);
    clip->getDataInfo()->transitionInstanceID = 9;  // the editor added it to the engine
    ASSERT_FLOAT_EQ(t.container->zoom().timeRat, 0.25f);

    t.container->setCurrTime(0.5f);
    t.container->setTrim(1);
    EXPECT_EQ(row->getSubView().size(), 2u);
    EXPECT_TRUE(t.undo.entries().empty());
    EXPECT_EQ(t.delegate.reports, Reports({"dataChanged AxisVideo"}));

    t.delegate.reports.clear();
    t.container->setCurrTime(1);
    t.container->setTrim(1);
    const auto views = row->getSubView();
    ASSERT_EQ(views.size(), 3u);
    VRXtimeImageView *left = views[0];
    EXPECT_EQ(views[1], clip);
    EXPECT_FLOAT_EQ(left->currStartTime, 0);
    EXPECT_FLOAT_EQ(left->currTimeLen, 1);
    EXPECT_FLOAT_EQ(left->startTime, 2);
    EXPECT_FLOAT_EQ(left->transferLen, 0);
    EXPECT_EQ(left->getDataInfo()->transitionInstanceID, 0);
    EXPECT_EQ(left->getViewDataInfo()->transitionID, 0);
    EXPECT_FLOAT_EQ(clip->startTime, 3);
    EXPECT_FLOAT_EQ(clip->currStartTime, 1);
    EXPECT_FLOAT_EQ(clip->currTimeLen, 9);
    EXPECT_FLOAT_EQ(clip->transferLen, 2);
    EXPECT_TRUE(clip->isSelect);
    EXPECT_EQ(row->getSeleteView(), clip);
    EXPECT_EQ(t.container->getCurrentView(), clip);
    EXPECT_EQ(operations(t.undo), std::vector<std::string>({"undoTrimAxisView:"}));
    EXPECT_EQ(t.undo.entries()[0].object.view->view(), clip);
    EXPECT_EQ(t.undo.entries()[0].object.newView->view(), left);
    EXPECT_EQ(t.delegate.reports, Reports({"added AxisVideo Clip", "select Clip", "dataChanged AxisVideo"}));

    // Inside the overlap of the clip's transition and the next clip: nothing.
    t.delegate.reports.clear();
    t.undo.removeAllActions();
    t.container->setCurrTime(9.5f);
    t.container->setTrim(1);
    EXPECT_EQ(row->getSubView().size(), 3u);
    EXPECT_TRUE(t.undo.entries().empty());

    // No current item: only the report, without a row.
    t.delegate.reports.clear();
    t.container->unSelectAllItem();
    t.container->setTrim(1);
    EXPECT_EQ(t.delegate.reports, Reports({"dataChanged none"}));
}

// ---- transitions ---------------------------------------------------------------------

TEST(TimelineTransitions, ReplacingOneAsksTheDelegateFirstOnlyWhenAnswered)
{
    for (bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        Timeline t;
        t.delegate.answerWillDelete = answers;
        std::shared_ptr<VRXtimeAxisDataInfo> r = record("Clip", 0, 10);
        r->transitionID = 90001;
        r->transitionTimeLen = 2;
        VRXtimeImageView *clip = t.add("AxisVideo", r);
        VRXtimeImageView *next = t.add("AxisVideo", record("Next", 10, 10));
        ASSERT_FLOAT_EQ(next->currStartTime, 8);
        VRXtimeAxisDataInfo dropped;
        dropped.type = VRXtimeAxisDataInfo::kTransition;
        dropped.transitionID = 90007;
        dropped.currTimeLen = 3;
        dropped.transitionTimeLen = 3;
        dropped.image = QImage(20, 20, QImage::Format_ARGB32);
        // The ghost a drop over the clip's right half shows: 3 s at its end.
        VRXtimeImageView *target =
            t.row("AxisVideo")->setTransferRect(QRectF(clip->frameX() + clip->frameWidth() - 12, 2, 12, 42), dropped);
        EXPECT_EQ(target, clip);
        EXPECT_EQ(t.delegate.reports, answers ? Reports({"willDeleteTransfer Clip"}) : Reports());
        EXPECT_FLOAT_EQ(clip->transferLen, 3);
        EXPECT_EQ(clip->getDataInfo()->transitionID, 90007);
        EXPECT_FLOAT_EQ(next->currStartTime, 7);
        EXPECT_FLOAT_EQ(next->preTransferLen, 3);
        EXPECT_EQ(operations(t.undo), std::vector<std::string>({"deleteTranOfView:"}));

        t.delegate.reports.clear();
        t.row("AxisVideo")->deleteTranOfView(clip);
        EXPECT_EQ(t.delegate.reports, answers ? Reports({"willDeleteTransfer Clip", "dataChanged AxisVideo"})
                                              : Reports({"dataChanged AxisVideo"}));
        EXPECT_FLOAT_EQ(next->currStartTime, 10);
        EXPECT_EQ(clip->getViewDataInfo()->transitionID, 0);
        // Where no clip lies, nothing is attached.
        EXPECT_EQ(t.row("AxisVideo")->setTransferRect(QRectF(4000, 2, 12, 42), dropped), nullptr);
    }
}

// ---- trimming ---------------------------------------------------------------------------

TEST(TimelineTrim, SynthesizedEventsTrimAnEdgeAndTheReleaseAppliesIt)
{
    Timeline t;
    VRXtimeAxisView *row = t.row("AxisVideoB");
    t.add("AxisVideoB", record("A", 0, 10));  // points 0 to 40
    std::shared_ptr<VRXtimeAxisDataInfo> r = record("B", 30, 10);
    r->startTime = 25;
    r->endTime = 35;
    VRXtimeImageView *b = t.add("AxisVideoB", r);  // points 120 to 160
    t.container->unSelectAllItem();
    row->setSeleteView(nullptr, false);
    t.delegate.reports.clear();

    // Not hovered: the press selects nothing.
    row->updateHover(std::nullopt);
    mouse(b, QEvent::MouseButtonPress, itemPoint(b, 2));
    mouse(b, QEvent::MouseButtonRelease, itemPoint(b, 2));
    EXPECT_EQ(row->getSeleteView(), nullptr);
    EXPECT_TRUE(t.delegate.reports.empty());

    mouse(b, QEvent::MouseMove, itemPoint(b, 2), Qt::NoButton);
    EXPECT_TRUE(b->isMouseMoveOver);
    mouse(b, QEvent::MouseButtonPress, itemPoint(b, 2));
    EXPECT_EQ(t.delegate.reports, Reports({"select B"}));
    EXPECT_EQ(row->getSeleteView(), b);
    EXPECT_EQ(b->isDoing, TimeItemModel::kPressedOnEdge);
    EXPECT_EQ(b->eventType, TimeItemModel::kLeftEdge);
    EXPECT_FALSE(row->moveView()->isVisible());

    mouse(b, QEvent::MouseMove, itemPoint(b, 2 - 30));
    VRXmoveView *ghost = row->moveView();
    EXPECT_TRUE(ghost->isVisible());
    EXPECT_EQ(ghost->frame(), QRectF(90, 2, 70, 42));
    ASSERT_TRUE(ghost->bgColor);
    EXPECT_EQ(*ghost->bgColor, QColor::fromRgbF(0.9f, 0, 0.1f, 1));
    EXPECT_EQ(b->frame(), QRectF(120, 2, 40, 42));  // the item itself waits for the release
    mouse(b, QEvent::MouseMove, itemPoint(b, 2 - 200));  // stops at the end of A
    EXPECT_EQ(ghost->frame(), QRectF(40, 2, 120, 42));
    EXPECT_FLOAT_EQ(b->startTime, 5);

    t.delegate.reports.clear();
    mouse(b, QEvent::MouseButtonRelease, itemPoint(b, 2 - 200));
    EXPECT_FALSE(ghost->isVisible());
    EXPECT_EQ(b->frame(), QRectF(40, 2, 120, 42));
    EXPECT_FLOAT_EQ(b->currStartTime, 10);
    EXPECT_FLOAT_EQ(b->currTimeLen, 30);
    EXPECT_FLOAT_EQ(b->startTime, 5);
    EXPECT_FLOAT_EQ(b->endTime, 35);
    EXPECT_EQ(b->isDoing, TimeItemModel::kIdle);
    EXPECT_EQ(t.delegate.reports, Reports({"dataChanged AxisVideoB"}));
    ASSERT_EQ(operations(t.undo), std::vector<std::string>({"undoTimeImageView:"}));
    const auto &entry = t.undo.entries()[0].object;
    EXPECT_EQ(entry.view->view(), b);
    ASSERT_TRUE(entry.record);
    EXPECT_FLOAT_EQ(entry.record->currStartTime, 30);
    EXPECT_EQ(entry.record->viewIndex, 1);
}

TEST(TimelineTrim, AnUntrimmedSmallItemOnlyMoves)
{
    Timeline t;
    VRXtimeAxisView *row = t.row("AxisVideoB");
    std::shared_ptr<VRXtimeAxisDataInfo> r = record("Short", 10, 2);  // 8 points
    r->videoLen = 2;
    VRXtimeImageView *view = t.add("AxisVideoB", r);
    mouse(view, QEvent::MouseMove, itemPoint(view, 1), Qt::NoButton);
    mouse(view, QEvent::MouseButtonPress, itemPoint(view, 1));
    EXPECT_EQ(view->eventType, TimeItemModel::kBody);
    EXPECT_EQ(view->isDoing, TimeItemModel::kIdle);
    mouse(view, QEvent::MouseMove, itemPoint(view, 30));
    mouse(view, QEvent::MouseButtonRelease, itemPoint(view, 30));
    // Moved by 29 points, not trimmed.
    EXPECT_EQ(view->frame(), QRectF(69, 2, 8, 42));
    EXPECT_FLOAT_EQ(view->startTime, 0);
    EXPECT_FLOAT_EQ(view->currTimeLen, 2);
    EXPECT_EQ(operations(t.undo), std::vector<std::string>({"undoTimeImageView:"}));
    EXPECT_EQ(row->gestureState(), 0);
}

TEST(TimelineTrim, ADragFromTheRowIsHandedToAnEdge)
{
    Timeline t;
    VRXtimeAxisView *row = t.row("AxisAudio");
    std::shared_ptr<VRXtimeAxisDataInfo> r = record("Song", 10, 10, 2);
    r->startTime = 5;
    r->endTime = 15;
    VRXtimeImageView *view = t.add("AxisAudio", r);
    row->updateHover(QPointF(41, 10));
    row->mouseDown(QPointF(41, 10));
    view->trimPress(QPointF(1, 10), QPointF(41, 10));
    const QPointF start = row->toContainer(QPointF(41, 10));
    row->mouseDragged(start + QPointF(2, 0));  // within 2 points: not handed on
    EXPECT_FALSE(row->moveView()->isVisible());
    row->mouseDragged(start + QPointF(-8, 0));
    EXPECT_TRUE(row->moveView()->isVisible());
    EXPECT_EQ(row->moveView()->frame(), QRectF(32, 2, 48, 29));
    EXPECT_FALSE(view->axisViedDrag);
}

TEST(TimelineTrim, APressInsideATransitionPicksOneOfTheTwoClips)
{
    struct Case {
        const char *name;
        float transition;  // seconds at the end of A; the clips overlap that long
        double x;          // press, row points (A from 0 to 40)
        bool bSelected;
        const char *expected;
    } cases[] = {
        {"on A's right edge", 2, 36, false, "A"},
        {"A in its body, on B's left edge", 4, 26, false, "B"},
        {"both in their bodies, B selected", 6, 28, true, "B"},
        {"both in their bodies, B not selected", 6, 28, false, "A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t;
        VRXtimeAxisView *row = t.row("AxisVideo");
        std::shared_ptr<VRXtimeAxisDataInfo> a = record("A", 0, 10);
        a->transitionID = 90001;
        a->transitionTimeLen = c.transition;
        VRXtimeImageView *viewA = t.add("AxisVideo", a);
        VRXtimeImageView *viewB = t.add("AxisVideo", record("B", 10, 10));
        ASSERT_FLOAT_EQ(viewB->currStartTime, 10 - c.transition);
        row->setSeleteView(c.bSelected ? viewB : nullptr, false);
        t.delegate.reports.clear();
        row->updateHover(QPointF(c.x, 10));
        ASSERT_TRUE(viewA->isMouseMoveOver && viewB->isMouseMoveOver);
        row->mouseDown(QPointF(c.x, 10));
        EXPECT_EQ(t.delegate.reports, Reports({std::string("select ") + c.expected}));
        VRXtimeImageView *chosen = row->getSeleteView();
        ASSERT_NE(chosen, nullptr);
        // A clip chosen while not selected comes on top of the other.
        if (!c.bSelected) {
            EXPECT_EQ(row->model().stack.back(), static_cast<TimeItemModel *>(chosen));
        }
    }
}

TEST(TimelineSkin, AnotherFolderClearsTheRowsAndTheUndoHistory)
{
    Timeline t;
    t.row("AxisVideoB")->addItem(record("Kept?", 0, 10));
    ASSERT_FALSE(t.undo.entries().empty());
    VRXtimeAxisView *before = t.row("AxisVideoB");
    t.container->setSkinPath(QString::fromStdString(t.dir.path()) + "/");  // the same folder: nothing
    EXPECT_EQ(t.row("AxisVideoB"), before);
    EXPECT_TRUE(t.container->isHaveFiles());
    testsupport::TempDir other;
    makeSkin(other.path(), 200);
    t.container->setSkinPath(QString::fromStdString(other.path()) + "/");
    EXPECT_FALSE(t.container->isHaveFiles());
    EXPECT_TRUE(t.undo.entries().empty());
    EXPECT_EQ(t.container->getCurrentView(), nullptr);
    EXPECT_FALSE(VRXtimeParentView::itemImages().itemBg.isNull());
    EXPECT_FLOAT_EQ(t.row("AxisVideoB")->model().timeRat, 0.25f);
}

TEST(TimelineItem, ADeepCopyKeepsTheClipObject)
{
    Timeline t;
    std::shared_ptr<VRXtimeAxisDataInfo> r = record("Clip", 0, 10);
    auto clip = std::make_shared<VideoInfo>();
    clip->videoName = "clip.mov";
    r->idTag = clip;
    const std::shared_ptr<VRXtimeAxisDataInfo> copy = VRXtimeImageView::copyObject(r.get());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, r);
    ASSERT_TRUE(copy->videoInfo());
    EXPECT_NE(copy->videoInfo(), clip);
    EXPECT_EQ(copy->videoInfo()->videoName, "clip.mov");
    EXPECT_FLOAT_EQ(copy->currTimeLen, 10);
    EXPECT_EQ(VRXtimeImageView::copyObject(nullptr), nullptr);
    // The snapshot is the item's drawing.
    VRXtimeImageView *view = t.add("AxisVideo", r);
    view->setIsgetImg();
    EXPECT_EQ(view->moveImage().size(), view->size());
}

// ---- the playhead --------------------------------------------------------------------------

TEST(TimelinePlayhead, WithoutItemsItStaysAtZero)
{
    PlayheadTimeline t;
    EXPECT_DOUBLE_EQ(t.container->sliderHarwidth(), 5.5);
    EXPECT_FLOAT_EQ(t.container->playheadTime(), 0);
    mouse(t.container, QEvent::MouseButtonPress, QPointF(300, 5));  // the ruler
    mouse(t.playhead(), QEvent::MouseButtonPress, t.grip());
    mouse(t.playhead(), QEvent::MouseMove, t.grip() + QPointF(100, 0));
    mouse(t.playhead(), QEvent::MouseButtonRelease, t.grip() + QPointF(100, 0));
    EXPECT_FLOAT_EQ(t.container->playheadTime(), 0);
    EXPECT_FALSE(t.playhead()->seekTimer().isActive());
    EXPECT_TRUE(t.delegate.times.empty());
}

TEST(TimelinePlayhead, InEditModeADragStaysWithinTheCurrentItemAndReportsOnceLater)
{
    PlayheadTimeline t;
    VRXtimeImageView *clip = t.add("AxisVideo", record("Clip", 0, 10));  // points 0 to 40
    t.container->selectItemView(clip, true);
    t.delegate.reports.clear();
    EXPECT_DOUBLE_EQ(t.playhead()->model().minValue, -5.5);
    EXPECT_DOUBLE_EQ(t.playhead()->model().maxValue, 34.5);
    mouse(t.playhead(), QEvent::MouseButtonPress, t.grip());
    for (double x : {20.0, 60.0, 120.0})
        mouse(t.playhead(), QEvent::MouseMove, t.grip() + QPointF(x, 0));
    // Stopped 5 points before the end of the item.
    EXPECT_DOUBLE_EQ(t.playhead()->model().x(), 29.5);
    EXPECT_FLOAT_EQ(t.container->playheadTime(), 8.75f);
    EXPECT_TRUE(t.delegate.times.empty());
    EXPECT_TRUE(t.playhead()->seekTimer().isActive());
    EXPECT_TRUE(t.playhead()->seekTimer().isSingleShot());
    EXPECT_EQ(t.playhead()->seekTimer().interval(), 150);
    mouse(t.playhead(), QEvent::MouseButtonRelease, t.grip() + QPointF(120, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !t.delegate.times.empty(); }, testsupport::kHangMs));
    QTest::qWait(50);
    ASSERT_EQ(t.delegate.times.size(), 1u);
    EXPECT_FLOAT_EQ(t.delegate.times[0], 8.75f);
    EXPECT_FLOAT_EQ(t.container->getCurrTime(), 8.75f);
    // Following the playback time while the user does not drag.
    t.container->setCurrTime(2);
    EXPECT_FLOAT_EQ(t.container->playheadTime(), 2);
    EXPECT_FLOAT_EQ(t.container->getCurrTime(), 8.75f);
}

TEST(TimelinePlayhead, ARulerClickReportsAtOnceAndAZoomKeepsTheTimeInView)
{
    PlayheadTimeline t;
    t.add("AxisAudio", record("Far", 1990, 20, 2));
    t.container->setPlayMode(1);  // preview: the range covers every item
    t.delegate.reports.clear();
    const double x = 2000 / 0.25;  // 2000 s at step 48
    t.area.horizontalScrollBar()->setValue(int(x) - 400);
    mouse(t.container, QEvent::MouseButtonPress, QPointF(x, 5));
    ASSERT_EQ(t.delegate.times.size(), 1u);
    EXPECT_FLOAT_EQ(t.delegate.times[0], 2000);
    EXPECT_FALSE(t.playhead()->seekTimer().isActive());

    t.delegate.times.clear();
    t.container->setSetp(23);  // 13 points per second
    ASSERT_EQ(t.delegate.times.size(), 1u);
    EXPECT_FLOAT_EQ(t.delegate.times[0], 2000);
    EXPECT_NEAR(t.container->playheadTime(), 2000, 0.01);
    const double p = t.playhead()->model().x();
    const double vx = t.area.horizontalScrollBar()->value();
    const double vw = t.area.viewport()->width();
    EXPECT_GE(p, vx);
    EXPECT_LE(vx + vw - p, 300);
    EXPECT_GE(vx + vw - p, 0);
}

// With nothing chosen on the timeline (a list or the caption templates in
// front) a ruler click still moves the playhead, anywhere on the timeline.
TEST(TimelinePlayhead, WithNoItemChosenARulerClickMovesItOverTheWholeTimeline)
{
    PlayheadTimeline t;
    t.add("AxisVideo", record("Clip", 0, 10));  // points 0 to 40
    t.add("AxisText", record("Title", 20, 10, 5));
    t.container->unSelectAllItem();
    t.delegate.times.clear();
    mouse(t.container, QEvent::MouseButtonPress, QPointF(100, 5));  // 25 s, past the clip
    ASSERT_EQ(t.delegate.times.size(), 1u);
    EXPECT_NEAR(t.delegate.times[0], 25, 0.01);
    EXPECT_NEAR(t.container->playheadTime(), 25, 0.01);
    // An item chosen again keeps the playhead within it.
    t.container->selectItemView(t.row("AxisVideo")->getSubView().front(), true);
    EXPECT_DOUBLE_EQ(t.playhead()->model().maxValue, 34.5);
}

// ---- screenshot --------------------------------------------------------------------------

TEST(TimelineSkin, TheDefaultSkinGivesItsSettingsAndImages)
{
    {
        // A timeline area under 216 points tall: the first heights.
        Timeline t(CUTDESK_TIMELINE_SKIN, 800, 140);
        ASSERT_LT(t.area.viewport()->height(), 216);
        const TimeAxisSettings &settings = t.container->settings();
        EXPECT_EQ(settings.axisHeightArr, QStringList({"17", "40", "46", "46", "33"}));
        EXPECT_EQ(settings.axispbTypeArr, TimeAxisSettings::defaultTypes());
        EXPECT_EQ(settings.lineColor, QColor::fromRgbF(0x9A / 255.0f, 0xA0 / 255.0f, 0xA8 / 255.0f, 1));
        const TimeAxisItemImages &images = VRXtimeParentView::itemImages();
        for (const QImage *image : {&images.leftBtn, &images.leftBtnEnd, &images.rightBtn, &images.rightBtnEnd,
                                    &images.itemBg})
            EXPECT_FALSE(image->isNull());
        // The needle reaches over the whole timeline, its grip above the drag height.
        const QImage &needle = t.container->timeLineView()->image();
        EXPECT_GE(needle.height(), 200);
        const PlayheadModel &playhead = t.container->timeLineView()->model();
        EXPECT_GE(playhead.operaRect.y(), PlayheadModel::kDragHeight);
        EXPECT_DOUBLE_EQ(playhead.operaRect.y() + playhead.operaRect.height(), needle.height());
    }
    // At least 216 points: the second heights (one application at a time).
    Timeline tall(CUTDESK_TIMELINE_SKIN, 800, 240);
    ASSERT_GE(tall.area.viewport()->height(), 216);
    EXPECT_EQ(tall.container->settings().axisHeightArr, QStringList({"17", "46", "52", "52", "40"}));
}

TEST(TimelineLook, DefaultSkinScreenshot)
{
    Timeline t(CUTDESK_TIMELINE_SKIN, 800, 182);
    std::shared_ptr<VRXtimeAxisDataInfo> first = record("Harbour.mov", 0, 20);
    first->transitionID = 90001;
    first->transitionTimeLen = 3;
    QImage transition(32, 32, QImage::Format_ARGB32);
    transition.fill(QColor(220, 220, 80));
    first->image = first->image.scaled(96, 54);
    VRXtimeImageView *clip = t.add("AxisVideo", first);
    clip->setTranferImage(transition);
    t.add("AxisVideo", record("Street.mov", 20, 25));
    t.add("AxisVideoB", record("Logo.png", 10, 15, 3));
    t.add("AxisText", record("Opening title", 4, 12, 5));
    VRXtimeImageView *song = t.add("AxisAudio", record("Song.mp3", 0, 40, 2));
    song->startTime = 3;
    t.container->selectItemView(clip, true);
    // A trim in progress on the audio item: its ghost shows the new edge.
    VRXtimeAxisView *audio = t.row("AxisAudio");
    mouse(song, QEvent::MouseMove, itemPoint(song, song->frameWidth() - 3), Qt::NoButton);
    mouse(song, QEvent::MouseButtonPress, itemPoint(song, song->frameWidth() - 3));
    mouse(song, QEvent::MouseMove, itemPoint(song, song->frameWidth() + 37));
    EXPECT_TRUE(audio->moveView()->isVisible());
    EXPECT_TRUE(song->isSelect);
    t.container->setCurrTime(6);
    const QImage shot = t.area.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QString::fromStdString(::testing::TempDir()) + "timeline-default-skin.png";
    ASSERT_TRUE(shot.save(path));
    // The same, three times as large, for a close look at outlines and handles.
    QImage large(t.area.size() * 3, QImage::Format_ARGB32);
    large.fill(Qt::black);
    QPainter painter(&large);
    painter.scale(3, 3);
    t.area.render(&painter);
    painter.end();
    ASSERT_TRUE(large.save(QString::fromStdString(::testing::TempDir()) + "timeline-default-skin-3x.png"));
    std::printf("screenshot: %s\n", qPrintable(path));
}
