// The transport's position slider: handed to the playback controller at
// set-up, moved by position reports (not while its knob is held), and a
// press, drag and release on it seek the engine's player. Over the fake engine.
#include "ShellFixture.h"
#include "ShellFakeClips.h"

#include "FakeEngine.h"
#include "PlayVideoAction.h"
#include "TableItemView.h"
#include "TableView.h"
#include "VRXButton.h"
#include "VRXCustomSlider.h"
#include "VRXTextField.h"
#include "VideoInfo.h"

#include <QAccessible>
#include <QTest>

namespace {

// Drives the transport slider through the main controller with no real playback: a test sets the
// fake engine's clock, asks the playback controller for one position report, sends mouse events to
// the slider and reads back the seeks the engine recorded. The slider works in seconds and the
// engine in microseconds, so the helpers convert in both directions. Tests of a playing clip begin
// with playingTenSecondClip(), then clear the recorded calls so that they count only what their
// own mouse events cause.
class ShellPlaySliderTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The engine is one instance shared by the whole process, so each test starts it afresh
        // once the base set-up has run.
        engine().Reset();
    }
    static fakeengine::FakeEngine &engine() { return fakeengine::FakeEngine::Instance(); }

    // A 10 s clip selected in the video list and playing from 0.
    MainController &playingTenSecondClip()
    {
        MainController &c = start();
        const QString path = temp("clip.mp4");
        writeFakeClip(path, 10.0);
        auto clip = std::make_shared<VideoInfo>();
        clip->videoPath = path;
        clip->videoName = QStringLiteral("clip.mp4");
        clip->videoTime = 10;
        c.videosData().push_back(clip);
        // The clip goes into the data before the signal and the list is read after it, because
        // first() below needs at least one row.
        emit c.mediaAdded(1);
        TableView *list = c.mediaList(1);
        list->setSeleteView(list->subViewArray().first());
        // Length and clock are in microseconds (10000000 is 10 s) and are set before play.
        engine().renderDuration.store(10000000);
        engine().renderCurrent.store(0);
        c.playButtonClick();
        // ASSERT_TRUE needs a void function, so here a failed start is recorded and the test runs
        // on.
        EXPECT_TRUE(c.isPlayVideo());
        return c;
    }
    // The player's clock at `seconds`, then one tick of the position timer.
    static void tickAt(MainController &c, double seconds)
    {
        engine().renderCurrent.store(int64_t(seconds * 1000000));
        // Asking for the report directly spares the test from waiting on a timer.
        c.videoAction()->getVideoCurrentTime();
    }
    static QPoint at(const VRXCustomSlider *slider, double fraction)
    {
        // Truncated to a whole pixel, so tests that press here compare with a tolerance: on a
        // slider 401 wide, 0.25 gives x = 100.
        return QPoint(int(slider->width() * fraction), slider->height() / 2);
    }
    static std::vector<double> seeks()
    {
        std::vector<double> seconds;
        for (const fakeengine::Call &call : engine().Calls("CutEngineRenderSeek"))
            seconds.push_back(call.Int(0) / 1e6);
        return seconds;
    }
};

TEST_F(ShellPlaySliderTest, ThePositionSliderIsTheControllersAndNamedForAssistiveTechnology)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    ASSERT_NE(c.videoAction(), nullptr);
    EXPECT_EQ(c.videoAction()->playSlider(), w.playProgress);
    EXPECT_EQ(w.playProgress->objectName(), QStringLiteral("windMain_playProgress"));
    EXPECT_EQ(w.playProgress->accessibleDescription(), QStringLiteral("windMain_playProgress"));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w.playProgress);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("windMain_playProgress"));
    EXPECT_EQ(w.playProgress->doubleValue(), 0.0);
}

TEST_F(ShellPlaySliderTest, TheSliderFollowsPositionReportsAndStopClearsIt)
{
    MainController &c = playingTenSecondClip();
    const MainWindow &w = c.outlets();
    EXPECT_EQ(w.playProgress->minValue(), 0.0);
    EXPECT_EQ(w.playProgress->maxValue(), 10.0);
    const struct {
        double clock;
        double value;
        // The label drops fractions: at 2.5 s it reads 00:00:02 while the slider keeps 2.5.
        const char *label;
    } cases[] = {{0.0, 0.0, "00:00:00|00:00:10"}, {2.5, 2.5, "00:00:02|00:00:10"}, {7.0, 7.0, "00:00:07|00:00:10"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.clock);
        tickAt(c, k.clock);
        EXPECT_EQ(w.playProgress->doubleValue(), k.value);
        EXPECT_EQ(w.timeLabel->text(), QString::fromLatin1(k.label));
    }
    c.stopButtonClick();
    EXPECT_EQ(w.playProgress->doubleValue(), 0.0);
    // Stopping takes away the range as well as the position.
    EXPECT_EQ(w.playProgress->maxValue(), 0.0);
}

