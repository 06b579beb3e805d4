// What the export makes of the dialog's targets: the bridge's record for
// each profile type (flags and picture fields), the frame time bases of
// every rate the shipped profiles offer; and screenshots of the dialog
// (left in the test's output folder, "settingform-output").
#include "SettingFormFixture.h"

#include "ConvertOptsBuilder.h"
#include "ProfileFileReader.h"
#include "cutengine/ConvertOpts.h"

#include <QDir>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cstring>

TEST_F(SettingFormFixture, TheBridgeRecordOfEachProfileType)
{
    struct Case {
        const char *profile;
        int noVideo, noAudio;
        int width, height;
        const char *videoCodec, *audioCodec;
    };
    const Case cases[] = {
        {"MPEG-4 AVC", 0, 0, 640, 360, "libx264", "aac"},
        {"WAV Audio", 1, 0, 0, 0, "", "pcm_s16le"},
        {"MPEG-4 AVC Without Sound", 0, 1, 640, 360, "libx264", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.profile);
        // Each profile is chosen from a fresh dialog: no field is left over
        // from another profile.
        UIAction::kProfileName = QString::fromLatin1(c.profile);
        SettingFormController dialog;
        dialog.showWindowModal();
        dialog.settingOk();
        ConvertOpts record;
        ASSERT_EQ(ConvertOptsBuilder::fill(*dialog.saveInfo(), QStringLiteral("/out/a.x"), &record), QString());
        EXPECT_EQ(record.settings.noVideo, c.noVideo);
        EXPECT_EQ(record.settings.noAudio, c.noAudio);
        EXPECT_EQ(record.settings.width, c.width);
        EXPECT_EQ(record.settings.height, c.height);
        EXPECT_STREQ(record.settings.videoCodec, c.videoCodec);
        EXPECT_STREQ(record.settings.audioCodec, c.audioCodec);
        if (c.width != 0) {
            // 25 fps, the default.
            EXPECT_EQ(record.settings.frameTimeNum, 1);
            EXPECT_EQ(record.settings.frameTimeDen, 25);
            EXPECT_EQ(record.settings.videoBitRate, 2000000);
        }
    }
}

TEST_F(SettingFormFixture, EveryShippedFrameRateGivesItsExactTimeBase)
{
    struct Expected {
        int num, den;
    };
    const std::map<QString, Expected> bases = {
        {"23.97", {1001, 24000}}, {"25", {1, 25}},          {"29.97", {1001, 30000}},
        {"30", {1, 30}},          {"59.94", {1001, 60000}},
    };
    int seen = 0;
    for (const auto &profile : profilefile::readProfileFolder(UIAction::resourceFolder() + "/profile")) {
        const VRXProfileSub *rates = profile->sub(QStringLiteral("r"));
        if (rates == nullptr)
            continue;
        for (const QString &rate : rates->values()) {
            SCOPED_TRACE(profile->DisplayName.toStdString() + " " + rate.toStdString());
            const auto expected = bases.find(rate);
            ASSERT_NE(expected, bases.end()) << "a rate without an expected time base";
            // Read as the dialog reads it: the table's double.
            const auto base = ConvertOptsBuilder::frameTimeBase(rate.toDouble());
            EXPECT_EQ(base.num, expected->second.num);
            EXPECT_EQ(base.den, expected->second.den);
            ++seen;
        }
    }
    EXPECT_GT(seen, 20);
}

namespace {

QString screenshotFolder()
{
    const QString folder = QDir::currentPath() + QStringLiteral("/settingform-output");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

TEST_F(SettingFormFixture, Screenshots)
{
    controller->showWindowModal();
    VRXWindow *window = controller->window();
    const QString folder = screenshotFolder();
    EXPECT_TRUE(window->grab().save(folder + "/setting-mpeg4-avc.png"));

    pick(QStringLiteral("MP3 Audio"));
    EXPECT_TRUE(window->grab().save(folder + "/setting-mp3-audio.png"));

    // The picker's menu open over the window: both drawn into one picture.
    QImage combined;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu) {
            combined = window->grab().toImage();
            QPainter painter(&combined);
            const QPoint at = menu->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
            painter.drawPixmap(at, menu->grab());
            painter.end();
            menu->close();
        }
    });
    QTest::mouseClick(controller->profileButton(), Qt::LeftButton);
    ASSERT_FALSE(combined.isNull()) << "the menu did not open";
    EXPECT_TRUE(combined.save(folder + "/setting-profile-menu.png"));
}
