// The playback controller against the stand-in engine, whose player clock the
// test moves: the position slider and the "current|total" label, the
// delegate's absolute times, the start over in the last second, pausing,
// resuming, stopping, seeking from the slider and the end message.
#include "BridgeFixture.h"
#include "PlayVideo.h"
#include "PlayVideoAction.h"
#include "VRXCustomSlider.h"
#include "VRXTextField.h"

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Keeps the times the controller reports, in order. They are absolute timeline seconds, not
// positions within the clip. Turning answers off makes it a delegate that does not want to be
// told.
class RecordingDelegate : public PlayVideoActionDelegate {
public:
    bool answersPlayVideoCurrentTime() const override { return answers; }
    void playVideoCurrentTime(double seconds) override { times.push_back(seconds); }
    bool answers = true;
    std::vector<double> times;
};

class PlayVideoActionTest : public BridgeTest {
protected:
    // Wires the controller as a window would. The slider is 200 pixels wide so that mouse
    // positions translate easily: x = 100 is the middle and x = 150 three quarters.
    PlayVideoActionTest()
    {
        slider_.setGeometry(0, 0, 200, 20);
        action_.setVideoView(&view_);
        action_.setEffectView(&cropView_);
        action_.setPlaySlider(&slider_);
        action_.setLableTime(&label_);
        action_.setDelegate(&delegate_);
    }
    // A timeline clip from 12.0 s for 5 s, its player ending at 17 s.
    Item clipAtTwelve()
    {
        Item item = makeClip(12.0f, 5.0f);
        // The clip is never added through the bridge, so its id is given by hand; it comes back as
        // the first argument of the engine's render call.
        item.clip->itemId = 1;
        // The player's duration is an absolute end time, not a length. The controller takes off
        // the item's start, so 17 s − 12 s gives the slider its range of five seconds.
        engine().renderDuration.store(17000000);
        engine().renderCurrent.store(12000000);
        return item;
    }
    // Sets the player's clock and then runs the handler that the timer would call, so tests step
    // through playback without waiting. It has an effect only while a preview is running; after a
    // stop the handler returns early.
    void tickAt(int64_t micros)
    {
        engine().renderCurrent.store(micros);
        action_.getVideoCurrentTime();
    }

    QWidget view_;
    QWidget cropView_;
    VRXCustomSlider slider_;
    VRXTextField label_;
    RecordingDelegate delegate_;
    // Declared last so that it is destroyed first, while the views, slider, label and delegate it
    // was given still exist.
    PlayVideoAction action_;
};

TEST_F(PlayVideoActionTest, AClipAtTwelveSecondsShowsItsOwnFiveSecondsAndStartsOverInItsLastSecond)
{
    Item item = clipAtTwelve();
    ASSERT_EQ(action_.previewSingleMedia(item.clip), 0);
    EXPECT_TRUE(action_.isPlayVideo());
    EXPECT_EQ(delegate_.times, std::vector<double>{12.0});  // the playhead jumps to the start
    EXPECT_EQ(slider_.minValue(), 0.0);
    EXPECT_EQ(slider_.maxValue(), 5.0);
    EXPECT_EQ(slider_.doubleValue(), 0.0);
    EXPECT_TRUE(slider_.isContinuous());
    EXPECT_EQ(slider_.target(), &action_);
    ASSERT_NE(action_.timer(), nullptr);
    EXPECT_TRUE(action_.timer()->isActive());
    // Half a second, the same step the loop below uses for its ticks.
    EXPECT_EQ(action_.timer()->interval(), 500);

    std::vector<std::string> labels;
    std::vector<double> sliderValues;
    engine().ClearCalls();
    // Ten ticks from 12.0 to 16.5 s. The label drops fractions, so each second shows twice: 13.0
    // and 13.5 s are 1.0 and 1.5 s into the clip, and both read 00:00:01.
    for (int64_t t = 12000000; t <= 16500000; t += 500000) {
        tickAt(t);
        labels.push_back(label_.text().toStdString());
        sliderValues.push_back(slider_.doubleValue());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"00:00:00|00:00:05", "00:00:00|00:00:05", "00:00:01|00:00:05",
                                                "00:00:01|00:00:05", "00:00:02|00:00:05", "00:00:02|00:00:05",
                                                "00:00:03|00:00:05", "00:00:03|00:00:05", "00:00:04|00:00:05",
                                                "00:00:04|00:00:05"}));
    EXPECT_EQ(sliderValues.front(), 0.0);
    // The slider takes the position read at the tick, 16.5 − 12 = 4.5, before the seek back has
    // any effect on it.
    EXPECT_EQ(sliderValues.back(), 4.5);
    // Only the tick at 16.5 s, within the last second, seeks back.
    EXPECT_EQ(texts("CutEngineRenderSeek"), std::vector<std::string>{"CutEngineRenderSeek(12000000)"});
    EXPECT_TRUE(engine().Calls("CutEngineRenderPause").empty());
    // The first 12.0 comes from starting the preview and the second from the first tick.
    EXPECT_EQ(delegate_.times, (std::vector<double>{12.0, 12.0, 12.5, 13.0, 13.5, 14.0, 14.5, 15.0, 15.5, 16.0,
                                                    16.5}));
    // Playing on from the start.
    tickAt(engine().renderCurrent.load());
    EXPECT_EQ(label_.text(), QStringLiteral("00:00:00|00:00:05"));
}

