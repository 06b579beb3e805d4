// The conversion window's log over the recording converter layer: each
// output's line says how it ended in the layer's words (finished, whole but
// cut short where a source ended, failed, refused at its start), and a job
// whose only output came out cut short still counts as having written a
// file.
#include "AlertPanel.h"
#include "ConverterFormController.h"
#include "FakeReelshift.h"
#include "MainFormFixture.h"
#include "QtEvents.h"
#include "Reelshift.h"
#include "TestSupport.h"
#include "UrlCatcher.h"
#include "VRXCustomComponent.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QUrl>

#include <string>
#include <vector>

namespace {

using fakereelshift::FakeReelshift;
using testsupport::SpinUntil;

// One instance serves the whole process, so results and counts set by one test stay until Reset().
FakeReelshift &fake()
{
    return FakeReelshift::Instance();
}

// Builds a new object at each call, so clips do not share settings and a change to one leaves the
// others alone.
std::shared_ptr<ProfileSettingInfo> mp4Profile()
{
    auto p = std::make_shared<ProfileSettingInfo>();
    p->profileName = QStringLiteral("MPEG-4 AVC");
    p->format = p->extName = QStringLiteral("mp4");
    p->videoEncoder = QStringLiteral("libx264");
    p->videoResolution = QStringLiteral("320x240");
    p->videoFrameRate = 25;
    p->audioEncoder = QStringLiteral("aac");
    p->audioSampleRate = 44100;
    p->audioChannels = 2;
    return p;
}

// How the layer reports one output's end.
struct LayerEnd {
    // What Reelshift_GetConvertResult is made to return for this output. The reason goes with it,
    // and an empty one gives a log line without an explanation.
    int result;
    std::string reason;
};

class ConvertLog : public MainWindowFixture {
protected:
    void SetUp() override
    {
        fake().Reset();
        // Answers alerts with 0 at once, since nobody is there to press a button. It is in place
        // before the window is built and is removed only after the window has been torn down.
        AlertPanel::setAnswerer([](const AlertPanel::Alert &) { return 0; });
        MainWindowFixture::SetUp();
        UIAction::kDefOutputPath = home_.filePath("out");
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        AlertPanel::setAnswerer({});
    }

    // Files the recording layer probes as 4-second clips, each with the MP4 profile.
    void addClips(const QStringList &names)
    {
        QList<QUrl> urls;
        for (const QString &name : names) {
            const QString path = media(name);
            fake().SetClip(path.toStdString(), 4000000);
            urls << QUrl::fromLocalFile(path);
        }
        fake().duration = 4000000;
        // The nodes come into being here, so the profiles can only be set afterwards.
        controller_->addFiles(urls);
        for (const NodeInfoPtr &node : OutlineViewController::rootNode()->getChildNode())
            node->setCurProfileSetting(mp4Profile());
    }

    // Converts the files, the layer ending the n-th started output as
    // ends[n] says, and closes the window at the job's end.
    void convert(const std::vector<LayerEnd> &ends)
    {
        size_t fired = 0;
        bool closed = false;
        // The ends are delivered from a timer because the conversion window runs modally: the
        // timer keeps ticking in whichever event loop is running, including one inside
        // startConvert().
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ConverterFormController *c = controller_->converterFormController();
            if (!c || !c->isRunningModal())
                return;
            // The button carries this title once the job is over, so a click now closes the window
            // instead of stopping the work.
            if (c->fields().btClose->text() == ConverterFormController::kCloseTitle) {
                closed = true;
                c->fields().btClose->click();
                return;
            }
            // Fires only for an output that was started and has not ended. After the first start
            // the count is 1 against 0 fired, so ends[0] goes out; at 1 against 1 the timer waits
            // for the next start.
            if (fired < ends.size() && size_t(fake().Count("Reelshift_Convert")) > fired) {
                fake().SetResult("Reelshift_GetConvertResult", ends[fired].result);
                fake().SetConvertReason(ends[fired].reason);
                // Raised before the end is fired: handling that end may start the next output or
                // let the timer tick again, and the same entry must not be used twice.
                ++fired;
                fake().FireConvertEnd();
            }
        });
        poll.start();
        controller_->startConvert();
        ASSERT_TRUE(SpinUntil(20000, [&] { return closed && !controller_->converterFormController()->isRunningModal(); }));
        // Catches a job that closed early and left scripted ends unused.
        EXPECT_EQ(fired, ends.size());
    }
    QString log() { return controller_->converterFormController()->fields().txtfldConvertMessage->toPlainText(); }
    QString media(const QString &name) { return home_.filePath(QStringLiteral("media/") + name); }

    // Collects the file addresses the window asks to open, from which the tests see whether the
    // output folder was shown.
    UrlCatcher folders_{{QStringLiteral("file")}};
};

TEST_F(ConvertLog, EachOutputsLineSaysHowItEndedInTheLayersWords)
{
    addClips({"a.mp4", "cut.mp4", "b.mp4", "c.mp4"});
    const std::string cut = "The media of " + media("cut.mp4").toStdString() +
                            " ends at 2.000 s, before its clip's end at 4.000 s";
    const std::string full = "The disk is full: " + home_.filePath("out/b.mp4").toStdString() + " could not be written";
    // The ends follow the order in which the clips were added. Both codes with 0x100 are logged as
    // failures, with and without a reason. The reasons have no final full stop; the window adds
    // it.
    convert({{reelshift::kConvertFinished, ""},
             {reelshift::kConvertIncomplete, cut},
             {0x100 | 5, full},
             {0x100, ""}});
    EXPECT_EQ(log().toStdString(), "file:a.mp4 Convert Successfully!\n"
                                   "file:cut.mp4 Convert Incomplete! " + cut + ". The output was cut there.\n"
                                   "file:b.mp4 Convert Failed! " + full + ".\n"
                                   "file:c.mp4 Convert Failed!\n");
}

TEST_F(ConvertLog, AnOutputCutShortIsWrittenAndOpensTheFolder)
{
    addClips({"cut.mp4"});
    const std::string cut = "The media of " + media("cut.mp4").toStdString() +
                            " ends at 2.000 s, before its clip's end at 4.000 s";
    convert({{reelshift::kConvertIncomplete, cut}});
    EXPECT_EQ(log().toStdString(), "file:cut.mp4 Convert Incomplete! " + cut + ". The output was cut there.\n");
    // Exactly one folder is opened, as for a finished output: an incomplete file still counts as
    // written.
    ASSERT_EQ(folders_.urls.size(), 1);
    EXPECT_EQ(folders_.urls.front().toLocalFile(), home_.filePath("out"));
}

TEST_F(ConvertLog, AStartTheLayerRefusesIsLoggedWithItsReason)
{
    addClips({"a.mp4"});
    // A negative return means that the layer did not start the output, so no end follows. That is
    // why convert() gets an empty list, and its timer then only waits for the close button.
    fake().SetResult("Reelshift_Convert", -1);
    fake().SetConvertReason("The encoder could not open " + home_.filePath("out/a.mp4").toStdString() +
                            " with the export's settings");
    convert({});
    // With no file written, the line of the output is followed by the job's closing message, and
    // no folder is opened.
    EXPECT_EQ(log().toStdString(), "file:a.mp4 Convert Failed! The encoder could not open " +
                                       home_.filePath("out/a.mp4").toStdString() + " with the export's settings.\n" +
                                       ConverterFormController::kNothingConverted.toStdString());
    EXPECT_TRUE(folders_.urls.isEmpty());
}

}  // namespace
