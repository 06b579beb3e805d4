// The engine bridge's previews and messages against the stand-in engine: the
// process's notification names, the callback after each start, what each
// message posts and when it posts nothing, the read-backs into the previewed
// clip, the whole-timeline request that arrives while the engine starts, and
// what destroying a bridge does to the engine.
#include "BridgeFixture.h"
#include "PlayVideo.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using Names = EngineNotificationNames;

// The names are built once per process: each of these cases runs in a
// process of its own, and again alone in a fresh one when other cases ran
// before it.
TEST(EngineNotificationNamesTest, NamesJoinExecutableBaseAndLaunchTime)
{
    // The names are static and the first build wins, so this case can check the fixed arguments
    // only where nothing has built them yet. Otherwise it hands its verdict to a rerun in a new
    // process.
    if (!testsupport::FirstCaseOfTheProcess()) {
        EXPECT_TRUE(testsupport::PassesInAFreshProcess());
        return;
    }
    // The parts are joined with no separator, and the time is printed with six decimals, so
    // 700000000.25 ends in .250000.
    EXPECT_EQ(Names::format(QStringLiteral("CutDesk"), "MSG_PLAYEND", 700000000.25),
              QStringLiteral("CutDeskMSG_PLAYEND700000000.250000"));
    // This must come before the first accessor, because an accessor called on unbuilt names builds
    // them from the real executable and clock.
    Names::build(QStringLiteral("CutDesk"), 700000000.25);
    EXPECT_EQ(Names::MSG_CONVERTEND(), QStringLiteral("CutDeskMSG_CONVERTEND700000000.250000"));
    EXPECT_EQ(Names::MSG_PLAYEND(), QStringLiteral("CutDeskMSG_PLAYEND700000000.250000"));
    EXPECT_EQ(Names::MSG_READCROPINFO(), QStringLiteral("CutDeskMSG_READCROPINFO700000000.250000"));
    EXPECT_EQ(Names::MSG_READINVIEWINFO(), QStringLiteral("CutDeskMSG_READINVIEWINFO700000000.250000"));
    // Built once: a later build changes nothing.
    Names::build(QStringLiteral("Other"), 1.0);
    Names::build();
    EXPECT_EQ(Names::MSG_PLAYEND(), QStringLiteral("CutDeskMSG_PLAYEND700000000.250000"));
}

// No explicit build happens here: the first accessor call has to build the names itself. Two clock
// readings bracket that call, and the time printed in the name must fall between them.
TEST(EngineNotificationNamesTest, FirstUseBuildsThemFromThisExecutableAndOneReadingOfNow)
{
    if (!testsupport::FirstCaseOfTheProcess()) {
        EXPECT_TRUE(testsupport::PassesInAFreshProcess());
        return;
    }
    const double before = Names::absoluteTimeNow();
    const QString playEnd = Names::MSG_PLAYEND();
    const double after = Names::absoluteTimeNow();
    // 1 January 2001 was 978307200 s after the Unix epoch.
    EXPECT_NEAR(before + 978307200.0, QDateTime::currentSecsSinceEpoch(), 5.0);
    ASSERT_TRUE(playEnd.startsWith(QStringLiteral("bridge_testMSG_PLAYEND"))) << playEnd.toStdString();
    // What follows the 22-character prefix is the launch time as text, kept as a string so that
    // the other names can be compared with it digit for digit.
    const QString time = playEnd.mid(int(strlen("bridge_testMSG_PLAYEND")));
    EXPECT_EQ(time.section(QLatin1Char('.'), 1).size(), 6);
    // Printing six decimals rounds the time by up to half a microsecond, so the parsed value may
    // fall just outside the bracket. The 1e-6 allows for that.
    EXPECT_GE(time.toDouble(), before - 1e-6);
    EXPECT_LE(time.toDouble(), after + 1e-6);
    // The same time text in the other three names shows that the clock was read once for the set,
    // not once per name.
    EXPECT_EQ(Names::MSG_CONVERTEND(), QStringLiteral("bridge_testMSG_CONVERTEND") + time);
    EXPECT_EQ(Names::MSG_READCROPINFO(), QStringLiteral("bridge_testMSG_READCROPINFO") + time);
    EXPECT_EQ(Names::MSG_READINVIEWINFO(), QStringLiteral("bridge_testMSG_READINVIEWINFO") + time);
}

