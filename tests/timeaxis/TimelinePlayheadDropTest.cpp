// Drags and drops over the playhead's needle while the playhead is at 0,
// where the needle lies over the rows' start: they reach the row beneath and
// land as the same drop straight onto the row would, and the needle's grip
// still moves the playhead. Synthetic Qt drag events at zoom step 48 (0.25 s
// per point), sent to the widget Qt would send them to: the needle.
#include "TimelineFixture.h"

#include <QDropEvent>

#include <gtest/gtest.h>

using namespace timelinetest;
using Names = std::vector<std::string>;

namespace {

// A point of the row (row x, halfway up) in the needle's own coordinates,
// after checking that the needle is what lies there.
QPoint needlePoint(const PlayheadTimeline &t, VRXtimeAxisView *row, double rowX)
{
    const QPoint inContainer = row->mapTo(t.container, QPointF(rowX, row->height() / 2.0)).toPoint();
    EXPECT_EQ(t.container->childAt(inContainer), t.playhead()) << "row x " << rowX;
    return t.playhead()->mapFrom(t.container, inContainer);
}

bool enterNeedle(const PlayheadTimeline &t, const QMimeData &data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.playhead(), &enter);
    return enter.isAccepted();
}

bool moveOverNeedle(const PlayheadTimeline &t, const QMimeData &data, QPoint at)
{
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.playhead(), &move);
    return move.isAccepted();
}

bool dropOnNeedle(const PlayheadTimeline &t, const QMimeData &data, QPoint at)
{
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.playhead(), &drop);
    return drop.isAccepted();
}

struct Case {
    const char *name;
    const char *row;
    QString type;
    std::function<void(Timeline &)> before;
    std::function<std::shared_ptr<VRXtimeAxisDataInfo>()> dropped;
    double rowX;
    Names titles;  // the row's afterwards
    float firstStart;
};

}  // namespace

TEST(TimelinePlayheadDrop, ADropOverTheNeedleAtZeroLandsOnTheRowBeneath)
{
    const auto nothing = [](Timeline &) {};
    const auto clipA = [](Timeline &t) { t.add("AxisVideo", record("A", 0, 10)); };
    const auto clipsAB = [](Timeline &t) {
        t.add("AxisVideo", record("A", 0, 10));
        t.add("AxisVideo", record("B", 10, 10));
    };
    const Case cases[] = {
        {"a clip at 0 s on the empty main row", "AxisVideo", kVideoType, nothing, [] { return record("B", 0, 8); }, 0,
         {"B"}, 0},
        {"a clip before the clip at 0 s", "AxisVideo", kVideoType, clipA, [] { return record("B", 0, 8); }, 2,
         {"B", "A"}, 0},
        {"a transition onto the first clip", "AxisVideo", kTransitionType, clipsAB, [] { return transitionRecord(3); },
         1, {"A", "B"}, 0},
        {"a caption at 0 s", "AxisText", kTextType, nothing, [] { return record("Title", 0, 5, 5); }, 0, {"Title"}, 0},
        {"a caption at 1 s", "AxisText", kTextType, nothing, [] { return record("Title", 0, 5, 5); }, 4, {"Title"}, 1},
        {"an audio clip at 0 s", "AxisAudio", kAudioType, nothing, [] { return record("Song", 0, 20, 2); }, 0,
         {"Song"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QMimeData> data = payload(c.type, *c.dropped());
        // The same drop straight onto the row, for comparison (one timeline
        // at a time: each holds the test's application).
        TimelineState straightState;
        std::vector<std::string> straightReports;
        {
            PlayheadTimeline straight;
            c.before(straight);
            ASSERT_TRUE(dragAndDrop(straight.row(c.row), *data, c.rowX));
            straightState = stateOf(straight);
            straightReports = straight.delegate.reports;
        }

        PlayheadTimeline t;
        c.before(t);
        ASSERT_FLOAT_EQ(t.container->playheadTime(), 0);
        VRXtimeAxisView *row = t.row(c.row);
        const QPoint at = needlePoint(t, row, c.rowX);
        ASSERT_TRUE(enterNeedle(t, *data, at));
        ASSERT_TRUE(moveOverNeedle(t, *data, at));
        EXPECT_TRUE(row->isHighlighted());
        ASSERT_TRUE(dropOnNeedle(t, *data, at));
        EXPECT_FALSE(row->isHighlighted());
        EXPECT_EQ(titles(row), c.titles);
        ASSERT_FALSE(row->getSubView().empty());
        EXPECT_FLOAT_EQ(named(row, c.titles.front().c_str())->currStartTime, c.firstStart);
        EXPECT_EQ(stateOf(t), straightState);
        EXPECT_EQ(t.delegate.reports, straightReports);
    }
}

TEST(TimelinePlayheadDrop, AHoverOverTheNeedleFollowsTheRowBeneathAndEndsWithIt)
{
    PlayheadTimeline t;
    VRXtimeAxisView *text = t.row("AxisText");
    VRXtimeAxisView *main = t.row("AxisVideo");
    const std::unique_ptr<QMimeData> caption = payload(kTextType, *record("Title", 0, 5, 5));
    ASSERT_TRUE(enterNeedle(t, *caption, needlePoint(t, text, 0)));
    ASSERT_TRUE(moveOverNeedle(t, *caption, needlePoint(t, text, 0)));
    EXPECT_TRUE(text->isHighlighted());
    // Down onto the main row, which does not take captions.
    EXPECT_FALSE(moveOverNeedle(t, *caption, needlePoint(t, main, 0)));
    EXPECT_FALSE(text->isHighlighted());
    EXPECT_FALSE(main->isHighlighted());
    // Back up, then away from the needle.
    EXPECT_TRUE(moveOverNeedle(t, *caption, needlePoint(t, text, 0)));
    EXPECT_TRUE(text->isHighlighted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(t.playhead(), &leave);
    EXPECT_FALSE(text->isHighlighted());
    // A drop there is the main row's: refused.
    ASSERT_TRUE(enterNeedle(t, *caption, needlePoint(t, main, 0)));
    EXPECT_FALSE(dropOnNeedle(t, *caption, needlePoint(t, main, 0)));
    for (VRXtimeAxisView *row : t.container->rows())
        EXPECT_TRUE(row->getSubView().empty());
    EXPECT_TRUE(t.delegate.reports.empty());
}

TEST(TimelinePlayheadDrop, TheGripStillMovesThePlayheadAfterADropAtZero)
{
    PlayheadTimeline t;
    VRXtimeAxisView *main = t.row("AxisVideo");
    const std::unique_ptr<QMimeData> data = payload(kVideoType, *record("A", 0, 10));
    const QPoint at = needlePoint(t, main, 0);
    ASSERT_TRUE(enterNeedle(t, *data, at));
    ASSERT_TRUE(dropOnNeedle(t, *data, at));
    ASSERT_EQ(titles(main), Names({"A"}));
    t.container->selectItemView(named(main, "A"), true);
    mouse(t.playhead(), QEvent::MouseButtonPress, t.grip());
    mouse(t.playhead(), QEvent::MouseMove, t.grip() + QPointF(20, 0));
    mouse(t.playhead(), QEvent::MouseButtonRelease, t.grip() + QPointF(20, 0));
    EXPECT_NEAR(t.container->playheadTime(), 5, 0.25);  // 20 points, to within one
    EXPECT_TRUE(t.playhead()->seekTimer().isActive());
}
