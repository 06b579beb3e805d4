// The export window with the real engine: a timeline of two clips with a
// transition and a caption, built through the bridge, exported through the
// window to a 640 × 360 H.264/AAC file that ffprobe reads back; the finish is
// announced and the output folder opened.
#include "BridgeTestSupport.h"
#include "ConvertFormController.h"
#include "EngineNotificationNames.h"
#include "MediaMeasure.h"
#include "MediaProbe.h"
#include "PlayVideo.h"
#include "SaveInfo.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "UIAction.h"
#include "UrlCatcher.h"
#include "VRXWindow.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using bridgetest::Caption;
using bridgetest::Item;
using testsupport::Fixture;

// The longest an export of nine seconds may take here (sanitizers included).
constexpr int kExportTimeoutMs = 150000;

// The checks read these values back from the written file. 640x360 gives the expected width,
// height and 16:9 shape, and 25 frames a second over nine seconds gives 225 frames. A change here
// needs the same change in those expectations.
std::shared_ptr<ProfileSettingInfo> h264Profile()
{
    auto p = std::make_shared<ProfileSettingInfo>();
    p->format = QStringLiteral("mp4");
    p->extName = QStringLiteral("mp4");
    p->type = 0;
    p->videoEncoder = QStringLiteral("libx264");
    p->videoResolution = QStringLiteral("640x360");
    p->videoFrameRate = 25.0;
    p->audioEncoder = QStringLiteral("aac");
    p->audioBitrate = 128000;
    p->audioSampleRate = 44100;
    p->audioChannels = 2;
    return p;
}

class ExportWindowEngine : public ::testing::Test
{
protected:
    // GoogleTest calls this after the fixture's members are constructed, so the bridge and the
    // form already exist when the notification names are built and the product name is set. Both
    // are in place before a test body touches the window.
    void SetUp() override
    {
        EngineNotificationNames::build();
        UIAction::kProductName = QStringLiteral("CutDesk");
    }

    // Exports the bridge's timeline with `profile` through the window and
    // waits for the finish alert.
    void exportThroughTheWindow(std::shared_ptr<ProfileSettingInfo> profile)
    {
        // Only the folder and the profile are filled in. The file name is left at its default,
        // which is why the tests look for "Video One" with the profile's extension.
        auto save = std::make_shared<SaveInfo>();
        save->outputPath = QString::fromStdString(folder.path());
        save->profileInfo = std::move(profile);
        // The form needs its save settings before the window is shown, since nothing further is
        // handed to it afterwards.
        form.setSaveInfo(save);
        form.showWindowModal();
        // qWaitFor keeps the event loop turning while it polls, so queued engine messages and
        // window events are still handled during the export. A failed ASSERT leaves this helper
        // alone; the calling test carries on with its own checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts().empty(); }, kExportTimeoutMs));
        // Exactly one alert is allowed, so an error box shown before or beside the finish message
        // fails the test.
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_EQ(alerts.alerts()[0].informativeText, QStringLiteral("Task finished !"))
            << alerts.alerts()[0].informativeText.toStdString();
    }

    // Members are built in this order and destroyed in reverse. The application object comes first
    // so that the window and the bridge are created after it and are gone before it is.
    TestApplication<QApplication> app;
    bridgetest::AlertRecorder alerts;
    UrlCatcher urls{QStringList{QStringLiteral("file")}};
    testsupport::TempDir folder;
    PlayVideo bridge;
    ConvertFormController form;
};

