// The engine bridge's timeline edits and probes against the stand-in engine:
// the calls each edit makes, with their arguments, and the edits refused
// before any call.
#include "BridgeFixture.h"
#include "PlayVideo.h"

#include <functional>

namespace {

using Call = fakeengine::Call;

// Each test gets a new bridge, and the ids it is given count up from 1. Clips, effects and
// captions draw on the same count, so a clip that gets 1 is followed by an effect that gets 2.
class PlayVideoEditing : public BridgeTest {
protected:
    PlayVideo bridge_;
};

// Seconds as a project holds them, in single precision, and the microseconds the engine must
// receive for them.
struct SpanCase {
    float start, length;
    int64_t startMicros, endMicros;
};

TEST_F(PlayVideoEditing, ClipTimesAndInPointsReachTheEngineInSinglePrecision)
{
    knowMedia(QStringLiteral("/media/clip.mp4"), 320, 240);
    // The odd figures are what float arithmetic gives. 0.13f lies just under 0.13, so it is cut to
    // 129999. Near 600 million a float moves in steps of 64, so 600.7 s becomes 600700032, and
    // near 3.6 billion in steps of 256, hence 3600300032. Working in double would change the last
    // three rows.
    const SpanCase cases[] = {
        {12.0f, 5.0f, 12000000, 17000000},
        {0.13f, 1.0f, 129999, 1129999},
        {600.7f, 0.7f, 600700032, 601400064},
        {3600.0f, 0.3f, 3600000000, 3600300032},
    };
    for (const SpanCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.length);
        engine().ClearCalls();
        Item item = makeClip(c.start, c.length);
        item.record->startTime = c.start;  // the in-point, in the media
        const int id = bridge_.addMediaToTimeAxis(item.clip);
        ASSERT_GT(id, 0);
        // The id is both returned and written into the clip; setMediaTime below relies on the
        // stored one.
        EXPECT_EQ(item.clip->itemId, id);
        const std::vector<Call> add = engine().Calls("CutEngine_AddVideo");
        ASSERT_EQ(add.size(), 1u);
        EXPECT_EQ(add[0].Text(0), "/media/clip.mp4");
        EXPECT_EQ(add[0].Int(2), c.startMicros);  // in-point
        EXPECT_EQ(add[0].Int(3), c.startMicros);
        EXPECT_EQ(add[0].Int(4), c.endMicros);
        EXPECT_EQ(add[0].Int(5), 0);  // line
        EXPECT_EQ(add[0].Int(6), 0);  // not a picture

        EXPECT_EQ(bridge_.setMediaTime(item.clip), 0);
        const std::vector<Call> set = engine().Calls("CutEngine_SetVideoTime");
        ASSERT_EQ(set.size(), 1u);
        // The expected call is built and turned into text in the same way as the recorded one. Its
        // arguments are the item, the in-point, the start and the end; the in-point equals the
        // start because the test gave them the same value.
        EXPECT_EQ(set[0].Str(), Call({"CutEngine_SetVideoTime", {int64_t(id), c.startMicros, c.startMicros,
                                                                  c.endMicros}}).Str());
    }
}

