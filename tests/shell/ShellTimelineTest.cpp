// The main window's timeline: the container in timeScrollView after the
// set-up, drops of list payloads that reach the engine, the playhead
// following position reports, undo of a drop, the engine's refusal, and a
// picture of the window with two items. Over the fake engine.
#include "TimelineFixture.h"

#include "FakeEngine.h"
#include "ImageInfo.h"
#include "ImageItemView.h"
#include "LoadSkinAction.h"
#include "MainFormAction.h"
#include "MediaValueObjects.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TestSupport.h"
#include "TextInfo.h"
#include "UISkinAction.h"
#include "VideoInfo.h"
#include "VRXCustomSlider.h"
#include "VRXScrollView.h"
#include "vrxSkinXmlRead.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <QDir>
#include <QPixmap>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoStack>

namespace {

class ShellTimelineTest : public TimelineFixture {
protected:
    // Drops caption template 99002 ("Title") at x 40 of the caption row:
    // the row, or null when the drop failed.
    VRXtimeAxisView *dropCaption(MainController &c, std::shared_ptr<TextInfo> &caption)
    {
        caption = std::make_shared<TextInfo>();
        caption->imageName = "Title";
        caption->effectID = 99002;
        QMimeData data;
        templatePayload(c, 5, QVariant::fromValue(caption), data);
        VRXtimeAxisView *row = c.timeParentView()->getTimeViewByID("AxisText");
        return row && drop(row, data, 40) ? row : nullptr;
    }
};

TEST_F(ShellTimelineTest, TheTimelineFillsItsScrollViewWithFourRowsAfterTheSetUp)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    VRXtimeParentView *timeline = c.timeParentView();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(w.timeScrollView->documentView(), timeline);

    // The scroll view stands where the skin puts it; the timeline shows its
    // whole height there and reads the skin's component folder.
    const SkinFormInfoPtr form = UISkinAction::currentForm(MainController::kFormName);
    ASSERT_NE(form, nullptr);
    const SkinComponentInfoPtr entry = form->getComponentInfoByComponentName("windMain_timeScrollView");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(w.timeScrollView->geometry(), LoadSkinAction::frameOf(entry->componentRect()));
    const auto *area = qobject_cast<QScrollArea *>(timeline->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(timeline->height(), area->viewport()->height());
    EXPECT_GE(timeline->width(), area->viewport()->width());
    EXPECT_EQ(timeline->skinPath(), UIAction::skinPath + "/classical/form/component/");
    EXPECT_TRUE(QFile::exists(timeline->skinPath() + "VRXComponent-setting.plist"));
    EXPECT_FALSE(VRXtimeParentView::itemImages().itemBg.isNull());

    const QStringList ids = {"AxisVideo", "AxisVideoB", "AxisText", "AxisAudio"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i].toStdString());
        VRXtimeAxisView *row = timeline->rows()[size_t(i)];
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->viewID(), ids[i]);
        EXPECT_EQ(timeline->getTimeViewByID(ids[i]), row);
        EXPECT_EQ(row->undoManager(), w.window->undoManager());
        EXPECT_TRUE(row->getSubView().empty());
        EXPECT_GT(row->height(), 0);
    }
    EXPECT_EQ(timeline->zoom().step(), 80);

    // Shown, and zoomed in as far as it goes (the timeline at its widest):
    // the scroll bar has its own place, and the audio row ends above it.
    w.window->show();
    w.timerSlider->setDoubleValue(w.timerSlider->maxValue());
    c.slideChange();
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_EQ(timeline->height(), area->viewport()->height());
    VRXtimeAxisView *audio = timeline->getTimeViewByID("AxisAudio");
    const QRect audioInViewport(audio->mapTo(area->viewport(), QPoint(0, 0)), audio->size());
    EXPECT_LE(audioInViewport.bottom(), area->viewport()->height() - 1);
}