TEST_F(PlayVideoActionTest, PausedInTheLastSecondItJumpsBackAndStaysPaused)
{
    Item item = clipAtTwelve();
    ASSERT_EQ(action_.previewSingleMedia(item.clip), 0);
    action_.pauseVideo();
    EXPECT_TRUE(action_.isPause());
    delegate_.times.clear();
    // The record is cleared after the pause, so that just the calls of the one tick are compared.
    engine().ClearCalls();
    tickAt(16600000);
    // The pause comes after the seek so that the jump does not set the player going again. The
    // order matters: a pause sent first would not cover what the seek does.
    EXPECT_EQ(engine().CallNames(),
              (std::vector<std::string>{"CutEngineRenderGetCurrent", "CutEngineRenderGetDuration",
                                        "CutEngineRenderGetDuration", "CutEngineRenderSeek", "CutEngineRenderPause"}));
    EXPECT_EQ(texts("CutEngineRenderSeek"), std::vector<std::string>{"CutEngineRenderSeek(12000000)"});
    EXPECT_TRUE(action_.isPause());
    EXPECT_TRUE(delegate_.times.empty());  // the paused playhead is not moved by the tick
}

TEST_F(PlayVideoActionTest, PlayWhilePausedResumesWhateverWasAsked)
{
    Item item = clipAtTwelve();
    Item other = makeClip(30.0f, 2.0f);
    other.clip->itemId = 2;
    ASSERT_EQ(action_.previewSingleMedia(item.clip), 0);
    action_.pauseVideo();
    engine().ClearCalls();
    delegate_.times.clear();

    // While paused, a start means resume, whichever item is passed. The other clip is not rendered
    // and the playhead is not moved, so the engine sees a single call.
    EXPECT_EQ(action_.previewSingleMedia(other.clip), 0);
    EXPECT_EQ(engine().CallNames(), std::vector<std::string>{"CutEngineRenderResume"});
    EXPECT_FALSE(action_.isPause());
    EXPECT_TRUE(action_.isPlayVideo());
    EXPECT_TRUE(delegate_.times.empty());
    // The record was replaced all the same.
    EXPECT_EQ(action_.currentDataInfo(), other.record);

    struct Start {
        const char *what;
        std::function<int()> run;
    };
    // The remaining starts follow the same rule. The sound and file paths are unknown to the
    // engine, which does not matter here because the resume happens before any probe.
    const Start starts[] = {
        {"timeline", [&] { return action_.previewTimeAxis(); }},
        {"overlay", [&] { return action_.previewTimeAxis2(item.clip); }},
        {"crop", [&] { return action_.playCropVideo(item.clip); }},
        {"media list", [&] { return action_.playVideo(item.clip); }},
        {"audio", [&] { return action_.playAudio(QStringLiteral("/m/a.mp3")); }},
        {"file", [&] { return action_.playVideoFile(QStringLiteral("/m/a.mp4")); }},
    };
    for (const Start &s : starts) {
        SCOPED_TRACE(s.what);
        // Each start resumes playback, so the controller is paused again for the next one. The
        // calls are cleared afterwards to keep this pause out of the comparison.
        action_.pauseVideo();
        engine().ClearCalls();
        EXPECT_EQ(s.run(), 0);
        EXPECT_EQ(engine().CallNames(), std::vector<std::string>{"CutEngineRenderResume"});
        EXPECT_FALSE(action_.isPause());
    }
}

