// The list tabs, the transport (play, pause, stop) over the playback
// controller with what each tab plays, position reports, and the timeline's
// zoom. Over the fake engine.
#include "ShellFixture.h"

#include "FakeEngine.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TestSupport.h"
#include "VRXButton.h"
#include "VRXCustomSlider.h"
#include "VRXScrollView.h"
#include "VRXViewList.h"
#include "VRXWindow.h"
#include "VideoInfo.h"

#include <QFile>

#include <functional>
#include <tuple>

namespace {

class ShellPlaybackTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        fakeengine::FakeEngine::Instance().Reset();
    }
    // A list entry the fake engine plays, shown in the list of `kind` and selected.
    std::shared_ptr<VideoInfo> entry(MainController &c, int kind, const QString &name)
    {
        const QString path = temp(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("data");
        DECODER_INFO info{};
        info.m_Duration = 3000000;
        info.m_bVideoStream = kind == 1 ? 1 : 0;
        info.m_Width = kind == 1 ? 320 : 0;
        info.m_Height = kind == 1 ? 240 : 0;
        info.m_AudioSteamCnt = 1;
        fakeengine::FakeEngine::Instance().SetMediaInfo(path.toStdString(), info);
        auto clip = std::make_shared<VideoInfo>();
        clip->videoPath = path;
        clip->videoName = name;
        clip->videoTime = 3;
        (kind == 1 ? c.videosData() : c.audioData()).push_back(clip);
        emit c.mediaAdded(kind);
        TableView *list = c.mediaList(kind);
        list->setSeleteView(list->subViewArray().first());
        return clip;
    }
};

TEST_F(ShellPlaybackTest, EachListTabPutsItsListInFrontAndChoosesWhatPlays)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    const struct {
        const char *tab;
        void (MainController::*click)();
        int index;
        bool mediaArea;
        QWidget *(*document)(MainController &);
    } cases[] = {
        {"images", &MainController::imagesButtonClick, 3, true, [](MainController &m) -> QWidget * { return m.mediaList(3); }},
        {"audio", &MainController::audioButtonClick, 2, true, [](MainController &m) -> QWidget * { return m.mediaList(2); }},
        {"captions", &MainController::textsButtonClick, 5, false, [](MainController &m) -> QWidget * { return m.textTableView(); }},
        {"videos", &MainController::videosButtonClick, 1, true, [](MainController &m) -> QWidget * { return m.mediaList(1); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.tab);
        (c.*k.click)();
        EXPECT_EQ(c.selectedButtonIndex(), k.index);
        EXPECT_EQ(c.selecteListView(), k.index);
        EXPECT_EQ(w.scrollView->isHidden(), !k.mediaArea);
        EXPECT_EQ(w.templateScrollView->isHidden(), k.mediaArea);
        QWidget *area = k.mediaArea ? static_cast<QWidget *>(w.scrollView) : w.templateScrollView;
        EXPECT_EQ(static_cast<VRXScrollView *>(area)->documentView(), k.document(c));
        // Nothing is selected in the list: nothing to play, nothing current.
        EXPECT_FALSE(w.playButton->isEnabled());
        EXPECT_EQ(c.currentTimeItemView(), nullptr);
    }
    // Every list survives the turns it took in front.
    for (int kind : {1, 2, 3})
        EXPECT_NE(c.mediaList(kind), nullptr);
}

TEST_F(ShellPlaybackTest, PlayPauseAndStopMoveTheTransportThroughItsStates)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    const auto state = [&] {
        return std::tuple(c.isPlayVideo(), w.playButton->isHidden(), w.pauseButton->isHidden(),
                          w.stopButton->isEnabled());
    };
    const auto stopped = std::tuple(false, false, true, false);
    const auto playing = std::tuple(true, true, false, true);
    const auto paused = std::tuple(true, false, true, true);
    EXPECT_EQ(state(), stopped);

    c.audioButtonClick();
    entry(c, 2, "tone.wav");
    c.didSelectTableView(c.mediaList(2));
    EXPECT_TRUE(w.playButton->isEnabled());
    c.playButtonClick();
    EXPECT_EQ(state(), playing);
    EXPECT_TRUE(c.isPlayTableViewItemMedia());
    // A sound from the list moves no playhead.
    c.playVideoCurrentTime(2.0);
    EXPECT_EQ(c.playheadTime(), 0.0f);
    c.pauseButtonClick();
    EXPECT_EQ(state(), paused);
    c.playButtonClick();
    EXPECT_EQ(state(), playing);
    c.pauseButtonClick();
    c.stopButtonClick();
    EXPECT_EQ(state(), stopped);
    EXPECT_FALSE(c.isPlayTableViewItemMedia());

    // While the player is held, play does nothing.
    c.setPlayerDisable(true);
    c.playButtonClick();
    EXPECT_EQ(state(), stopped);
    c.setPlayerDisable(false);

    // The video list plays its selected entry; stop returns to stopped.
    c.videosButtonClick();
    entry(c, 1, "clip.mp4");
    c.playButtonClick();
    EXPECT_EQ(state(), playing);
    c.stopButtonClick();
    EXPECT_EQ(state(), stopped);

    // With the picture list in front nothing plays.
    c.imagesButtonClick();
    c.playButtonClick();
    EXPECT_EQ(state(), stopped);
}

