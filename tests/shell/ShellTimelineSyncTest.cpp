// The timeline's answers that keep the engine in step: re-timing of the main
// row with its transitions, a replaced transition, removal by the delete
// button and by the row, the order of the engine's calls, undo and redo
// reaching the engine, unsaved changes after every edit, and a nested delete.
// Over the fake engine.
#include "TimelineFixture.h"

#include "VRXButton.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXTextField.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeImageView.h"

#include <QUndoStack>

#include <algorithm>

namespace {

constexpr int64_t kMicros = 1000000;

class ShellTimelineSyncTest : public TimelineFixture {
protected:
    // Clips of the given lengths placed one after the other on the main row.
    QList<VRXtimeImageView *> placeClips(MainController &c, std::initializer_list<double> lengths)
    {
        int x = 10;
        int n = 0;
        for (double seconds : lengths) {
            EXPECT_TRUE(placeClip(c, QStringLiteral("clip%1.mp4").arg(n++), seconds, x));
            x += 400;
        }
        return c.timeRowData("AxisVideo");
    }

    static int itemIdOf(VRXtimeImageView *view) { return view->getDataInfo()->videoInfo()->itemId; }

    // The start (µs) of the engine's last time call for the item.
    static int64_t lastStartOf(int itemId)
    {
        int64_t start = -1;
        for (const auto &call : fakeengine::FakeEngine::Instance().Calls("CutEngine_SetVideoTime"))
            if (call.Int(0) == itemId)
                start = call.Int(2);
        return start;
    }

    // Gives the item a transition template of `seconds`, as a drop does.
    static void attachTransition(VRXtimeAxisView *row, VRXtimeImageView *item, int templateId, float seconds)
    {
        const auto record = item->getDataInfo();
        record->transitionID = templateId;
        record->transitionInstanceID = 0;
        record->transitionTimeLen = seconds;
        row->addTranOfView(item);
    }

    // The engine calls of these names, in order, as "name(arguments)".
    static std::vector<std::string> callsNamed(std::initializer_list<const char *> names)
    {
        std::vector<std::string> texts;
        for (const auto &call : fakeengine::FakeEngine::Instance().Calls())
            if (std::any_of(names.begin(), names.end(), [&](const char *n) { return call.name == n; }))
                texts.push_back(call.name);
        return texts;
    }
};

// Clips of 5 s and 8 s: the second starts where the first ends, or at the
// start of the first one's 3 s transition once it has one.
TEST_F(ShellTimelineSyncTest, ATransitionPullsTheNextClipToItsStart)
{
    MainController &c = startWithTimeline();
    VRXtimeAxisView *row = c.timeParentView()->getVideoTimeView();
    const auto items = placeClips(c, {5, 8});
    ASSERT_EQ(items.size(), 2);
    const struct {
        const char *what;
        float transition;  // 0: none
        int64_t secondStart;
        int64_t transitionStart;  // -1: no transition in the engine
    } cases[] = {
        {"without transition", 0, 5 * kMicros, -1},
        {"with a new 3 s transition", 3, 2 * kMicros, 2 * kMicros},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        fakeengine::FakeEngine::Instance().ClearCalls();
        if (k.transition > 0)
            attachTransition(row, items[0], 90001, k.transition);
        else
            row->refreshVideoSubView();
        EXPECT_EQ(lastStartOf(itemIdOf(items[0])), 0);
        EXPECT_EQ(lastStartOf(itemIdOf(items[1])), k.secondStart);
        const auto added = fakeengine::FakeEngine::Instance().Calls("CutEngine_AddTranition");
        if (k.transitionStart < 0) {
            EXPECT_TRUE(added.empty());
            continue;
        }
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].Int(0), 90001);
        EXPECT_EQ(added[0].Int(1), k.transitionStart);
        const auto record = items[0]->getDataInfo();
        EXPECT_FLOAT_EQ(record->transitionStartTime, 2.0f);
        EXPECT_GT(record->transitionInstanceID, 0);
        EXPECT_FLOAT_EQ(items[1]->getDataInfo()->currStartTime, 2.0f);
        EXPECT_FALSE(c.outlets().transitionSlider->isHidden());
        EXPECT_EQ(c.outlets().transitionValue->text(), "3 S");
    }

    // A second re-timing moves the transition already in the engine.
    fakeengine::FakeEngine::Instance().ClearCalls();
    row->refreshVideoSubView();
    EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_SetTranition").size(), 1u);
    EXPECT_TRUE(fakeengine::FakeEngine::Instance().Calls("CutEngine_AddTranition").empty());
}