// A preview asked for an item further on while one runs resumes the
// running one with the item's record: standing before the item's start, the
// tick shows no negative time ("00:00:-4") and takes it to that start.
TEST_F(PlayVideoActionTest, APreviewStandingBeforeItsItemsStartGoesToThatStart)
{
    // The first clip starts at 0 s. Pausing it and asking for the clip at 12 s leaves the player
    // where it was but puts the second clip's record in place, which gives a position before the
    // item's start.
    Item first = makeClip(0.0f, 12.0f);
    first.clip->itemId = 2;
    Item item = clipAtTwelve();
    ASSERT_EQ(action_.previewSingleMedia(first.clip), 0);
    action_.pauseVideo();
    ASSERT_EQ(action_.previewSingleMedia(item.clip), 0);
    ASSERT_EQ(action_.currentDataInfo(), item.record);
    engine().ClearCalls();
    // One second on the clock is 1 − 12 = −11 s relative to the item. Label and slider hold at
    // zero instead, and the tick seeks forward to 12 s.
    tickAt(1000000);
    EXPECT_TRUE(label_.text().startsWith(QStringLiteral("00:00:00|"))) << label_.text().toStdString();
    EXPECT_EQ(slider_.doubleValue(), 0.0);
    EXPECT_EQ(texts("CutEngineRenderSeek"), std::vector<std::string>{"CutEngineRenderSeek(12000000)"});
    // Paused there, it stays paused.
    action_.pauseVideo();
    // Clearing here leaves out the pause just made, so the single pause counted below is the one
    // that follows the seek.
    engine().ClearCalls();
    tickAt(3000000);
    EXPECT_EQ(texts("CutEngineRenderSeek"), std::vector<std::string>{"CutEngineRenderSeek(12000000)"});
    EXPECT_EQ(engine().Calls("CutEngineRenderPause").size(), 1u);
    EXPECT_TRUE(action_.isPause());
}

