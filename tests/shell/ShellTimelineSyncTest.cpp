// The timeline's answers that keep the engine in step: re-timing of the main
// row with its transitions, a replaced transition, removal by the delete
// button and by the row, the order of the engine's calls, undo and redo
// reaching the engine, unsaved changes after every edit, and a nested delete.
// Over the fake engine.
#include "TimelineFixture.h"

#include "ImageItemView.h"
#include "TableView.h"
#include "TextInfo.h"
#include "VRXButton.h"
#include "VRXViewList.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXTextField.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeImageView.h"

#include <QMenu>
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
        // Quitting now asks first (answered with Cancel: the editor stays).
        alerts_.clear();
        answerAlerts({"Cancel"});
        EXPECT_FALSE(c.applicationShouldTerminate());
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].buttons, QStringList({"OK", "NO", "Cancel"}));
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
    const QMetaObject::Connection reentry =
        QObject::connect(c.outlets().window->undoManager(), &QUndoStack::indexChanged, &c, [&] {
            if (nested++ == 0)
                c.deleteItemViewButtonClick();
        });
    fakeengine::FakeEngine::Instance().ClearCalls();
    c.deleteItemViewButtonClick();
    // The counter lives on this stack: the window's teardown must not reach it.
    QObject::disconnect(reentry);
    EXPECT_GE(nested, 1);
    EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_DelVideo").size(), 1u);
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), 2);
}

// A transition template dropped on a clip of the main row goes into the
// engine at the clip's end and the clip becomes the selected item.
TEST_F(ShellTimelineSyncTest, ATransitionDroppedOnTheRowGoesIntoTheEngineAndSelectsItsClip)
{
    MainController &c = startWithTimeline();
    VRXtimeAxisView *row = c.timeParentView()->getVideoTimeView();
    // The closest zoom: the clips are wide enough to aim at.
    c.outlets().timerSlider->setDoubleValue(c.outlets().timerSlider->maxValue());
    c.slideChange();
    const auto items = placeClips(c, {6, 6});
    ASSERT_EQ(items.size(), 2);
    c.didSelectTableView(c.mediaList(1));
    fakeengine::FakeEngine::Instance().ClearCalls();
    auto transition = std::make_shared<TransitionInfo>();
    transition->effectID = 92001;
    QMimeData data;
    templatePayload(c, 4, QVariant::fromValue(transition), data);
    // Over the clip's right half: the transition goes to its end.
    const QRect aim = items[0]->geometry();
    ASSERT_TRUE(drop(row, data, aim.left() + aim.width() * 3 / 4));
    const auto added = fakeengine::FakeEngine::Instance().Calls("CutEngine_AddTranition");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].Int(0), 92001);
    const auto record = items[0]->getDataInfo();
    EXPECT_EQ(added[0].Int(1), int64_t(double(record->transitionStartTime) * kMicros));
    EXPECT_FLOAT_EQ(record->transitionStartTime + record->transitionTimeLen, 6.0f);
    EXPECT_FLOAT_EQ(items[1]->getDataInfo()->currStartTime, record->transitionStartTime);
    EXPECT_EQ(c.currentTimeItemView(), items[0]);
    EXPECT_EQ(c.dataInfo(), record);
}

// The playhead moved by the user: with nothing playing the preview shows
// one picture there (played, then paused); quiet while a project loads or
// when the engine holds nothing.
TEST_F(ShellTimelineSyncTest, MovingThePlayheadShowsOnePictureThere)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    const struct {
        const char *what;
        bool place, loading;
        bool shows;
    } cases[] = {
        {"empty timeline", false, false, false},
        {"project loading", true, true, false},
        {"one clip", true, false, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        if (k.place && c.timeRowData("AxisVideo").isEmpty()) {
            ASSERT_TRUE(placeClip(c, "seek.mp4", 10, 10));
        }
        c.stopPlayVideo();
        ASSERT_FALSE(w.stopButton->isEnabled());
        c.setIsAddProject(k.loading);
        c.changeTimeEvent(3.0f);
        c.setIsAddProject(false);
        EXPECT_EQ(w.stopButton->isEnabled(), k.shows);
        if (k.shows) {
            EXPECT_FALSE(w.playButton->isHidden());
            EXPECT_TRUE(w.pauseButton->isHidden());
        }
    }
}