TEST_F(PlayVideoEditing, AClipIsProbedThenAddedThenGetsItsAudioCropColourAndRotation)
{
    knowMedia(QStringLiteral("/media/clip.mp4"), 320, 240);
    // Nearly every setting gets a number of its own within its call, so two swapped arguments
    // would show in the comparison.
    Item item = makeClip(2.0f, 3.0f);
    item.clip->audioInfo->volumeValue = 80;
    item.clip->audioInfo->fadeInValue = 2;
    item.clip->audioInfo->fadeOutValue = 3;
    item.clip->audioInfo->muteAudio = 1;
    *item.clip->cropInfo = CropInfo{};
    item.clip->cropInfo->x = 10;
    item.clip->cropInfo->y = 20;
    item.clip->cropInfo->w = 100;
    item.clip->cropInfo->h = 50;
    item.clip->cropInfo->degrees = 90;
    item.clip->cropInfo->flipx = 1;
    item.clip->cropInfo->aspect = 2;
    item.clip->saturationValue = 5;
    item.clip->brightnessValue = 6;
    item.clip->levelValue = 7;

    const int id = bridge_.addMediaToTimeAxis(item.clip);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(engine().CallTexts(), (std::vector<std::string>{
                                        "CutEngine_GetMediaInfo(\"/media/clip.mp4\", \"\", ptr)",
                                        "CutEngine_AddVideo(\"/media/clip.mp4\", ptr, 0, 2000000, 5000000, 0, 0)",
                                        "CutEngine_SetAudio(1, 80, 2, 3, 1)",
                                        "CutEngine_SetCropRect(1, 10, 20, 100, 50)",
                                        "CutEngine_SetAjust(1, 5, 6, 7, 2)",
                                        "CutEngine_SetVideoRotate(1, 90, 1, 0)",
                                    }));
}

// The same rectangle in two units. The clip keeps it in points of the view, so that it can be
// drawn there, while the engine works on a preview of 406 × 258.
struct OverlayEditCase {
    int sourceWidth, sourceHeight;
    QRect kept;    // in the clip, view points
    QRect pushed;  // to the engine, preview units
};

TEST_F(PlayVideoEditing, AnOverlayKeepsItsRectangleInViewPointsAndPushesItInPreviewUnits)
{
    // The view is 400 × 300 until told otherwise.
    EXPECT_EQ(bridge_.videoViewSize(), QSize(400, 300));
    // A new overlay is fitted into half the view and centred. For 640 × 480 that is 200 × 150 at
    // (100, 75). Scaled by 406/400 and 258/300 it becomes (101.5, 64.5, 203, 129), rounded to
    // (102, 65, 203, 129). For 1920 × 1080 the height of 112.5 is cut to 112. A source without a
    // size gets the same rectangle as the 4:3 one.
    const OverlayEditCase cases[] = {
        {640, 480, {100, 75, 200, 150}, {102, 65, 203, 129}},
        {1920, 1080, {100, 94, 200, 112}, {102, 81, 203, 96}},
        {0, 0, {100, 75, 200, 150}, {102, 65, 203, 129}},
    };
    for (const OverlayEditCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight);
        engine().ClearCalls();
        // A file without width has no pictures, so it is given a sound stream; with neither, the
        // probe would be refused and the clip not added.
        knowMedia(QStringLiteral("/media/over.mp4"), c.sourceWidth, c.sourceHeight, 6000000,
                  c.sourceWidth == 0 ? 1 : 0);
        Item item = makeClip(1.0f, 4.0f, 1, VRXtimeAxisDataInfo::kVideo, QStringLiteral("/media/over.mp4"));
        const int id = bridge_.addMediaToTimeAxis(item.clip);
        ASSERT_GT(id, 0);
        EXPECT_EQ(QRect(item.clip->inVideoX, item.clip->inVideoY, item.clip->inVideoW, item.clip->inVideoH),
                  c.kept);
        const std::vector<Call> show = engine().Calls("CutEngine_SetShowRect");
        ASSERT_EQ(show.size(), 1u);
        EXPECT_EQ(QRect(int(show[0].Int(1)), int(show[0].Int(2)), int(show[0].Int(3)), int(show[0].Int(4))),
                  c.pushed);

        // Added again (a project reopened): the stored rectangle is used.
        engine().ClearCalls();
        // Changing x alone shows that the stored rectangle is kept: a new layout would put it back
        // to 100.
        item.clip->inVideoX = 40;
        ASSERT_GT(bridge_.addMediaToTimeAxis(item.clip), 0);
        EXPECT_EQ(item.clip->inVideoX, 40);
        EXPECT_EQ(item.clip->inVideoW, c.kept.width());
        ASSERT_EQ(engine().Calls("CutEngine_SetShowRect").size(), 1u);
        EXPECT_EQ(engine().Calls("CutEngine_SetShowRect")[0].Int(1), 41);  // 40 × 406 / 400 = 40.6
    }
}