TEST_F(PlayVideoActionTest, EachStartCallsItsBridgeOperation)
{
    // Playing from a path probes the file first, so the engine has to know both this path and the
    // clip's own path, added further down.
    knowMedia(QStringLiteral("/m/a.mp4"), 320, 240);
    Item item = clipAtTwelve();
    Caption caption = makeCaption(3.0f, 2.0f);
    caption.text->instanceID = 5;
    // One row per start: the engine call it must lead to and whether it moves the timeline's
    // playhead. Previews of the timeline and its items do; playing a crop view, a media list entry
    // or a file does not.
    struct Start {
        const char *what;
        std::function<int()> run;
        std::string engineCall;
        bool tellsDelegate;
    };
    // Caption times reach the engine as an absolute span: a start of 3 s and a length of 2 s
    // become 3000000 and 5000000. The clip and crop rows use the same call and differ in the last
    // argument, which is a second view for the crop.
    const Start starts[] = {
        {"timeline", [&] { return action_.previewTimeAxis(); }, "CutEngineRender(0, ptr, null)", true},
        {"clip", [&] { return action_.previewSingleMedia(item.clip); }, "CutEngineRender_Item2(1, 0, ptr, null)", true},
        {"overlay", [&] { return action_.previewTimeAxis2(item.clip); }, "CutEngineRender2(1, ptr)", true},
        {"caption", [&] { return action_.previewSingleText(caption.text); },
         "CutEngineRender3(3000000, 5000000, ptr, null)", true},
        {"crop", [&] { return action_.playCropVideo(item.clip); }, "CutEngineRender_Item2(1, 0, ptr, ptr)", false},
        {"media list", [&] { return action_.playVideo(item.clip); },
         "CutEngine_Play(\"/media/clip.mp4\", ptr, ptr, 0)", false},
        {"audio", [&] { return action_.playAudio(QStringLiteral("/m/a.mp4")); },
         "CutEngine_Play(\"/m/a.mp4\", ptr, ptr, 0)", false},
        {"file", [&] { return action_.playVideoFile(QStringLiteral("/m/a.mp4")); },
         "CutEngine_Play(\"/m/a.mp4\", ptr, ptr, 0)", false},
    };
    knowMedia(QStringLiteral("/media/clip.mp4"), 320, 240);
    for (const Start &s : starts) {
        SCOPED_TRACE(s.what);
        // Each row must begin from an idle controller. Stopping can itself tell the delegate a
        // time and abort the player, so both records are cleared after it, not before.
        action_.stopPlay();
        engine().ClearCalls();
        delegate_.times.clear();
        EXPECT_EQ(s.run(), 0);
        const std::vector<std::string> calls = engine().CallTexts();
        // The expected call is looked for among the others, since a start may also probe the file
        // or make other engine calls around it.
        EXPECT_NE(std::find(calls.begin(), calls.end(), s.engineCall), calls.end()) << calls.size();
        EXPECT_EQ(delegate_.times.size(), s.tellsDelegate ? 1u : 0u);
        EXPECT_TRUE(action_.isPlayVideo());
        EXPECT_NE(action_.timer(), nullptr);
    }
}

// Missing clips, missing captions and empty paths are all answered with −1 before the engine or
// the delegate hears of them, and the controller stays idle.
TEST_F(PlayVideoActionTest, ANullArgumentIsRefusedWithoutACall)
{
    const PlayVideoAction::VideoInfoPtr noClip;
    const PlayVideoAction::TextInfoPtr noCaption;
    EXPECT_EQ(action_.previewSingleMedia(noClip), -1);
    EXPECT_EQ(action_.previewTimeAxis2(noClip), -1);
    EXPECT_EQ(action_.previewSingleText(noCaption), -1);
    EXPECT_EQ(action_.playCropVideo(noClip), -1);
    EXPECT_EQ(action_.playVideo(noClip), -1);
    EXPECT_EQ(action_.playAudio(QString()), -1);
    EXPECT_EQ(action_.playVideoFile(QString()), -1);
    EXPECT_TRUE(engine().Calls().empty());
    EXPECT_TRUE(delegate_.times.empty());
    EXPECT_FALSE(action_.isPlayVideo());
}

TEST_F(PlayVideoActionTest, AFailedStartLeavesTheControllerIdle)
{
    Item item = clipAtTwelve();
    // The refusal is set on the call that previewSingleMedia ends in, so the start gets past its
    // own checks and fails in the engine.
    engine().SetResult("CutEngineRender_Item2", -1);
    EXPECT_EQ(action_.previewSingleMedia(item.clip), -1);
    EXPECT_FALSE(action_.isPlayVideo());
    // No timer may be left behind, as its ticks would go on reading a player that never started.
    EXPECT_EQ(action_.timer(), nullptr);
    EXPECT_EQ(action_.getVolume(), 0);
    // With nothing playing, seeks and volume changes are dropped before they reach the engine, and
    // the volume reads as 0.
    action_.setCurrentTime(13.0);
    action_.setVolume(50);
    EXPECT_TRUE(engine().Calls("CutEngineRenderSeek").empty());
    EXPECT_TRUE(engine().Calls("CutEngineRenderSetVolume").empty());
}