// Place, re-time, transition and delete reach the engine in this order.
TEST_F(ShellTimelineSyncTest, TheEngineSeesPlaceRetimeTransitionAndDeleteInOrder)
{
    MainController &c = startWithTimeline();
    VRXtimeAxisView *row = c.timeParentView()->getVideoTimeView();
    const std::initializer_list<const char *> names = {"CutEngine_AddVideo", "CutEngine_SetVideoTime",
                                                       "CutEngine_AddTranition", "CutEngine_DelTranition",
                                                       "CutEngine_DelVideo"};
    const struct {
        const char *step;
        std::function<void()> run;
        std::vector<std::string> calls;
    } steps[] = {
        // A placed clip goes in, then the row's data change re-times it.
        {"place", [&] { placeClip(c, "a.mp4", 5, 10); }, {"CutEngine_AddVideo", "CutEngine_SetVideoTime"}},
        {"place second",
         [&] { placeClip(c, "b.mp4", 6, 400); },
         {"CutEngine_AddVideo", "CutEngine_SetVideoTime", "CutEngine_SetVideoTime"}},
        {"re-time", [&] { row->refreshVideoSubView(); }, {"CutEngine_SetVideoTime", "CutEngine_SetVideoTime"}},
        {"transition",
         [&] { attachTransition(row, c.timeRowData("AxisVideo")[0], 90002, 2); },
         {"CutEngine_SetVideoTime", "CutEngine_AddTranition", "CutEngine_SetVideoTime"}},
        {"delete the first",
         [&] {
             c.timeParentView()->selectItemView(c.timeRowData("AxisVideo")[0], true);
             c.deleteItemViewButtonClick();
         },
         {"CutEngine_DelVideo", "CutEngine_DelTranition", "CutEngine_SetVideoTime"}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        fakeengine::FakeEngine::Instance().ClearCalls();
        s.run();
        EXPECT_EQ(callsNamed(names), s.calls);
    }
    ASSERT_EQ(c.timeRowData("AxisVideo").size(), 1);
    EXPECT_EQ(lastStartOf(itemIdOf(c.timeRowData("AxisVideo")[0])), 0);
}

// The only item removed by the delete button or by its row: the controller
// returns to its empty state.
TEST_F(ShellTimelineSyncTest, RemovingTheOnlyItemEmptiesTheController)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    const struct {
        const char *path;
        std::function<void(VRXtimeImageView *)> remove;
    } paths[] = {
        {"delete button",
         [&](VRXtimeImageView *item) {
             c.timeParentView()->selectItemView(item, true);
             c.deleteItemViewButtonClick();
         }},
        {"row removal", [&](VRXtimeImageView *item) { c.timeParentView()->getVideoTimeView()->removeView(item); }},
    };
    for (const auto &p : paths) {
        SCOPED_TRACE(p.path);
        ASSERT_TRUE(placeClip(c, "only.mp4", 6, 10));
        c.playVideoCurrentTime(3.0);
        VRXtimeImageView *item = c.timeRowData("AxisVideo").value(0);
        ASSERT_NE(item, nullptr);
        const int id = itemIdOf(item);
        fakeengine::FakeEngine::Instance().ClearCalls();
        p.remove(item);
        const auto deleted = fakeengine::FakeEngine::Instance().Calls("CutEngine_DelVideo");
        ASSERT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted[0].Int(0), id);
        EXPECT_TRUE(c.timeRowData("AxisVideo").isEmpty());
        EXPECT_EQ(c.currentTimeItemView(), nullptr);
        EXPECT_EQ(c.videoInfo(), nullptr);
        EXPECT_EQ(c.dataInfo(), nullptr);
        EXPECT_EQ(c.selecteListView(), 1);  // the video list in front
        EXPECT_FLOAT_EQ(c.playheadTime(), 0.0f);
        EXPECT_TRUE(w.deleteItemViewButton->isHidden());
        EXPECT_TRUE(w.settingsButton->isHidden());
    }
}