class PlayVideoMessages : public BridgeTest {
protected:
    PlayVideoMessages()
    {
        for (const QString &name : {Names::MSG_PLAYEND(), Names::MSG_READCROPINFO(), Names::MSG_READINVIEWINFO(),
                                    Names::MSG_CONVERTEND()}) {
            notifications::NotificationCenter::defaultCenter().addObserver(
                &observer_, name, [this](const notifications::Notification &n) {
                    posted_.push_back(n.name());
                    // This is the thread the observer runs on, not the one the engine called from,
                    // so a message fired from another thread must still give true here.
                    onMainThread_.push_back(QThread::currentThread() == qApp->thread());
                });
        }
    }
    // Runs the pending deliveries first, so messages queued from another thread are counted too.
    // The record grows through the whole test unless it is cleared.
    std::vector<QString> posted()
    {
        deliver();
        return posted_;
    }

    QObject observer_;
    std::vector<QString> posted_;
    // Runs parallel to posted_, one entry for each name, so the two are cleared together.
    std::vector<bool> onMainThread_;
    QWidget view_;
    QWidget cropView_;
};

TEST_F(PlayVideoMessages, EachMessagePostsItsNotificationOnTheMainThread)
{
    PlayVideo bridge;
    ASSERT_EQ(bridge.previewTimeAxis(&view_, 0.0), 0);
    // Firing needs a registered callback, and it is the start above that registers it.
    ASSERT_NE(engine().Callback(), nullptr);
    // Codes 1002, 1003 and 1004 map to the play-end, crop and overlay notifications. 1001 and the
    // unknown 7 must post nothing, so five messages leave three names.
    engine().Fire(1002, 0);
    engine().Fire(1003, 5);
    engine().Fire(1004, 5);
    engine().Fire(1001, 0);  // the export's: not the preview callback's
    engine().Fire(7, 0);
    EXPECT_EQ(posted(), (std::vector<QString>{Names::MSG_PLAYEND(), Names::MSG_READCROPINFO(),
                                              Names::MSG_READINVIEWINFO()}));

    // From the audio thread: queued to the main thread.
    posted_.clear();
    onMainThread_.clear();
    engine().FireFromThread(1002, 0);
    EXPECT_EQ(posted(), std::vector<QString>{Names::MSG_PLAYEND()});
    EXPECT_EQ(onMainThread_, std::vector<bool>{true});
}

// The hold-back flag is static, so it is shared by all bridges: setting it through one, or
// destroying one, silences the others too.
TEST_F(PlayVideoMessages, NothingIsPostedWhileHeldBackNorAfterABridgeIsGoneUntilAnotherExists)
{
    auto bridge = std::make_unique<PlayVideo>();
    ASSERT_EQ(bridge->previewTimeAxis(&view_, 0.0), 0);
    bridge->setkClosePlayVideo(1);
    EXPECT_EQ(PlayVideo::kClosePlayVideo(), 1);
    engine().Fire(1002, 0);
    engine().FireFromThread(1002, 0);
    // The queue is drained here while the flag is still set. Messages held back are dropped, not
    // kept: after the flag is cleared, one new message brings the count to 1, not 3.
    EXPECT_TRUE(posted().empty());
    bridge->setkClosePlayVideo(0);
    engine().Fire(1002, 0);
    EXPECT_EQ(posted().size(), 1u);

    // A second bridge going away holds every bridge's messages back.
    auto second = std::make_unique<PlayVideo>();
    // The destructor sets the shared flag although the first bridge is still alive, so the count
    // stays at 1 for the messages that follow.
    second.reset();
    EXPECT_EQ(PlayVideo::kClosePlayVideo(), 1);
    engine().Fire(1002, 0);
    engine().Fire(1003, 0);
    EXPECT_EQ(posted().size(), 1u);
    bridge.reset();
    engine().Fire(1002, 0);
    EXPECT_EQ(posted().size(), 1u);

    // Constructing a bridge clears the flag. No start follows, yet the next message is posted, so
    // the callback registered by the first bridge's start outlives that bridge.
    PlayVideo third;
    EXPECT_EQ(PlayVideo::kClosePlayVideo(), 0);
    engine().Fire(1002, 0);
    EXPECT_EQ(posted().size(), 2u);
}

TEST_F(PlayVideoMessages, AMessageArrivingWhileOneIsPostedIsDropped)
{
    PlayVideo bridge;
    ASSERT_EQ(bridge.previewTimeAxis(&view_, 0.0), 0);
    int nested = 0;
    notifications::NotificationCenter::defaultCenter().addObserver(
        &observer_, Names::MSG_PLAYEND(), [&](const notifications::Notification &) {
            ++nested;
            // Fires from inside the delivery of the play-end notification, while the outer message
            // is still being posted.
            engine().Fire(1003, 0);
        });
    engine().Fire(1002, 0);
    EXPECT_EQ(posted(), std::vector<QString>{Names::MSG_PLAYEND()});
    // Proves that the inner message was really fired, so the missing crop notification above is a
    // drop and not a test that never got there.
    EXPECT_EQ(nested, 1);
    // The next one passes again.
    engine().Fire(1003, 0);
    EXPECT_EQ(posted().back(), Names::MSG_READCROPINFO());
}