TEST_F(PlayVideoEditing, AViewOfThePreviewsSizePushesTheRectangleUnscaled)
{
    // Set before the clip is added, because the rectangle is worked out during the addition.
    bridge_.setvideoViewSize(406, 258);
    knowMedia(QStringLiteral("/media/over.mp4"), 640, 480);
    Item item = makeClip(0.0f, 4.0f, 1, VRXtimeAxisDataInfo::kVideo, QStringLiteral("/media/over.mp4"));
    ASSERT_GT(bridge_.addMediaToTimeAxis(item.clip), 0);
    // Half the view is 203 × 129. At 4:3 the height is the limit, giving 172 × 129, centred at x =
    // (406 − 172) / 2 = 117 and y = 64.5, cut to 64. With both sizes equal, the kept and the
    // pushed values are the same.
    EXPECT_EQ(engine().CallTexts().at(2), "CutEngine_SetShowRect(1, 117, 64, 172, 129)");
    EXPECT_EQ(item.clip->inVideoX, 117);
}

TEST_F(PlayVideoEditing, APictureIsAddedWithoutProbeFromZeroWithoutSound)
{
    Item item = makeClip(3.0f, 5.0f, 1, VRXtimeAxisDataInfo::kPicture, QStringLiteral("/media/photo.png"));
    item.record->startTime = 2.0f;  // no in-point for a picture
    // No probe is made for a picture, so its size has to be in the file record already; the show
    // rectangle is worked out from it.
    item.clip->fileInfo->frameWidth = 640;
    item.clip->fileInfo->frameHeight = 480;
    const int id = bridge_.addMediaToTimeAxis(item.clip);
    ASSERT_EQ(id, 1);
    // The in-point goes out as 0 although the record says 2 s. The last argument marks a picture
    // and the one before it is the line. There is no SetAudio call, as a picture has no sound.
    EXPECT_EQ(engine().CallTexts(), (std::vector<std::string>{
                                        "CutEngine_AddVideo(\"/media/photo.png\", ptr, 0, 3000000, 8000000, 1, 1)",
                                        // The picture's own size places it.
                                        "CutEngine_SetShowRect(1, 102, 65, 203, 129)",
                                        "CutEngine_SetAjust(1, 0, 0, 0, 0)",
                                        "CutEngine_SetVideoRotate(1, 0, 0, 0)",
                                    }));
    EXPECT_EQ(bridge_.setMediaTime(item.clip), 0);
    // A later change of time keeps the in-point at 0 too.
    EXPECT_EQ(engine().CallTexts().back(), "CutEngine_SetVideoTime(1, 0, 3000000, 8000000)");
}

// The two failures differ in their answer: 0 when the file cannot be probed, −1 from the engine
// when the addition is refused. Callers therefore test for an id greater than zero. In both cases
// no settings are sent and the clip keeps its old id.
TEST_F(PlayVideoEditing, AFailedProbeOrAdditionPushesNothing)
{
    Item item = makeClip(0.0f, 2.0f);
    item.clip->itemId = 7;
    EXPECT_EQ(bridge_.addMediaToTimeAxis(item.clip), 0);  // the stand-in does not know the file
    EXPECT_EQ(engine().CallNames(), std::vector<std::string>{"CutEngine_GetMediaInfo"});

    engine().ClearCalls();
    knowMedia(QStringLiteral("/media/clip.mp4"), 320, 240);
    engine().SetResult("CutEngine_AddVideo", -1);
    EXPECT_EQ(bridge_.addMediaToTimeAxis(item.clip), -1);
    EXPECT_EQ(engine().CallNames(), (std::vector<std::string>{"CutEngine_GetMediaInfo", "CutEngine_AddVideo"}));
    EXPECT_EQ(item.clip->itemId, 7);
}