// The list menu's "Remove" and "Remove All" on the list in front; the
// timeline keeps what was placed.
TEST_F(ShellTimelineSyncTest, TheListMenuRemovesOneOrAllEntriesOfTheListInFront)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    c.imagesButtonClick();
    ASSERT_EQ(c.selecteListView(), 3);
    TableView *list = c.mediaList(3);
    for (const char *name : {"p1.png", "p2.png", "p3.png"}) {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(temp(name)));
        c.addTableItemViewByPb(QStringList{temp(name)}, list);
    }
    ASSERT_EQ(list->getItemCount(), 3);
    QAction *removeOne = nullptr, *removeAll = nullptr;
    for (QAction *action : w.listMenu->actions())
        (action->text() == "Remove" ? removeOne : action->text() == "Remove All" ? removeAll : action) = action;
    ASSERT_NE(removeOne, nullptr);
    ASSERT_NE(removeAll, nullptr);
    const struct {
        const char *what;
        QAction *action;
        int left;
    } cases[] = {{"Remove", removeOne, 2}, {"Remove All", removeAll, 0}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        list->setSeleteView(list->subViewArray().first());
        c.setIsProjectSaved(true);
        k.action->trigger();
        EXPECT_EQ(list->getItemCount(), k.left);
        EXPECT_EQ(int(c.imagesData().size()), k.left);
        EXPECT_FALSE(c.isProjectSaved());
    }
    EXPECT_EQ(list->bgImage(), list->defaultInfo()->bgImage);
}

// A caption placed on the caption row selects its template's style in the
// style list; a template the catalogue does not have selects nothing.
TEST_F(ShellTimelineSyncTest, APlacedCaptionSelectsItsTemplatesStyle)
{
    MainController::setCatalogueReader([] {
        TemplateCatalogues catalogues;
        for (int id : {99001, 99002}) {
            auto style = std::make_shared<TextInfo>();
            style->effectID = id;
            style->imageName = QStringLiteral("Style %1").arg(id);
            catalogues.captions.push_back(style);
        }
        return catalogues;
    });
    MainController &c = startWithTimeline();
    MainController::setCatalogueReader({});
    VRXViewList *styles = c.textTableView2();
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->count(), 2);
    VRXtimeAxisView *row = c.timeParentView()->getTimeViewByID("AxisText");
    const struct {
        int templateId;
        int selected;  // -1: none
    } cases[] = {{12345, -1}, {99002, 1}};
    int x = 10;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.templateId);
        auto caption = std::make_shared<TextInfo>();
        caption->effectID = k.templateId;
        QMimeData data;
        templatePayload(c, 5, QVariant::fromValue(caption), data);
        ASSERT_TRUE(drop(row, data, x));
        x += 300;
        EXPECT_EQ(styles->getSeleteViewIndex(), k.selected);
    }
}

}  // namespace

namespace {

// Another style picked for the caption being edited: the caption goes into
// the engine again with it, its timeline item shows the style's picture and
// name (it is given its record again), and the caption plays.
TEST_F(ShellTimelineSyncTest, AnotherCaptionStyleRefreshesTheItemAndPlaysTheCaption)
{
    MainController::setCatalogueReader([] {
        TemplateCatalogues catalogues;
        for (auto [id, colour] : {std::pair{99001, Qt::red}, std::pair{99002, Qt::green}}) {
            auto style = std::make_shared<TextInfo>();
            style->effectID = id;
            style->imageName = QStringLiteral("Style %1").arg(id);
            QImage image(32, 24, QImage::Format_RGB32);
            image.fill(colour);
            style->image = image;
            catalogues.captions.push_back(style);
        }
        return catalogues;
    });
    MainController &c = startWithTimeline();
    MainController::setCatalogueReader({});
    VRXtimeAxisView *row = c.timeParentView()->getTimeViewByID("AxisText");
    QMimeData data;
    templatePayload(c, 5, c.textTableView2()->imageArray()[0]->nodeInfo(), data);
    ASSERT_TRUE(drop(row, data, 10));
    const QList<VRXtimeImageView *> items = c.timeRowData("AxisText");
    ASSERT_EQ(items.size(), 1);
    VRXtimeImageView *item = items[0];
    c.timeParentView()->selectItemView(item, true);
    ASSERT_EQ(c.dataInfo(), item->getDataInfo());
    ASSERT_EQ(item->textStr, QStringLiteral("Style 99001"));
    c.stopButtonClick();
    const float start = item->currStartTime, length = item->currTimeLen;
    fakeengine::FakeEngine::Instance().ClearCalls();

    c.textTableView2()->setSeleteViewByIndex(1);
    EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_AddSubTitleItem").size(), 1u);
    EXPECT_EQ(item->textStr, QStringLiteral("Style 99002"));
    EXPECT_EQ(item->accessibleName(), QStringLiteral("Style 99002"));
    EXPECT_EQ(item->image.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(item->currStartTime, start) << "the item keeps its place";
    EXPECT_EQ(item->currTimeLen, length);
    EXPECT_TRUE(c.isPlayVideo()) << "the caption plays with its new style";
    EXPECT_FALSE(c.outlets().stopButton->isHidden());
    EXPECT_TRUE(c.outlets().stopButton->isEnabled());
}

}  // namespace