TEST_F(PlayVideoMessages, TheCropIsReadBackOnlyIntoTheClipBeingPreviewed)
{
    PlayVideo bridge;
    Item item = makeClip(2.0f, 3.0f);
    // The engine's messages carry this id as their second argument, and the crop rectangle set
    // below is stored under it.
    item.clip->itemId = 4;
    engine().SetCropRect(4, {10, 20, 300, 200});

    ASSERT_EQ(bridge.previewTimeAxis(&view_, 0.0), 0);  // no current clip
    // A whole-timeline preview has no single clip to write into, so the message must not even ask
    // the engine for the rectangle.
    engine().Fire(1003, 4);
    deliver();
    EXPECT_TRUE(engine().Calls("CutEngine_GetCropRect").empty());
    EXPECT_EQ(item.clip->cropInfo->w, 0);

    ASSERT_EQ(bridge.previewSingleMedia(item.clip, &view_), 0);
    engine().Fire(1003, 4);
    deliver();
    // The logged zeros are the clip's own crop going in; the engine then overwrites them with 10,
    // 20, 300, 200.
    EXPECT_EQ(texts("CutEngine_GetCropRect"), std::vector<std::string>{"CutEngine_GetCropRect(4, 0, 0, 0, 0)"});
    EXPECT_EQ(QRect(item.clip->cropInfo->x, item.clip->cropInfo->y, item.clip->cropInfo->w, item.clip->cropInfo->h),
              QRect(10, 20, 300, 200));

    // A refused read-back changes nothing.
    engine().SetResult("CutEngine_GetCropRect", -1);
    engine().SetCropRect(4, {0, 0, 1, 1});
    // The engine offers a width of 1 but answers -1, so the clip must keep the 300 read before.
    engine().Fire(1003, 4);
    deliver();
    EXPECT_EQ(item.clip->cropInfo->w, 300);

    // Stopping ends the clip's turn as the previewed one, so the same message with the same id no
    // longer reaches the engine. The log is cleared because it still holds the earlier reads.
    bridge.stopPlay();
    engine().ClearCalls();
    engine().Fire(1003, 4);
    deliver();
    EXPECT_TRUE(engine().Calls("CutEngine_GetCropRect").empty());
}

TEST_F(PlayVideoMessages, TheOverlayIsReadBackIntoViewPoints)
{
    PlayVideo bridge;
    Item item = makeClip(2.0f, 3.0f, 1);
    item.clip->itemId = 6;
    item.clip->inVideoX = 100;
    item.clip->inVideoY = 75;
    item.clip->inVideoW = 200;
    item.clip->inVideoH = 150;
    ASSERT_EQ(bridge.previewTimeAxis2(item.clip, &view_), 0);

    // Unchanged in the engine: the clip keeps its own numbers.
    engine().SetShowRect(6, {102, 65, 203, 129});
    engine().Fire(1004, 6);
    deliver();
    EXPECT_EQ(texts("CutEngine_GetShowRect"), std::vector<std::string>{"CutEngine_GetShowRect(6, 102, 65, 203, 129)"});
    EXPECT_EQ(QRect(item.clip->inVideoX, item.clip->inVideoY, item.clip->inVideoW, item.clip->inVideoH),
              QRect(100, 75, 200, 150));

    // Moved to the bottom-right quarter of the preview.
    engine().SetShowRect(6, {203, 129, 203, 129});
    engine().Fire(1004, 6);
    deliver();
    EXPECT_EQ(QRect(item.clip->inVideoX, item.clip->inVideoY, item.clip->inVideoW, item.clip->inVideoH),
              QRect(200, 150, 200, 150));
}