TEST_F(ShellPlaySliderTest, PressDragAndReleaseSeekTheEngineAndPlayingGoesOn)
{
    MainController &c = playingTenSecondClip();
    const MainWindow &w = c.outlets();
    VRXCustomSlider *slider = w.playProgress;
    // Above 100 pixels, one pixel of the width is less than 0.1 s of the 10 s clip, which the
    // tolerances below rely on.
    ASSERT_GT(slider->width(), 100);
    tickAt(c, 1.0);
    engine().ClearCalls();

    QTest::mousePress(slider, Qt::LeftButton, {}, at(slider, 0.25));
    QTest::mouseMove(slider, at(slider, 0.5));
    QTest::mouseMove(slider, at(slider, 0.75));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at(slider, 0.75));
    // One seek each for the press, the drag steps and the release: the
    // picture follows the pointer and the release is where playing goes on.
    const std::vector<double> s = seeks();
    // Fatal on a mismatch, since the lines below index up to s[3].
    ASSERT_EQ(s.size(), 4u);
    EXPECT_NEAR(s[0], 2.5, 0.1);
    EXPECT_NEAR(s[1], 5.0, 0.1);
    EXPECT_NEAR(s[2], 7.5, 0.1);
    // The release seeks again although the pointer has not moved since the last drag step.
    EXPECT_NEAR(s[3], 7.5, 0.1);
    EXPECT_TRUE(engine().Calls("CutEngineRenderPause").empty());
    EXPECT_TRUE(c.isPlayVideo());
    EXPECT_FALSE(w.pauseButton->isHidden());
    // The next report shows the released position.
    c.videoAction()->getVideoCurrentTime();
    // The test last set the clock to 1.0, so a report still using that time would pull the knob
    // back.
    EXPECT_NEAR(slider->doubleValue(), 7.5, 0.1);
}

TEST_F(ShellPlaySliderTest, AHeldKnobStaysUnderThePointerWhileTheReportsGoOn)
{
    MainController &c = playingTenSecondClip();
    const MainWindow &w = c.outlets();
    VRXCustomSlider *slider = w.playProgress;
    QTest::mousePress(slider, Qt::LeftButton, {}, at(slider, 0.25));
    tickAt(c, 6.0);
    EXPECT_NEAR(slider->doubleValue(), 2.5, 0.1);
    EXPECT_EQ(w.timeLabel->text(), QStringLiteral("00:00:06|00:00:10"));
    // Drops the seek made by the press, leaving the release's to be counted alone.
    engine().ClearCalls();
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at(slider, 0.25));
    ASSERT_EQ(seeks().size(), 1u);
    EXPECT_NEAR(seeks().front(), 2.5, 0.1);
    // Released, the knob follows the player again.
    tickAt(c, 3.0);
    // Compared exactly, because this value comes from the clock and not from a pixel.
    EXPECT_EQ(slider->doubleValue(), 3.0);
}

TEST_F(ShellPlaySliderTest, ASeekWhilePausedShowsThatPictureAndStaysPaused)
{
    MainController &c = playingTenSecondClip();
    const MainWindow &w = c.outlets();
    VRXCustomSlider *slider = w.playProgress;
    c.pauseButtonClick();
    // Cleared after the pause button, whose own engine pause would upset the count compared with
    // the seeks below.
    engine().ClearCalls();
    QTest::mousePress(slider, Qt::LeftButton, {}, at(slider, 0.4));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at(slider, 0.4));
    const std::vector<double> s = seeks();
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(s.back(), 4.0, 0.1);
    // Each seek is followed by a pause: the player holds the new picture.
    EXPECT_EQ(engine().Calls("CutEngineRenderPause").size(), s.size());
    EXPECT_FALSE(w.playButton->isHidden());
    EXPECT_TRUE(w.pauseButton->isHidden());
}

TEST_F(ShellPlaySliderTest, TheSliderDoesNothingWhileStopped)
{
    MainController &c = start();
    VRXCustomSlider *slider = c.outlets().playProgress;
    engine().ClearCalls();
    QTest::mousePress(slider, Qt::LeftButton, {}, at(slider, 0.5));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at(slider, 0.5));
    // With nothing played, neither the press nor the release may reach the engine as a seek.
    EXPECT_TRUE(seeks().empty());
}

}  // namespace