// Undo and redo of a drop take the clip out of the engine and put it back;
// the Edit menu's items do what the buttons do.
TEST_F(ShellTimelineSyncTest, UndoAndRedoReachTheEngine)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    EXPECT_EQ(w.undoMenuItem->objectName(), "winMain.undoMenuItem");
    EXPECT_EQ(w.redoMenuItem->objectName(), "winMain.redoMenuItem");
    EXPECT_EQ(w.undoMenuItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(w.redoMenuItem->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    ASSERT_TRUE(placeClip(c, "undo.mp4", 4, 10));
    const struct {
        const char *what;
        std::function<void()> act;
        const char *engineCall;
        int itemsAfter;
    } cases[] = {
        {"undo button", [&] { w.undoButton->click(); }, "CutEngine_DelVideo", 0},
        {"redo button", [&] { w.recoverButton->click(); }, "CutEngine_AddVideo", 1},
        {"undo menu item", [&] { w.undoMenuItem->trigger(); }, "CutEngine_DelVideo", 0},
        {"redo menu item", [&] { w.redoMenuItem->trigger(); }, "CutEngine_AddVideo", 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        fakeengine::FakeEngine::Instance().ClearCalls();
        c.setIsProjectSaved(true);
        k.act();
        EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls(k.engineCall).size(), 1u);
        EXPECT_EQ(c.timeRowData("AxisVideo").size(), k.itemsAfter);
        EXPECT_FALSE(c.isProjectSaved());
    }
}

// Every kind of timeline edit leaves the project unsaved, so that quitting
// asks first; a project being loaded does not.
TEST_F(ShellTimelineSyncTest, EveryTimelineEditLeavesTheProjectUnsaved)
{
    MainController &c = startWithTimeline();
    VRXtimeAxisView *row = c.timeParentView()->getVideoTimeView();
    const struct {
        const char *edit;
        std::function<void()> run;
    } edits[] = {
        {"place", [&] { placeClip(c, "one.mp4", 5, 10); }},
        {"place another", [&] { placeClip(c, "two.mp4", 5, 400); }},
        {"re-time", [&] { row->refreshVideoSubView(); }},
        {"transition", [&] { attachTransition(row, c.timeRowData("AxisVideo")[0], 90003, 2); }},
        {"transition removed", [&] { row->deleteTranOfView(c.timeRowData("AxisVideo")[0]); }},
        {"delete", [&] {
             c.timeParentView()->selectItemView(c.timeRowData("AxisVideo")[1], true);
             c.deleteItemViewButtonClick();
         }},
        {"undo", [&] { c.undoButtonClick(); }},
        {"redo", [&] { c.recoverButtonClick(); }},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.edit);
        c.setIsProjectSaved(true);
        e.run();
        EXPECT_FALSE(c.isProjectSaved());
    }
    // While a project loads, its items do not count as edits.
    c.setIsProjectSaved(true);
    c.setIsAddProject(true);
    placeClip(c, "loaded.mp4", 5, 800);
    row->refreshVideoSubView();
    c.setIsAddProject(false);
    EXPECT_TRUE(c.isProjectSaved());
}

// A delete asked for while one runs (from inside the removal's reports)
// returns at once instead of removing a second item or waiting on itself.
TEST_F(ShellTimelineSyncTest, ANestedDeleteReturnsAtOnce)
{
    MainController &c = startWithTimeline();
    const auto items = placeClips(c, {4, 4, 4});
    ASSERT_EQ(items.size(), 3);
    c.timeParentView()->selectItemView(items[0], true);
    // The row reports the removal to the controller; a second delete is
    // asked for from inside that report.
    int nested = 0;
    QObject::connect(c.outlets().window->undoManager(), &QUndoStack::indexChanged, &c, [&] {
        if (nested++ == 0)
            c.deleteItemViewButtonClick();
    });
    fakeengine::FakeEngine::Instance().ClearCalls();
    c.deleteItemViewButtonClick();
    EXPECT_GE(nested, 1);
    EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_DelVideo").size(), 1u);
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), 2);
}

}  // namespace