TEST_F(PlayVideoMessages, EveryStartButTheCaptionsRegistersTheCallbackWhateverItsResult)
{
    PlayVideo bridge;
    knowMedia(QStringLiteral("/media/clip.mp4"), 320, 240);
    Item item = makeClip(2.0f, 3.0f);
    item.clip->itemId = 3;
    Caption caption = makeCaption(1.0f, 1.0f);
    caption.text->instanceID = 8;

    struct Case {
        const char *start;
        std::function<int()> run;
        std::string engineCall;
    };
    // Each row pairs a start with the exact text of its engine call. The timeline position goes
    // from seconds to microseconds, so 0.13 becomes 130000.
    const Case cases[] = {
        {"file", [&] { return bridge.playVideo(QStringLiteral("/media/clip.mp4"), &view_); },
         "CutEngine_Play(\"/media/clip.mp4\", ptr, ptr, 0)"},
        {"media-list clip", [&] { return bridge.playVideoByVideoInfo(item.clip, &view_); },
         "CutEngine_Play(\"/media/clip.mp4\", ptr, ptr, 0)"},
        {"timeline clip", [&] { return bridge.previewSingleMedia(item.clip, &view_); },
         "CutEngineRender_Item2(3, 0, ptr, null)"},
        {"crop editor", [&] { return bridge.playVideo(item.clip, &view_, &cropView_); },
         "CutEngineRender_Item2(3, 0, ptr, ptr)"},
        {"whole timeline", [&] { return bridge.previewTimeAxis(&view_, 0.13); }, "CutEngineRender(130000, ptr, null)"},
        {"overlay", [&] { return bridge.previewTimeAxis2(item.clip, &view_); }, "CutEngineRender2(3, ptr)"},
    };
    // With -1 the start must pass the engine's failure on to the caller and still register the
    // callback.
    for (int result : {0, -1}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.start << " answering " << result);
            // The reset also clears the result set for the previous case, and the media file is
            // made known again after it because the file starts depend on it.
            engine().Reset();
            knowMedia(QStringLiteral("/media/clip.mp4"), 320, 240);
            // Cuts the expected text at its bracket, so CutEngine_Play("/media/clip.mp4", ...)
            // gives the bare name under which the result is set.
            const std::string name = c.engineCall.substr(0, c.engineCall.find('('));
            engine().SetResult(name, result);
            EXPECT_EQ(c.run(), result);
            const std::vector<std::string> calls = engine().CallTexts();
            ASSERT_GE(calls.size(), 2u);
            auto at = std::find(calls.begin(), calls.end(), c.engineCall);
            ASSERT_NE(at, calls.end());
            ASSERT_NE(at + 1, calls.end());
            // The callback must be registered directly after the start. The 23 characters are the
            // function's name, so its arguments are not compared.
            EXPECT_EQ((at + 1)->substr(0, 23), "CutEngineSetMsgCallback");
        }
    }

    engine().Reset();
    EXPECT_EQ(bridge.previewSingleText(caption.text, &view_), 0);
    // The range is start and end in microseconds: a caption at 1 s lasting 1 s gives 1000000 to
    // 2000000. Matching the whole log shows that no callback was registered.
    EXPECT_EQ(engine().CallTexts(), std::vector<std::string>{"CutEngineRender3(1000000, 2000000, ptr, null)"});
}

