// The export entry through the real engine: two clips imported and placed on
// the main row through the controller, the export button, OK in the export
// settings ("MPEG-4 AVC", the default), the export window running the
// export to its end; the file is read back with ffprobe.
#include "ShellFixture.h"
#include "FixtureFile.h"

#include "ConvertFormController.h"
#include "PlayVideo.h"
#include "SaveInfo.h"
#include "TestSupport.h"
#include "UrlCatcher.h"
#include "VRXWindow.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeParentView.h"
#include "VideoInfo.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// Drives an import, a placement and an export through the controller, then judges the result from
// the written file alone. The test sets the output folder and the alert answers before the steps
// that use them, saves, and keeps processing events until an alert arrives. Only then is the file
// handed to two helpers, which run ffprobe and ffmpeg as separate processes. A helper that gets no
// answer returns an empty list or an invalid colour, and the checks that use it then fail.
class ExportEngineTest : public ShellFixture {};

// ffprobe's answer for `entries` of `file`, one value a line.
QStringList probe(const QString &file, const QString &entries)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"),
                                             QStringLiteral("-show_entries"), entries, QStringLiteral("-of"),
                                             QStringLiteral("csv=p=0"), file});
    // False covers both a program that cannot be started and one still running after 30 seconds.
    if (!ffprobe.waitForFinished(30000))
        return {};
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The colour of the frame at `seconds`, averaged over the picture.
QColor frameColour(const QString &file, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"), QString::number(seconds),
                  QStringLiteral("-i"), file, QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-vf"),
                  QStringLiteral("scale=1:1:flags=area"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(30000))
        return {};
    const QByteArray rgb = ffmpeg.readAllStandardOutput();
    // One averaged pixel in rgb24 is exactly three bytes; a time past the end yields none and so
    // an invalid colour. The casts keep values above 127 from turning negative where char is
    // signed.
    return rgb.size() == 3 ? QColor(quint8(rgb[0]), quint8(rgb[1]), quint8(rgb[2])) : QColor();
}

TEST_F(ExportEngineTest, TwoPlacedClipsExportAsMpeg4AvcWithPictureAndSound)
{
    UrlCatcher folderOpener({QStringLiteral("file")});
    MainController &c = startWithTimeline();
    const QString out = temp("out");
    UIAction::kDefOutputPath = out;
    c.applicationDidFinishLaunching();

    c.setSelectedButtonIndex(1);
    for (const char *name : {"red.mp4", "blue.mp4"})
        c.addObjectToArray(fixture(name), {});
    ASSERT_EQ(c.videosData().size(), 2u);
    VRXtimeAxisView *row = c.timeParentView()->getVideoTimeView();
    // Clips are placed in the order of the list, which has to be red then blue for the colour
    // checks at the end.
    for (const auto &entry : c.videosData()) {
        c.setSelectedButtonIndex(1);
        row->addItem(c.initVRXtimeAxisDataInfo(entry));
    }
    ASSERT_EQ(row->getSubView().size(), 2u);
    ASSERT_EQ(c.timeAxisAction()->getTimelineAllItemCount(), 2);

    answerAlerts({QStringLiteral("OK")});
    c.saveButtonClick();
    SettingFormController *dialog = c.settingFormController();
    ASSERT_TRUE(dialog->window() && dialog->window()->isVisible());
    dialog->settingOk();
    ASSERT_TRUE(dialog->saveInfo() && dialog->saveInfo()->profileInfo);
    EXPECT_EQ(dialog->saveInfo()->profileInfo->profileName, QStringLiteral("MPEG-4 AVC"));
    const QString file = dialog->saveInfo()->outputPath + QLatin1Char('/') + dialog->saveInfo()->fileName +
                         QLatin1Char('.') + dialog->saveInfo()->profileInfo->extName;

    const auto finished = [&] {
        for (const auto &alert : alerts_)
            if (alert.informativeText == QLatin1String("Task finished !"))
                return true;
        return false;
    };
    // Any alert ends the wait, so a failed export is reported at once by the next assertion
    // instead of using up the 150 seconds. That assertion can read the first alert because the
    // wait ended with one present.
    ASSERT_TRUE(testsupport::WaitUntil(150000, [&] {
        QCoreApplication::processEvents();
        return finished() || alerts_.size() > 0;
    }));
    ASSERT_TRUE(finished()) << alerts_.front().informativeText.toStdString();
    ASSERT_NE(c.convertFormController(), nullptr);
    EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return !c.convertFormController()->window()->isVisible();
    }));
    EXPECT_FALSE(folderOpener.urls.isEmpty());

    ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_EQ(probe(file, QStringLiteral("stream=codec_type")),
              (QStringList{QStringLiteral("video"), QStringLiteral("audio")}));
    EXPECT_EQ(probe(file, QStringLiteral("stream=codec_name")).value(0), QStringLiteral("h264"));
    const double seconds = probe(file, QStringLiteral("format=duration")).value(0).toDouble();
    EXPECT_NEAR(seconds, 10.0, 0.1);
    // The red clip first, then the blue one.
    const QColor first = frameColour(file, 2.0), second = frameColour(file, 7.5);
    // Red must lead by more than 100 of 255 levels, which leaves room for the shifts of lossy
    // coding yet rejects an invalid colour, whose channels are both 0.
    EXPECT_GT(first.red(), first.blue() + 100) << first.name().toStdString();
    EXPECT_GT(second.blue(), second.red() + 100) << second.name().toStdString();
}

}  // namespace