TEST_F(PlayVideoEditing, ARepeatedEffectIsAddedOnceAndEveryEffectGetsANewInstance)
{
    knowMedia(QStringLiteral("/media/clip.mp4"), 320, 240);
    Item item = makeClip(0.0f, 2.0f);
    // The template 1001 is listed twice, as a project might hold it, with 1005 after it to show
    // that the list is followed to its end.
    for (int templateId : {1001, 1001, 1005}) {
        auto effect = std::make_shared<EffectInfo>();
        effect->effectID = templateId;
        effect->instanceID = 99;  // of an earlier engine
        item.clip->effectData.push_back(effect);
    }
    const int id = bridge_.addMediaToTimeAxis(item.clip);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(texts("CutEngine_AddEffect"),
              (std::vector<std::string>{"CutEngine_AddEffect(1, 1001, 0, 0)", "CutEngine_AddEffect(1, 1005, 0, 0)"}));
    // The clip took id 1, so the effects get 2 and 3. The repeated one is set to 0, which also
    // wipes the stale 99; otherwise it would point at an instance of another engine.
    EXPECT_EQ(item.clip->effectData[0]->instanceID, 2);
    EXPECT_EQ(item.clip->effectData[1]->instanceID, 0);
    EXPECT_EQ(item.clip->effectData[2]->instanceID, 3);
    EXPECT_EQ(engine().EffectsOf(1), (std::vector<int>{1001, 1005}));

    // Once more by hand: 0, nothing added.
    auto again = std::make_shared<EffectInfo>();
    again->effectID = 1005;
    EXPECT_EQ(bridge_.addEffect(item.clip, again), 0);
    EXPECT_EQ(again->instanceID, 0);

    // All removed, in list order; the records keep their ids.
    engine().ClearCalls();
    EXPECT_EQ(bridge_.deleteAllEffect(item.clip), 0);
    // One deletion goes out for each record in the list, including the repeated effect with
    // instance 0. The bridge does not skip it.
    EXPECT_EQ(engine().CallTexts(),
              (std::vector<std::string>{"CutEngine_DelEffect(1, 2)", "CutEngine_DelEffect(1, 0)",
                                        "CutEngine_DelEffect(1, 3)"}));
    EXPECT_EQ(item.clip->effectData[0]->instanceID, 2);
}

TEST_F(PlayVideoEditing, ACropOneWideOrHighIsNotPushed)
{
    knowMedia(QStringLiteral("/media/clip.mp4"), 320, 240);
    Item item = makeClip(0.0f, 2.0f);
    // Both sides must be greater than 1. The clip is still added with such a crop, just without
    // the crop call, while asking for the crop directly answers −1.
    item.clip->cropInfo->w = 1;
    item.clip->cropInfo->h = 100;
    ASSERT_EQ(bridge_.addMediaToTimeAxis(item.clip), 1);
    EXPECT_TRUE(engine().Calls("CutEngine_SetCropRect").empty());
    EXPECT_EQ(bridge_.setCropMediaRect(item.clip), -1);
    item.clip->cropInfo->w = 100;
    item.clip->cropInfo->h = 1;
    EXPECT_EQ(bridge_.setCropMediaRect(item.clip), -1);
    // With a width of 100, a height of 2 is the smallest that goes through.
    item.clip->cropInfo->h = 2;
    EXPECT_EQ(bridge_.setCropMediaRect(item.clip), 0);
    EXPECT_EQ(engine().Calls("CutEngine_SetCropRect").size(), 1u);
}