TEST_F(PlayVideoMessages, RefusedStartsCallNothing)
{
    PlayVideo bridge;
    Item unadded = makeClip(2.0f, 3.0f);
    Item early = makeClip(-1.0f, 3.0f, 1);
    // With an id set, the negative start time is what is left to refuse this clip for; the unadded
    // clip above covers the missing id.
    early.clip->itemId = 2;
    Caption noInstance = makeCaption(1.0f, 1.0f);
    Caption noTemplate = makeCaption(1.0f, 1.0f, 0);
    // The instance is set so that the refusal can come only from the missing template.
    noTemplate.text->instanceID = 3;
    const PlayVideo::VideoInfoPtr noClip;
    struct Case {
        const char *what;
        std::function<int()> run;
    };
    const Case cases[] = {
        {"unknown file", [&] { return bridge.playVideo(QStringLiteral("/media/none.mp4"), &view_); }},
        {"no path", [&] { return bridge.playVideo(QString(), &view_); }},
        {"null media-list clip", [&] { return bridge.playVideoByVideoInfo(noClip, &view_); }},
        {"unadded clip", [&] { return bridge.previewSingleMedia(unadded.clip, &view_); }},
        {"null crop clip", [&] { return bridge.playVideo(noClip, &view_, &cropView_); }},
        {"negative time", [&] { return bridge.previewTimeAxis(&view_, -0.5); }},
        {"unadded overlay", [&] { return bridge.previewTimeAxis2(unadded.clip, &view_); }},
        {"overlay before zero", [&] { return bridge.previewTimeAxis2(early.clip, &view_); }},
        {"caption without instance", [&] { return bridge.previewSingleText(noInstance.text, &view_); }},
        {"caption without template", [&] { return bridge.previewSingleText(noTemplate.text, &view_); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine().ClearCalls();
        EXPECT_EQ(c.run(), -1);
        // Looking up the file's media information is allowed before a refusal; a start, or
        // registering the callback, is not.
        for (const std::string &name : engine().CallNames())
            EXPECT_EQ(name, "CutEngine_GetMediaInfo");  // a probe at most
    }
}

TEST_F(PlayVideoMessages, AWholeTimelineRequestDuringTheEnginesStartRunsOnceAfterItWithTheLatestTime)
{
    PlayVideo bridge;
    // The hook runs again for the deferred start. Without this guard it would make new requests
    // each time and the starts would not settle.
    int reentered = 0;
    engine().SetHook([&](const fakeengine::Call &call) {
        if (call.name == "CutEngineRender" && reentered == 0) {
            reentered = 1;
            // Two requests while the engine starts the first: both wait.
            EXPECT_EQ(bridge.previewTimeAxis(&view_, 3.0), -1);
            EXPECT_EQ(bridge.previewTimeAxis(&view_, 4.5), -1);
        }
    });
    // The outer call returns its own start's 0, and by then the waiting request has run as well:
    // 1000000 first, then 4500000, with 3000000 never sent.
    EXPECT_EQ(bridge.previewTimeAxis(&view_, 1.0), 0);
    EXPECT_EQ(texts("CutEngineRender"), (std::vector<std::string>{"CutEngineRender(1000000, ptr, null)",
                                                                  "CutEngineRender(4500000, ptr, null)"}));
    // Each start registered the callback.
    EXPECT_EQ(engine().Calls("CutEngineSetMsgCallback").size(), 2u);
}

TEST_F(PlayVideoMessages, TheDurationCountsFromTheCurrentRecordAndSeeksStayInsideIt)
{
    PlayVideo bridge;
    Caption caption = makeCaption(12.0f, 5.0f);
    caption.text->instanceID = 2;
    // 17 s in microseconds, which is where the caption below ends: it starts at 12 s and lasts 5
    // s.
    engine().renderDuration.store(17000000);
    EXPECT_EQ(bridge.getTimeCount(), 17000000.0);
    ASSERT_EQ(bridge.previewSingleText(caption.text, &view_), 0);
    // With the caption current, its start is taken off: 17000000 - 12000000 = 5000000.
    EXPECT_EQ(bridge.getTimeCount(), 5000000.0);

    engine().ClearCalls();
    // Seeks are checked against the engine's full 17000000, not the caption's 5000000. Below zero,
    // one past the end and NaN are dropped; the end itself is allowed, and 12500000.7 loses its
    // fraction.
    bridge.setCurrentTime(-1.0);
    bridge.setCurrentTime(17000001.0);
    bridge.setCurrentTime(std::numeric_limits<double>::quiet_NaN());
    bridge.setCurrentTime(17000000.0);
    bridge.setCurrentTime(12500000.7);
    EXPECT_EQ(texts("CutEngineRenderSeek"), (std::vector<std::string>{"CutEngineRenderSeek(17000000)",
                                                                      "CutEngineRenderSeek(12500000)"}));
    // Without a player (duration -1) the seek is the engine's to refuse.
    engine().renderDuration.store(-1);
    // A duration of -1 gives no upper limit to check against, so a position far past the old end
    // is passed through.
    bridge.setCurrentTime(99000000.0);
    EXPECT_EQ(texts("CutEngineRenderSeek").back(), "CutEngineRenderSeek(99000000)");

    engine().renderCurrent.store(12345678);
    // Unlike the duration, the position is not shifted by the current record's start: it stays
    // 12345678, not 345678.
    EXPECT_EQ(bridge.getCurrentTime(), 12345678.0);
    bridge.setVolume(40);
    EXPECT_EQ(bridge.getVolume(), 40);
}

TEST_F(PlayVideoMessages, DestroyingABridgeStopsTheEngineAndEmptiesItsProject)
{
    {
        PlayVideo bridge;
        // Drops whatever constructing the bridge logged, so the list below belongs to the
        // destructor alone.
        engine().ClearCalls();
    }
    // The order matters: the engine is stopped before its project is emptied.
    EXPECT_EQ(engine().CallNames(), (std::vector<std::string>{"CutEngineAbort", "CutEngineDestory"}));
    EXPECT_EQ(PlayVideo::kClosePlayVideo(), 1);
    // Its observers are gone: a read-back notification reaches nobody.
    notifications::NotificationCenter::defaultCenter().postNotification(Names::MSG_READCROPINFO());
    deliver();
    EXPECT_EQ(engine().CallNames().size(), 2u);
}

}  // namespace