// Red covers 0 to 5 s and blue 4 to 9 s, so they overlap for one second and the timeline is nine
// seconds long, not ten. The transition fills that overlap from 4 to 5 s, and the caption lies
// over the first two seconds.
TEST_F(ExportWindowEngine, TwoClipsWithATransitionAndACaptionExportThroughTheWindow)
{
    Item red = bridgetest::makeClip(0.0f, 5.0f, 0, VRXtimeAxisDataInfo::kVideo,
                                    QString::fromStdString(Fixture("red.mp4")));
    Item blue = bridgetest::makeClip(4.0f, 5.0f, 0, VRXtimeAxisDataInfo::kVideo,
                                     QString::fromStdString(Fixture("blue.mp4")));
    ASSERT_GT(bridge.addMediaToTimeAxis(red.clip), 0);
    ASSERT_GT(bridge.addMediaToTimeAxis(blue.clip), 0);
    // The transition belongs to the earlier clip's record. The bridge takes the template and span
    // from that record, so all three fields must be set before addTranition is called.
    red.record->transitionID = 90030;
    red.record->transitionStartTime = 4.0f;
    red.record->transitionTimeLen = 1.0f;
    ASSERT_GT(bridge.addTranition(red.record), 0);
    Caption caption = bridgetest::makeCaption(0.0f, 2.0f, 99000);
    caption.text->context = QStringLiteral("EXPORT");
    ASSERT_GT(bridge.addSubTitleItem(caption.text), 0);
    // Two clips and one caption make three; the transition is not counted as an item.
    EXPECT_EQ(bridge.getTimelineAllItemCount(), 3);

    exportThroughTheWindow(h264Profile());
    EXPECT_FALSE(form.window()->isVisible());
    EXPECT_FALSE(UIAction::unSendMainFormEvent);
    EXPECT_EQ(urls.urls, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(folder.path()))});

    // The name comes from the form's default and the extension from the profile.
    const std::string output = folder.File("Video One.mp4");
    const std::vector<ProbedStream> video = StreamsOfType(ProbeStreams(output), "video");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].at("codec_name"), "h264");
    EXPECT_EQ(video[0].at("width"), "640");
    EXPECT_EQ(video[0].at("height"), "360");
    // This is the number of frames ffprobe actually read: 9 s × 25 = 225. Frames lost or doubled
    // around the overlap would show up here even if the duration looked right.
    EXPECT_EQ(video[0].at("nb_read_frames"), "225");
    EXPECT_NEAR(std::stod(video[0].at("duration")), 9.0, 0.001);
    // No display aspect was asked for: square pixels, the frame's own shape.
    EXPECT_EQ(video[0].at("sample_aspect_ratio"), "1:1");
    EXPECT_EQ(video[0].at("display_aspect_ratio"), "16:9");
    const std::vector<ProbedStream> audio = StreamsOfType(ProbeStreams(output), "audio");
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(audio[0].at("codec_name"), "aac");
    // The tolerance is wider than for the picture because AAC is written in blocks of 1024
    // samples, about 23 ms each at 44100 Hz, so the sound need not end exactly on nine seconds.
    EXPECT_NEAR(std::stod(audio[0].at("duration")), 9.0, 0.1);
}

// The Pro editor's MP3 profile (sound only): the clip's sound at its level.
TEST_F(ExportWindowEngine, ASoundOnlyProfileWritesTheClipsSound)
{
    Item red = bridgetest::makeClip(0.0f, 3.0f, 0, VRXtimeAxisDataInfo::kVideo,
                                    QString::fromStdString(Fixture("red.mp4")));
    ASSERT_GT(bridge.addMediaToTimeAxis(red.clip), 0);

    auto mp3 = std::make_shared<ProfileSettingInfo>();
    mp3->format = QStringLiteral("mp3");
    mp3->extName = QStringLiteral("mp3");
    // Type 1 goes with a profile that names no video encoder, size or frame rate; the H.264
    // profile above uses type 0.
    mp3->type = 1;
    mp3->audioEncoder = QStringLiteral("libmp3lame");
    mp3->audioBitrate = 192000;
    mp3->audioSampleRate = 44100;
    mp3->audioChannels = 2;
    exportThroughTheWindow(mp3);

    const testsupport::SoundMeasure source = testsupport::MeasureSound(Fixture("red.mp4"));
    const testsupport::SoundMeasure written = testsupport::MeasureSound(folder.File("Video One.mp3"));
    // Without a readable file the level and length below would mean nothing, so the test stops
    // here.
    ASSERT_TRUE(written.readable);
    // One decibel is a factor of about 1.12 in amplitude. That leaves room for MP3 loss but would
    // catch sound that is silent, doubled or halved, since a factor of two is about 6 dB.
    EXPECT_NEAR(written.rmsDb, source.rmsDb, 1.0) << "source " << source.rmsDb;
    EXPECT_NEAR(written.seconds, 3.0, 0.05);
}

}  // namespace