TEST_F(PlayVideoEditing, ACaptionIsAddedThenSetInOrder)
{
    Caption c = makeCaption(0.0f, 2.0f, 99003);
    c.text->context = QStringLiteral("Hello");
    c.text->font = keyedarchive::ArchivedFont{QStringLiteral("DejaVu Sans"), 20.0};
    c.text->fontSize = 20;
    c.text->fontStyle = 3;
    // The colour is packed as alpha, red, green, blue, and each part is cut to a whole number, not
    // rounded: 0.5 × 255 = 127.5 gives 7F and 0.25 × 255 = 63.75 gives 3F. Rounding would give 80
    // and 40.
    c.text->color = QColor::fromRgbF(1.0f, 0.5f, 0.25f, 0.5f);
    c.text->alignment = 1;
    c.text->postion = 22;
    const int id = bridge_.addSubTitleItem(c.text);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(c.text->instanceID, 1);
    // The caption is created first, since each setter needs its instance. Wrapping is switched off
    // before the text is set, and the position comes last, once text, font and alignment are
    // known.
    EXPECT_EQ(engine().CallTexts(), (std::vector<std::string>{
                                        "CutEngine_AddSubTitleItem(99003, 0, 2000000)",
                                        "CutEngine_setSubtitleEffectNoWrap(1, 1)",
                                        "CutEngine_setSubtitleEffectText(1, \"Hello\")",
                                        "CutEngine_setSubtitleEffectFontName(1, \"DejaVu Sans\")",
                                        "CutEngine_setSubtitleEffectFontSize(1, 20)",
                                        "CutEngine_setSubtitleEffectFontStyle(1, 3)",
                                        "CutEngine_setSubtitleEffectFontColor(1, 2147450687)",  // 0x7FFF7F3F
                                        "CutEngine_setSubtitleEffectTextAlignment(1, 1)",
                                        "CutEngine_setSubtitleEffectTextPositionById(1, 22)",
                                    }));

    // A refused text still leaves the caption added.
    Caption d = makeCaption(1.0f, 1.0f);
    engine().SetResult("CutEngine_setSubtitleEffectText", -1);
    // The answer is the new caption's id, not the result of the setters, so a caller cannot learn
    // from it that the text was refused.
    EXPECT_EQ(bridge_.addSubTitleItem(d.text), 2);
}

TEST_F(PlayVideoEditing, TransitionsTakeTheirRecordsSpanAndForgetTheirInstanceOnDeletion)
{
    Item item = makeClip(0.0f, 5.0f);
    item.record->transitionID = 90030;
    item.record->transitionStartTime = 4.0f;
    item.record->transitionTimeLen = 1.0f;
    // With no instance there is nothing to retime, and that counts as success, so callers may
    // retime every record without first asking whether it has a transition.
    EXPECT_EQ(bridge_.setTranition(item.record), 0);  // none in the engine: 0, no call
    EXPECT_TRUE(engine().Calls().empty());
    EXPECT_EQ(bridge_.addTranition(item.record), 1);
    EXPECT_EQ(item.record->transitionInstanceID, 1);
    EXPECT_EQ(bridge_.setTranition(item.record), 0);
    // The engine takes a start and an end, so the length of 1 s is added to the start at 4 s.
    // Retiming uses the instance stored by the addition.
    EXPECT_EQ(engine().CallTexts(), (std::vector<std::string>{"CutEngine_AddTranition(90030, 4000000, 5000000)",
                                                              "CutEngine_SetTranition(1, 4000000, 5000000)"}));
    // Refused by the engine: the instance is forgotten all the same.
    engine().SetResult("CutEngine_DelTranition", -1);
    EXPECT_EQ(bridge_.deleteTranition(item.record), -1);
    EXPECT_EQ(item.record->transitionInstanceID, 0);
    EXPECT_EQ(engine().CallTexts().back(), "CutEngine_DelTranition(1)");
}

// Unlike a transition, a caption holds on to its instance after deletion, so a non-zero instance
// does not prove that the caption is still in the engine.
TEST_F(PlayVideoEditing, ADeletedCaptionKeepsItsInstance)
{
    Caption c = makeCaption(0.0f, 2.0f);
    ASSERT_EQ(bridge_.addSubTitleItem(c.text), 1);
    EXPECT_EQ(bridge_.deleteSubTitleItem(c.text), 0);
    EXPECT_EQ(c.text->instanceID, 1);
    EXPECT_EQ(engine().CallTexts().back(), "CutEngine_DelSubTitleItem(1)");
}