// Every preview starts over at its end; while the main window is minimised
// or hidden it waits, and it plays on when the window is back. A preview the
// person paused, or stopped meanwhile, stays as it is.
TEST_F(ShellPlaybackTest, APreviewWaitsWhileTheWindowIsMinimisedOrHidden)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    fakeengine::FakeEngine &engine = fakeengine::FakeEngine::Instance();
    const auto state = [&] { return std::tuple(c.isPlayVideo(), w.playButton->isHidden(), w.pauseButton->isHidden()); };
    const auto playing = std::tuple(true, true, false);
    const auto paused = std::tuple(true, false, true);
    const auto stopped = std::tuple(false, false, true);
    w.window->show();
    c.videosButtonClick();
    entry(c, 1, "clip.mp4");
    c.playButtonClick();
    ASSERT_EQ(state(), playing);
    const struct {
        const char *how;
        std::function<void()> away, back;
    } cases[] = {
        {"minimised", [&] { w.window->showMinimized(); }, [&] { w.window->showNormal(); }},
        {"hidden", [&] { w.window->hide(); }, [&] { w.window->show(); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.how);
        engine.ClearCalls();
        k.away();
        EXPECT_EQ(state(), paused);
        EXPECT_EQ(engine.Calls("CutEngineRenderPause").size(), 1u);
        k.back();
        EXPECT_EQ(state(), playing);
        EXPECT_EQ(engine.Calls("CutEngineRenderResume").size(), 1u);

        // Paused by the person: away and back leave it paused.
        c.pauseButtonClick();
        engine.ClearCalls();
        k.away();
        k.back();
        EXPECT_EQ(state(), paused);
        EXPECT_TRUE(engine.Calls("CutEngineRenderResume").empty());
        c.playButtonClick();

        // Stopped while away: it stays stopped.
        k.away();
        c.stopButtonClick();
        k.back();
        EXPECT_EQ(state(), stopped);
        c.playButtonClick();
        ASSERT_EQ(state(), playing);
    }
}

TEST_F(ShellPlaybackTest, PositionReportsMoveThePlayheadOnlyForTheTimelinesCodes)
{
    MainController &c = start();
    // After the set-up the video list's code is 1: the playhead stays.
    c.playVideoCurrentTime(4.0);
    EXPECT_EQ(c.playheadTime(), 0.0f);
    c.textsButtonClick();  // code 5: the current caption
    c.playVideoCurrentTime(4.5);
    EXPECT_EQ(c.playheadTime(), 4.5f);
}

TEST_F(ShellPlaybackTest, TheZoomStepFollowsTheSliderAfterTheSetUpsEighty)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return c.isTimeAxisReady();
    }));
    EXPECT_EQ(w.timerSlider->minValue(), 23.0);
    EXPECT_EQ(w.timerSlider->maxValue(), 127.0);
    EXPECT_EQ(w.timerSlider->doubleValue(), 80.0);
    EXPECT_EQ(c.timeAxisStep(), 80);
    EXPECT_TRUE(c.isProjectSaved());
    c.zoomInButtonClick();
    EXPECT_EQ(w.timerSlider->doubleValue(), 81.0);
    EXPECT_EQ(c.timeAxisStep(), 69);
    EXPECT_FALSE(c.isProjectSaved());
    c.zoomOutButtonClick();
    c.zoomOutButtonClick();
    EXPECT_EQ(w.timerSlider->doubleValue(), 79.0);
    EXPECT_EQ(c.timeAxisStep(), 71);
}

}  // namespace