// A table of drops: each list's payload on its row reaches the engine on the
// row's line and opens the item; undo takes it off the row again.
TEST_F(ShellTimelineTest, ADroppedListEntryReachesTheEngineAndUndoTakesItBack)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    VRXtimeParentView *timeline = c.timeParentView();
    ASSERT_NE(timeline, nullptr);
    const struct {
        const char *what;
        int kind;
        const char *row;
        int line;
        int pictureFlag;  // the engine's last argument: 1 for a still picture
    } cases[] = {
        {"clip on the main row", 1, "AxisVideo", 0, 0},
        {"clip on the overlay row", 1, "AxisVideoB", 1, 0},
        {"sound on the audio row", 2, "AxisAudio", 2, 0},
        {"picture on the main row", 3, "AxisVideo", 0, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        fakeengine::FakeEngine::Instance().ClearCalls();
        const auto entry = clip(QString::fromLatin1(k.row) + ".mp4", 4);
        entry->audioInfo->audioName = "sound";
        entry->audioInfo->audioTime = 4;
        QMimeData data;
        if (k.kind == 3) {
            auto picture = std::make_shared<ImageInfo>();
            picture->imageName = "still.png";
            picture->nodeInfo = entry;
            payload(c, k.kind, picture, data);
        } else {
            payload(c, k.kind, entry, data);
        }
        VRXtimeAxisView *row = timeline->getTimeViewByID(k.row);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(drop(row, data, 40));

        ASSERT_EQ(row->getSubView().size(), 1u);
        VRXtimeImageView *item = row->getSubView().front();
        const auto added = additions();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added.front().Text(0), entry->videoPath.toStdString());
        EXPECT_EQ(added.front().Int(added.front().args.size() - 1), k.pictureFlag);
        EXPECT_EQ(w.settingAudioButton->isEnabled(), k.kind != 3);
        EXPECT_EQ(c.currentTimeItemView(), item);
        ASSERT_NE(c.dataInfo(), nullptr);
        EXPECT_EQ(c.dataInfo()->type, k.kind);
        const auto placed = c.dataInfo()->videoInfo();
        ASSERT_NE(placed, nullptr);
        EXPECT_NE(placed, entry);  // the list keeps its own entry
        EXPECT_GT(placed->itemId, 0);
        EXPECT_EQ(placed->timeAxisLine, k.line);
        EXPECT_EQ(placed->timeAxisDataInfo.lock(), c.dataInfo());
        EXPECT_FALSE(w.deleteItemViewButton->isHidden());
        EXPECT_TRUE(alerts_.empty());

        // Undo of the drop takes the item off the row.
        ASSERT_TRUE(w.window->undoManager()->canUndo());
        w.window->undoManager()->undo();
        EXPECT_TRUE(row->getSubView().empty());
        w.window->undoManager()->clear();
        c.setCurrentTimeItemView(nullptr);
        w.settingAudioButton->setEnabled(true);
    }
}

// A caption template dropped on the caption row becomes the engine's caption;
// the template in the list is not the one placed.
TEST_F(ShellTimelineTest, ADroppedCaptionTemplateReachesTheEngineOnTheCaptionRow)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    std::shared_ptr<TextInfo> caption;
    VRXtimeAxisView *row = dropCaption(c, caption);
    ASSERT_NE(row, nullptr);

    ASSERT_EQ(row->getSubView().size(), 1u);
    const auto added = fakeengine::FakeEngine::Instance().Calls("CutEngine_AddSubTitleItem");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front().Int(0), 99002);
    ASSERT_NE(c.dataInfo(), nullptr);
    EXPECT_EQ(c.dataInfo()->type, 5);
    const auto placed = c.dataInfo()->textInfo();
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, caption);
    EXPECT_GT(placed->instanceID, 0);
    EXPECT_EQ(caption->instanceID, 0);
    EXPECT_EQ(c.currentTimeItemView(), row->getSubView().front());
    EXPECT_TRUE(w.cutButton1->isHidden());
    EXPECT_TRUE(w.settingCropButton->isHidden());
    EXPECT_FALSE(w.settingsButton->isHidden());
    EXPECT_TRUE(additions().empty());
}

// A caption dropped from the caption tab leaves that tab the only selected
// one: the settings tab is offered (shown, in its normal face) and takes the
// selection only when the caption is chosen on its row.
TEST_F(ShellTimelineTest, ACaptionDroppedFromTheCaptionTabLeavesOneTabSelected)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    w.window->show();
    w.textsButton->click();
    ASSERT_TRUE(MainFormAction::isSelected(w.textsButton));
    std::shared_ptr<TextInfo> caption;
    VRXtimeAxisView *row = dropCaption(c, caption);
    ASSERT_NE(row, nullptr);
    QCoreApplication::processEvents();

    EXPECT_EQ(w.textsButton->visualState(), VRXButtonBase::State::Selected);
    EXPECT_FALSE(w.settingsButton->isHidden());
    EXPECT_EQ(w.settingsButton->visualState(), VRXButtonBase::State::Normal);
    EXPECT_FALSE(w.templateScrollView->isHidden());

    ASSERT_EQ(row->getSubView().size(), 1u);
    VRXtimeImageView *placed = row->getSubView().front();
    c.selectItemView_andDataInfo(placed, placed->getViewDataInfo());
    QCoreApplication::processEvents();
    EXPECT_EQ(w.textsButton->visualState(), VRXButtonBase::State::Normal);
    EXPECT_EQ(w.settingsButton->visualState(), VRXButtonBase::State::Selected);
    EXPECT_FALSE(w.textBox->isHidden());
    EXPECT_TRUE(w.templateScrollView->isHidden());
}