TEST_F(PlayVideoEditing, ItemCountsAddLinesAndCountErrorsAsNothing)
{
    // Queued answers are used up one per call, in order. The error on the second line counts as
    // zero: 3 + 0 + 2 + 4 = 9. Added as it stands, the −1 would give 8.
    engine().QueueResult("CutEngine_GetTimelineItemCount", 3);
    engine().QueueResult("CutEngine_GetTimelineItemCount", -1);
    engine().QueueResult("CutEngine_GetTimelineItemCount", 2);
    engine().QueueResult("CutEngine_GetTimelineItemCount", 4);
    EXPECT_EQ(bridge_.getTimelineAllItemCount(), 9);
    EXPECT_EQ(engine().CallTexts(), (std::vector<std::string>{
                                        "CutEngine_GetTimelineItemCount(0)", "CutEngine_GetTimelineItemCount(1)",
                                        "CutEngine_GetTimelineItemCount(2)", "CutEngine_GetTimelineItemCount(10003)"}));
    // A set result, unlike a queued one, answers each call that follows. Four errors give 0, not
    // −4.
    engine().SetResult("CutEngine_GetTimelineItemCount", -1);
    EXPECT_EQ(bridge_.getTimelineAllItemCount(), 0);
}

TEST_F(PlayVideoEditing, TheTimelinesMuteIsLineZeros)
{
    bridge_.setTimeLineMute(1);
    EXPECT_EQ(bridge_.getTimeLineMute(), 1);
    // The engine may report any non-zero value; the bridge turns it into 1, so callers can compare
    // with 1.
    engine().mute.store(7);
    EXPECT_EQ(bridge_.getTimeLineMute(), 1);
    engine().mute.store(0);
    EXPECT_EQ(bridge_.getTimeLineMute(), 0);
    // The line is the second argument in both calls. The value is passed directly when setting and
    // through a pointer when reading.
    EXPECT_EQ(engine().CallTexts().front(), "CutEngine_SetTimelineMute(1, 0)");
    EXPECT_EQ(engine().CallTexts().back(), "CutEngine_GetTimelineMute(ptr, 0)");
}