// The timer is the sign that something is playing. Without one there is no player to abort, yet
// the display is still reset, so old values do not linger.
TEST_F(PlayVideoActionTest, StopWithoutATimerAbortsNothingButClearsTheSliderAndLabel)
{
    slider_.setMaxValue(9);
    slider_.setDoubleValue(3);
    label_.setText(QStringLiteral("00:00:03|00:00:09"));
    action_.stopPlay();
    EXPECT_TRUE(engine().Calls().empty());
    EXPECT_EQ(label_.text(), QStringLiteral("00:00:00|00:00:00"));
    EXPECT_EQ(slider_.maxValue(), 0.0);
    EXPECT_EQ(slider_.doubleValue(), 0.0);
}

TEST_F(PlayVideoActionTest, StopReturnsThePlayheadToTheItemsStartAndAbortsThePlayer)
{
    Item item = clipAtTwelve();
    ASSERT_EQ(action_.previewSingleMedia(item.clip), 0);
    // Moves the playhead away from the start, so that the 12.0 reported below must come from the
    // stop.
    tickAt(14000000);
    delegate_.times.clear();
    engine().ClearCalls();
    action_.stopPlay();
    // The playhead goes back to the item's start on the timeline, not to zero.
    EXPECT_EQ(delegate_.times, std::vector<double>{12.0});
    EXPECT_EQ(engine().CallNames(), std::vector<std::string>{"CutEngineAbort"});
    EXPECT_FALSE(action_.isPlayVideo());
    EXPECT_EQ(action_.timer(), nullptr);
    EXPECT_EQ(action_.currentDataInfo(), nullptr);
    EXPECT_EQ(label_.text(), QStringLiteral("00:00:00|00:00:00"));
    // A tick that was already due does nothing.
    action_.getVideoCurrentTime();
    // The one call is still the abort: the late tick does not even read the clock.
    EXPECT_EQ(engine().CallNames().size(), 1u);
}

TEST_F(PlayVideoActionTest, TheWholeTimelineTellsThePreviousRecordsStartThenCountsFromZero)
{
    Item item = clipAtTwelve();
    // Puts a record in place as an earlier preview would have left it. The timeline start reports
    // that record's beginning once and then drops it.
    action_.setCurrentDataInfo(item.record);
    // Set after clipAtTwelve, which stores 17 s of its own.
    engine().renderDuration.store(30000000);
    ASSERT_EQ(action_.previewTimeAxis(), 0);
    EXPECT_EQ(delegate_.times, std::vector<double>{12.0});
    EXPECT_EQ(action_.currentDataInfo(), nullptr);
    EXPECT_EQ(slider_.maxValue(), 30.0);
    tickAt(14000000);
    // With no record the offset is zero, so 14 s on the clock shows as 14. Had the old clip's
    // record stayed, the label would read 00:00:02.
    EXPECT_EQ(label_.text(), QStringLiteral("00:00:14|00:00:30"));
}

