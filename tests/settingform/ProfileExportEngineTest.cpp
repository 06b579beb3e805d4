// Every shipped profile through the dialog and the real engine: the profile
// picked in the picker's open menu, OK, then a 2 s timeline (testsrc2
// 640 × 360 at 25 fps with a 440 Hz tone) exported through the export window;
// ffprobe finds the container, the encoder of each stream, size, frame count,
// sample rate, channels and the length, and no picture stream for a
// sound-only profile, no sound stream for a picture-only one. One case per
// profile, so the twelve exports run side by side rather than one after
// another in a single case (the longest of its set under the thread
// sanitizer).
#include "SettingFormFixture.h"

#include "BridgeTestSupport.h"
#include "ConvertFormController.h"
#include "EngineNotificationNames.h"
#include "MediaProbe.h"
#include "PlayVideo.h"
#include "ProfileFileReader.h"
#include "UrlCatcher.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"

#include <QTest>
#include <QTimer>

#include <cctype>
#include <ostream>

namespace {

constexpr int kExportTimeoutMs = 120000;

struct Expected {
    const char *profile;
    const char *container;  // a part of ffprobe's format name
    const char *videoCodec;  // ffprobe's codec name, "" for none
    const char *audioCodec;
    int sampleRate;
};
// A case's parameter as the test list shows it.
void PrintTo(const Expected &e, std::ostream *out) { *out << e.profile; }
const Expected kExpected[] = {
    {"MPEG-4 AVC", "mp4", "h264", "aac", 44100},
    {"QuickTime MOV", "mov", "h264", "aac", 44100},
    {"Matroska MKV", "matroska", "h264", "vorbis", 44100},
    {"WebM VP9", "webm", "vp9", "opus", 48000},
    {"AVI MPEG-4", "avi", "mpeg4", "mp3", 44100},
    {"MPEG-2 Program Stream", "mpeg", "mpeg2video", "mp2", 48000},
    {"MP3 Audio", "mp3", "", "mp3", 44100},
    {"AAC Audio", "aac", "", "aac", 44100},
    {"WAV Audio", "wav", "", "pcm_s16le", 44100},
    {"FLAC Audio", "flac", "", "flac", 44100},
    {"Ogg Vorbis Audio", "ogg", "", "vorbis", 44100},
    {"MPEG-4 AVC Without Sound", "mp4", "h264", "", 0},
};

// Picks the profile in the picker's open menu, as a person would.
void pickInMenu(VRXProfileButton *picker, const QString &name)
{
    QTimer::singleShot(0, [name] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (QAction *item = menu->findChild<QAction *>(name))
            menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(picker, Qt::LeftButton);
}

class ShippedProfile : public SettingFormFixture, public ::testing::WithParamInterface<Expected> {};

TEST_P(ShippedProfile, ExportsAFileThatPlays)
{
    EngineNotificationNames::build();
    UIAction::kProductName = QStringLiteral("CutDesk");
    bridgetest::AlertRecorder alerts;
    UrlCatcher urls({QStringLiteral("file")});
    const std::string clip = temp.File("clip.mp4");
    ASSERT_EQ(testsupport::Run({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=2",
                                "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:v",
                                "libx264", "-c:a", "aac", "-shortest", clip})
                  .status,
              0);
    PlayVideo bridge;
    bridgetest::Item item = bridgetest::makeClip(0.0f, 2.0f, 0, VRXtimeAxisDataInfo::kVideo,
                                                 QString::fromStdString(clip));
    ASSERT_GT(bridge.addMediaToTimeAxis(item.clip), 0);

    const auto shipped = profilefile::readProfileFolder(UIAction::resourceFolder() + "/profile");
    ASSERT_EQ(shipped.size(), std::size(kExpected));
    const Expected &e = GetParam();
    const std::string folder = temp.File("out");
    controller->showWindowModal();
    pickInMenu(controller->profileButton(), QString::fromLatin1(e.profile));
    ASSERT_EQ(controller->profileButton()->getSelProfileName(), e.profile);
    controller->savePath()->setText(QString::fromStdString(folder));
    controller->btOK()->click();
    ASSERT_TRUE(controller->isDone());

    const size_t before = alerts.alerts().size();
    ConvertFormController form;
    form.setSaveInfo(controller->saveInfo());
    form.showWindowModal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.alerts().size() > before; }, kExportTimeoutMs));
    ASSERT_EQ(alerts.alerts().back().informativeText, QStringLiteral("Task finished !"));

    const std::string output =
        folder + "/Video One." + controller->saveInfo()->profileInfo->extName.toStdString();
    bool ok = false;
    const std::string format = RunAndCapture(
        {"ffprobe", "-v", "error", "-show_entries", "format=format_name,duration", "-of", "default=nw=1", output},
        &ok);
    ASSERT_TRUE(ok) << output;
    EXPECT_NE(format.find(e.container), std::string::npos) << format;
    const auto streams = ProbeStreams(output);
    const auto video = StreamsOfType(streams, "video");
    const auto audio = StreamsOfType(streams, "audio");
    if (*e.videoCodec) {
        ASSERT_EQ(video.size(), 1u);
        EXPECT_EQ(video[0].at("codec_name"), e.videoCodec);
        EXPECT_EQ(video[0].at("width"), "640");
        EXPECT_EQ(video[0].at("height"), "360");
        EXPECT_EQ(video[0].at("r_frame_rate"), "25/1");
        // 2 s within a frame.
        EXPECT_NEAR(std::stoi(video[0].at("nb_read_frames")), 50, 1);
    } else {
        EXPECT_TRUE(video.empty());
    }
    if (*e.audioCodec) {
        ASSERT_EQ(audio.size(), 1u);
        EXPECT_EQ(audio[0].at("codec_name"), e.audioCodec);
        EXPECT_EQ(audio[0].at("sample_rate"), std::to_string(e.sampleRate));
        EXPECT_EQ(audio[0].at("channels"), "2");
        const size_t at = format.find("duration=");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NEAR(std::stod(format.substr(at + 9)), 2.0, 0.1) << format;
    } else {
        EXPECT_TRUE(audio.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShippedProfile, ::testing::ValuesIn(kExpected),
                         [](const ::testing::TestParamInfo<Expected> &info) {
                             std::string name = info.param.profile;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