TEST_F(ShellTimelineTest, AClipTheEngineRefusesIsTakenOffTheRowWithAnAlert)
{
    MainController &c = startWithTimeline();
    VRXtimeAxisView *row = c.timeParentView()->getVideoTimeView();
    ASSERT_NE(row, nullptr);
    placeClip(c, "broken.mp4", 4, 40, false);
    EXPECT_TRUE(additions().empty());
    EXPECT_TRUE(row->getSubView().empty());
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, "error");
    EXPECT_EQ(alerts_[0].informativeText, "Please try again!");
    EXPECT_EQ(alerts_[0].buttons, QStringList{"OK"});
    EXPECT_EQ(c.currentTimeItemView(), nullptr);
    EXPECT_EQ(c.videoInfo(), nullptr);
}

// Position reports move the playhead while the timeline's item plays, not
// while a list entry does; choosing a list deselects the timeline.
TEST_F(ShellTimelineTest, ThePlayheadFollowsPositionReportsOfTheTimeline)
{
    MainController &c = startWithTimeline();
    VRXtimeParentView *timeline = c.timeParentView();
    ASSERT_TRUE(placeClip(c, "long.mp4", 20, 10));
    ASSERT_EQ(c.selecteListView(), 0);
    // The playhead stands on whole points: a time is shown within one.
    const float kOnePoint = float(timeline->zoom().timeRat);
    c.playVideoCurrentTime(6.5);
    EXPECT_NEAR(timeline->playheadTime(), 6.5f, kOnePoint);
    EXPECT_FLOAT_EQ(c.playheadTime(), 6.5f);
    c.playVideoCurrentTime(2.0);
    EXPECT_NEAR(timeline->playheadTime(), 2.0f, kOnePoint);

    // The video tab chosen: no current item, nothing selected on the
    // timeline, the playhead at the start; the list's reports leave it there.
    c.videosButtonClick();
    ASSERT_EQ(c.selecteListView(), 1);
    EXPECT_EQ(c.currentTimeItemView(), nullptr);
    EXPECT_EQ(timeline->getCurrentView(), nullptr);
    EXPECT_NEAR(timeline->playheadTime(), 0.0f, kOnePoint);
    c.playVideoCurrentTime(3.0);
    EXPECT_NEAR(timeline->playheadTime(), 0.0f, kOnePoint);
}

// The zoom slider changes the timeline's step.
TEST_F(ShellTimelineTest, TheZoomButtonsGiveTheTimelineTheSlidersStep)
{
    MainController &c = startWithTimeline();
    c.zoomInButtonClick();
    EXPECT_EQ(c.timeParentView()->zoom().step(), 69);
    c.zoomOutButtonClick();
    c.zoomOutButtonClick();
    EXPECT_EQ(c.timeParentView()->zoom().step(), 71);
}

// A click on a placed item opens its panels again after a list was chosen.
TEST_F(ShellTimelineTest, SelectingAnItemMakesItCurrentAndOpensItsClip)
{
    MainController &c = startWithTimeline();
    VRXtimeParentView *timeline = c.timeParentView();
    ASSERT_TRUE(placeClip(c, "pick.mp4", 5, 10));
    VRXtimeImageView *item = timeline->getVideoTimeView()->getSubView().front();
    const auto placed = c.videoInfo();
    c.didSelectTableView(c.mediaList(1));
    ASSERT_EQ(c.currentTimeItemView(), nullptr);
    c.initVideoInfo(nullptr);

    timeline->selectItemView(item, true);
    EXPECT_EQ(c.currentTimeItemView(), item);
    EXPECT_EQ(c.videoInfo(), placed);
    EXPECT_EQ(c.dataInfo()->videoInfo(), placed);
    EXPECT_FALSE(c.outlets().settingCropButton->isHidden());
    // Without the report nothing changes in the controller.
    c.didSelectTableView(c.mediaList(1));
    timeline->selectItemView(item, false);
    EXPECT_EQ(c.currentTimeItemView(), nullptr);
}

// A picture of the window with two clips on the main row.
TEST_F(ShellTimelineTest, WindowPictureWithTwoItems)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    w.window->show();
    // The closest zoom, so that the items show their pictures and handles.
    w.timerSlider->setDoubleValue(w.timerSlider->maxValue());
    c.slideChange();
    VRXtimeAxisView *row = c.timeParentView()->getVideoTimeView();
    for (const auto &[name, x] : {std::pair{"first.mp4", 10}, std::pair{"second.mp4", 400}})
        ASSERT_TRUE(placeClip(c, name, 12, x));
    EXPECT_EQ(row->getSubView().size(), 2u);
    EXPECT_EQ(additions().size(), 2u);
    c.playVideoCurrentTime(3.0);
    const QImage picture = w.window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir(QStringLiteral(CUTDESK_SCREENSHOT_DIR)).filePath("winMain-timeline.png")));
}

}  // namespace