TEST_F(PlayVideoActionTest, TheSliderSeeksFromTheItemsStartOncePerChange)
{
    Item item = clipAtTwelve();
    ASSERT_EQ(action_.previewSingleMedia(item.clip), 0);
    slider_.show();
    engine().ClearCalls();

    // A press in the middle, a drag to three quarters, the release.
    QTest::mousePress(&slider_, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(&slider_, QPoint(150, 10));
    QTest::mouseRelease(&slider_, Qt::LeftButton, {}, QPoint(150, 10));
    const std::vector<fakeengine::Call> seeks = engine().Calls("CutEngineRenderSeek");
    // One seek each for the press, the drag and the release. A seek sent twice for the same change
    // would raise the count.
    ASSERT_EQ(seeks.size(), 3u);
    // The middle of a five-second range is 2.5 s, so the target is near 14.5 s; three quarters
    // gives 15.75 s. The tolerance allows for the handle's width and whole pixels.
    EXPECT_NEAR(seeks[0].Int(0) / 1e6, 12.0 + slider_.maxValue() * 0.5, 0.2);
    EXPECT_NEAR(seeks[2].Int(0) / 1e6, 12.0 + slider_.maxValue() * 0.75, 0.2);

    // A key step: one seek.
    engine().ClearCalls();
    // Home takes the slider to its minimum, 0, which is the item's start at 12 s.
    QTest::keyClick(&slider_, Qt::Key_Home);
    EXPECT_EQ(texts("CutEngineRenderSeek"), std::vector<std::string>{"CutEngineRenderSeek(12000000)"});

    // While paused the seek pauses again and moves the playhead.
    action_.pauseVideo();
    engine().ClearCalls();
    delegate_.times.clear();
    // Setting the value from code does not seek by itself; the explicit call below does. That is
    // why a single seek is expected.
    slider_.setDoubleValue(2.0);
    action_.playSlideChange(&slider_);
    EXPECT_EQ(engine().CallNames(), (std::vector<std::string>{"CutEngineRenderGetDuration", "CutEngineRenderSeek",
                                                              "CutEngineRenderPause"}));
    // The slider's 2 s are added to the item's start: 12 + 2 = 14. A paused player moves the
    // playhead here, whereas a paused tick leaves it alone.
    EXPECT_EQ(delegate_.times, std::vector<double>{14.0});
}

// The same message is handled in two ways. During a preview it changes nothing, so a late message
// from an earlier run cannot tear down the current one; when idle it clears the record that was
// left.
TEST_F(PlayVideoActionTest, TheEndMessageOnlyTidiesAnIdleController)
{
    Item item = clipAtTwelve();
    ASSERT_EQ(action_.previewSingleMedia(item.clip), 0);
    engine().Fire(1002, 0);
    deliver();
    EXPECT_TRUE(action_.isPlayVideo());
    EXPECT_NE(action_.timer(), nullptr);
    EXPECT_EQ(action_.currentDataInfo(), item.record);

    action_.stopPlay();
    action_.setCurrentDataInfo(item.record);
    // Sent from another thread this time, so deliver() is needed to let the message reach the
    // controller before the checks.
    engine().FireFromThread(1002, 0);
    deliver();
    EXPECT_EQ(action_.currentDataInfo(), nullptr);
    EXPECT_FALSE(action_.isPause());
}

// The start, the tick and the stop would each report a time, so one run covers all three places.
TEST_F(PlayVideoActionTest, AQuietDelegateIsNeverTold)
{
    delegate_.answers = false;
    Item item = clipAtTwelve();
    ASSERT_EQ(action_.previewSingleMedia(item.clip), 0);
    tickAt(13000000);
    action_.stopPlay();
    EXPECT_TRUE(delegate_.times.empty());
}

TEST_F(PlayVideoActionTest, VolumeAndSeeksPassWhileAPreviewRuns)
{
    Item item = clipAtTwelve();
    ASSERT_EQ(action_.previewSingleMedia(item.clip), 0);
    action_.setVolume(30);
    EXPECT_EQ(action_.getVolume(), 30);
    // The time is an absolute position on the timeline, so it goes to the engine as it is, in
    // microseconds, without adding the clip's start.
    action_.setCurrentTime(13.25);
    EXPECT_EQ(texts("CutEngineRenderSeek"), std::vector<std::string>{"CutEngineRenderSeek(13250000)"});
}

TEST_F(PlayVideoActionTest, DestroyingTheControllerEmptiesTheEngine)
{
    // A controller of its own is used, so that the calls of its destruction can be seen while the
    // fixture's one is left untouched. The calls are cleared first to leave out whatever
    // construction made.
    auto action = std::make_unique<PlayVideoAction>();
    engine().ClearCalls();
    action.reset();
    // The player is aborted before the engine is torn down, so nothing is still rendering when its
    // contents go.
    EXPECT_EQ(engine().CallNames(), (std::vector<std::string>{"CutEngineAbort", "CutEngineDestory"}));
}

}  // namespace