TEST_F(PlayVideoEditing, ProbesNeedAStreamAndAudioFilesAreKnownByTheirExactExtension)
{
    // A null and an empty path are both refused before the engine is called.
    EXPECT_EQ(bridge_.getMediaInfo(QString(), QString()), -1);
    EXPECT_EQ(bridge_.getMediaInfo(QStringLiteral(""), QString()), -1);
    EXPECT_TRUE(engine().Calls().empty());

    // Here the engine answers, but the file has neither width nor a sound stream, so the bridge
    // turns its success into −1.
    knowMedia(QStringLiteral("/media/nothing.dat"), 0, 0, 1000, 0);
    EXPECT_EQ(bridge_.getMediaInfo(QStringLiteral("/media/nothing.dat"), QString()), -1);
    // A null thumbnail path lets the engine choose; an empty one asks for none.
    EXPECT_EQ(engine().CallTexts().back(), "CutEngine_GetMediaInfo(\"/media/nothing.dat\", null, ptr)");

    struct Case {
        const char *path;
        int width;
        int videoStream;
    };
    // The width alone does not make a file a video. A sound file can report one, for instance for
    // its cover picture, so the extensions mp3 and wma, all lower or all upper case, rule the
    // pictures out. "Mp3" in mixed case is not matched and counts as video.
    const Case cases[] = {
        {"/m/song.mp3", 300, 0}, {"/m/song.MP3", 300, 0}, {"/m/song.wma", 300, 0}, {"/m/song.WMA", 300, 0},
        {"/m/song.Mp3", 300, 1}, {"/m/film.mp4", 300, 1}, {"/m/film.mp4", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // One sound stream is given throughout, so that the last row, which has no width, still
        // passes as a file with something to play.
        knowMedia(QString::fromUtf8(c.path), c.width, 200, 5000000, 1);
        ASSERT_EQ(bridge_.getMediaInfo(QString::fromUtf8(c.path), QStringLiteral("/tmp/x.bmp")), 0);
        EXPECT_EQ(bridge_.videoStream(), c.videoStream);
        EXPECT_EQ(bridge_.audioStream(), 1);
        EXPECT_EQ(bridge_.getLength(), 5000000.0);
        EXPECT_EQ(bridge_.getWidth(), c.width);
        EXPECT_EQ(bridge_.getHeight(), 200);
    }
    // The extension is what follows the last dot: a name without a dot has none, and "a.mp3.mp4"
    // ends in mp4.
    EXPECT_FALSE(PlayVideo::isAudioFile(QStringLiteral("/m/mp3")));
    EXPECT_FALSE(PlayVideo::isAudioFile(QStringLiteral("/m/a.mp3.mp4")));

    // A refused probe keeps the last one's facts.
    EXPECT_EQ(bridge_.getMediaInfo(QString(), QString()), -1);
    EXPECT_EQ(bridge_.getLength(), 5000000.0);
}

// Every edit that is refused answers without calling the engine.
TEST_F(PlayVideoEditing, RefusedEditsCallNothing)
{
    Item unadded = makeClip(0.0f, 2.0f);
    Item orphan = makeClip(0.0f, 2.0f);
    // This clip has an id but no timeline record, so its refusals must come from the missing
    // record and not from the id.
    orphan.clip->itemId = 4;
    orphan.clip->timeAxisDataInfo.reset();
    Caption uncaptioned = makeCaption(0.0f, 1.0f, 0);
    Caption notAdded = makeCaption(0.0f, 1.0f);
    auto effect = std::make_shared<EffectInfo>();
    Item added = makeClip(0.0f, 2.0f);
    // An id without an engine item behind it is enough, since each of these edits has to stop
    // before the engine is asked.
    added.clip->itemId = 3;  // without effects
    added.record->transitionID = 0;
    const PlayVideo::VideoInfoPtr noClip;
    const PlayVideo::TextInfoPtr noCaption;
    const PlayVideo::RecordPtr noRecord;

    struct Case {
        const char *what;
        // Each edit takes the bridge as its argument, so the table can be written apart from the
        // loop that runs it.
        std::function<int(PlayVideo &)> edit;
        // The expected answer is −1 except when retiming a record without a transition, which is
        // 0. The call record must be empty in both cases.
        int result;
    };
    const Case cases[] = {
        {"add a null clip", [&](PlayVideo &b) { return b.addMediaToTimeAxis(noClip); }, -1},
        {"add a clip without record", [&](PlayVideo &b) { return b.addMediaToTimeAxis(orphan.clip); }, -1},
        {"delete item 0", [&](PlayVideo &b) { return b.deleteMediaFromTimeAxis(0); }, -1},
        {"time an unadded clip", [&](PlayVideo &b) { return b.setMediaTime(unadded.clip); }, -1},
        {"time a clip without record", [&](PlayVideo &b) { return b.setMediaTime(orphan.clip); }, -1},
        {"rotate an unadded clip", [&](PlayVideo &b) { return b.rotateMediaData(unadded.clip); }, -1},
        {"crop an unadded clip", [&](PlayVideo &b) { return b.setCropMediaRect(unadded.clip); }, -1},
        {"adjust an unadded clip", [&](PlayVideo &b) { return b.setMdediaAjust(unadded.clip); }, -1},
        {"sound of a null clip", [&](PlayVideo &b) { return b.setMdediaAudio(noClip); }, -1},
        {"effect on an unadded clip", [&](PlayVideo &b) { return b.addEffect(unadded.clip, effect); }, -1},
        {"null effect", [&](PlayVideo &b) { return b.addEffect(added.clip, nullptr); }, -1},
        {"delete an effect of an unadded clip", [&](PlayVideo &b) { return b.deleteEffect(unadded.clip, 2); }, -1},
        {"delete all of an unadded clip", [&](PlayVideo &b) { return b.deleteAllEffect(unadded.clip); }, -1},
        {"delete all of no effects", [&](PlayVideo &b) { return b.deleteAllEffect(added.clip); }, -1},
        {"transition without template", [&](PlayVideo &b) { return b.addTranition(added.record); }, -1},
        {"transition of no record", [&](PlayVideo &b) { return b.addTranition(noRecord); }, -1},
        {"delete no transition", [&](PlayVideo &b) { return b.deleteTranition(added.record); }, -1},
        {"retime no transition", [&](PlayVideo &b) { return b.setTranition(added.record); }, 0},
        {"caption without template", [&](PlayVideo &b) { return b.addSubTitleItem(uncaptioned.text); }, -1},
        {"null caption", [&](PlayVideo &b) { return b.addSubTitleItem(noCaption); }, -1},
        {"retime an unadded caption", [&](PlayVideo &b) { return b.setSubTitleTime(notAdded.text); }, -1},
        {"delete an unadded caption", [&](PlayVideo &b) { return b.deleteSubTitleItem(notAdded.text); }, -1},
        {"text", [&](PlayVideo &b) { return b.setSubtitleEffectText(notAdded.text); }, -1},
        {"font", [&](PlayVideo &b) { return b.setSubtitleEffectFont(notAdded.text); }, -1},
        {"colour", [&](PlayVideo &b) { return b.setSubtitleEffectFontColor(notAdded.text); }, -1},
        {"alignment", [&](PlayVideo &b) { return b.setSubtitleEffectTextAlignment(notAdded.text); }, -1},
        {"position", [&](PlayVideo &b) { return b.setSubtitleEffectTextPosition(notAdded.text); }, -1},
        {"no-wrap", [&](PlayVideo &b) { return b.setSubtitleEffectNoWrap(noCaption); }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine().ClearCalls();
        EXPECT_EQ(c.edit(bridge_), c.result);
        // GoogleTest evaluates the streamed text only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(engine().Calls().empty()) << engine().CallTexts().front();
    }
    // The refused addition has not touched the id the clip came with.
    EXPECT_EQ(orphan.clip->itemId, 4);
}

// The bridge passes the engine's failure on to the caller instead of hiding it, so the caller can
// tell that the item may still be there.
TEST_F(PlayVideoEditing, AnItemsDeletionReturnsTheEnginesAnswer)
{
    engine().SetResult("CutEngine_DelVideo", -1);
    EXPECT_EQ(bridge_.deleteMediaFromTimeAxis(5), -1);
    EXPECT_EQ(engine().CallTexts(), std::vector<std::string>{"CutEngine_DelVideo(5)"});
}

TEST_F(PlayVideoEditing, SoundIsPushedForAnyIdTheEngineMayRefuse)
{
    Item item = makeClip(0.0f, 2.0f);
    item.clip->audioInfo.reset();  // a damaged project: the defaults stand in
    item.clip->cropInfo.reset();
    // The clip has no id yet, and the call still goes out with item 0; a missing clip is what this
    // edit refuses. Without sound settings the defaults are sent: full volume of 100, no fades and
    // not muted.
    EXPECT_EQ(bridge_.setMdediaAudio(item.clip), 0);
    // Rotation does need an id, so one is set before it. The missing crop record gives no turn and
    // no flips.
    item.clip->itemId = 2;
    EXPECT_EQ(bridge_.rotateMediaData(item.clip), 0);
    EXPECT_EQ(engine().CallTexts(), (std::vector<std::string>{"CutEngine_SetAudio(0, 100, 0, 0, 0)",
                                                              "CutEngine_SetVideoRotate(2, 0, 0, 0)"}));
}

}  // namespace
