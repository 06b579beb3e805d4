// The Basic editor's conversion window and queue with the real converter
// layer on media fixtures: per-file and merged jobs, unticked files, the
// cancel question, the close after the end, the output folder opened at the
// end only, a merge after a cancelled job, a skin change at the next
// showing, and the queue's mends (refused and failing files do not stop
// it, the file's exact end, a missing output folder, a picture-only
// profile). Outputs are looked at with ffprobe.
#include "AlertPanel.h"
#include "ConverterFormController.h"
#include "FormRegistry.h"
#include "MainFormFixture.h"
#include "MediaProbe.h"
#include "NotificationCenter.h"
#include "OutlineViewController.h"
#include "QtEvents.h"
#include "TestSupport.h"
#include "UISkinAction.h"
#include "UrlCatcher.h"
#include "VRXCustomComponent.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include <functional>

#include <csignal>
#include <sys/types.h>

// Texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *out) { *out << list.join(" | ").toStdString(); }

namespace {

using testsupport::Fixture;
using testsupport::SpinUntil;

std::shared_ptr<ProfileSettingInfo> mp4Profile(int type = 0)
{
    auto p = std::make_shared<ProfileSettingInfo>();
    p->profileName = QStringLiteral("MPEG-4 AVC");
    p->type = type;
    p->format = p->extName = QStringLiteral("mp4");
    p->videoEncoder = QStringLiteral("libx264");
    p->videoResolution = QStringLiteral("320x240");
    p->videoFrameRate = 25;
    p->videoBitrate = 800000;
    p->audioEncoder = QStringLiteral("aac");
    p->audioBitrate = 128000;
    p->audioSampleRate = 44100;
    p->audioChannels = 2;
    return p;
}

double durationOf(const QString &path)
{
    bool ok = false;
    const std::string text = RunAndCapture({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                            "default=nw=1:nk=1", path.toStdString()},
                                           &ok);
    return ok ? std::atof(text.c_str()) : -1;
}

class ConvertQueue : public MainWindowFixture {
protected:
    void SetUp() override
    {
        AlertPanel::setAnswerer([this](const AlertPanel::Alert &a) {
            alerts << a.informativeText;
            return answers.isEmpty() ? 0 : answers.takeFirst();
        });
        MainWindowFixture::SetUp();
        out_ = home_.filePath("out/converted");
        UIAction::kDefOutputPath = out_;
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        AlertPanel::setAnswerer({});
    }

    // Adds copies of the fixtures, each with the MP4 profile.
    void add(const QStringList &fixtures)
    {
        QList<QUrl> urls;
        QDir().mkpath(home_.filePath("media"));
        for (const QString &name : fixtures) {
            const QString path = home_.filePath("media/" + name);
            QFile::copy(QString::fromStdString(Fixture(name.toStdString())), path);
            urls << QUrl::fromLocalFile(path);
        }
        controller_->addFiles(urls);
        for (const NodeInfoPtr &node : root()->getChildNode())
            if (!node->curProfileSetting())
                node->setCurProfileSetting(mp4Profile());
    }
    static NodeInfoPtr root() { return OutlineViewController::rootNode(); }
    ConverterFormController *converter() { return controller_->converterFormController(); }
    QString log() { return converter()->fields().txtfldConvertMessage->toPlainText(); }
    QStringList outputs() { return QDir(out_).entryList(QDir::Files, QDir::Name); }

    // Starts a conversion and runs until its window has closed. `atStart`
    // runs once inside the modal loop right after the job started; the
    // window is closed as soon as its button reads "Close".
    void convert(const std::function<void(ConverterFormController *)> &atStart = {})
    {
        bool started = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ConverterFormController *c = converter();
            if (!c || !c->isRunningModal())
                return;
            if (!started) {
                started = true;
                if (atStart)
                    atStart(c);
                return;
            }
            if (c->fields().btClose->text() == ConverterFormController::kCloseTitle) {
                lastTotal = c->action()->totalTime();
                c->fields().btClose->click();
            }
        });
        poll.start();
        controller_->startConvert();
        ASSERT_TRUE(SpinUntil(240000, [&] { return started && !converter()->isRunningModal(); }));
    }

    QString out_;
    QStringList alerts;
    QList<int> answers;
    int64_t lastTotal = -1;
};

TEST_F(ConvertQueue, ThreeFilesOneAfterAnotherInTreeOrder)
{
    add({"clip.mp4", "red.mp4", "blue.mp4"});
    UrlCatcher catcher({"file"});
    // The current bar's values, each with the number of files logged when
    // it was shown; the position is also read every 10 ms, as the window's
    // one-second timer does, so even a short file moves the bar.
    QList<std::pair<int, int>> singleValues;
    QTimer sampler;
    sampler.setInterval(10);
    int64_t expectedTotal = 0;
    for (const NodeInfoPtr &n : root()->getChildNode())
        expectedTotal += n->decoderInfo()->m_Duration;
    convert([&](ConverterFormController *c) {
        QObject::connect(c->fields().pgbSingleProgress, &QProgressBar::valueChanged, [&, c](int v) {
            singleValues.push_back({v, int(c->fields().txtfldConvertMessage->toPlainText().count('\n'))});
        });
        QObject::connect(&sampler, &QTimer::timeout, [c] {
            if (c->action() && c->action()->isRunning())
                c->action()->getCurrentConvertTime();
        });
        sampler.start();
    });
    sampler.stop();
    EXPECT_EQ(outputs(), QStringList({"blue.mp4", "clip.mp4", "red.mp4"}));
    EXPECT_EQ(log(), "file:clip.mp4 Convert Successfully!\nfile:red.mp4 Convert Successfully!\n"
                     "file:blue.mp4 Convert Successfully!\n");
    EXPECT_EQ(lastTotal, expectedTotal);  // the untrimmed ends are the files' exact ends
    EXPECT_NEAR(durationOf(out_ + "/clip.mp4"), 6.0, 0.1);
    EXPECT_TRUE(alerts.isEmpty());  // "Close" asks nothing
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.front().toLocalFile(), out_);
    EXPECT_EQ(converter()->fields().pgbTotalProgress->value(), converter()->fields().pgbTotalProgress->maximum());
    // The current bar starts again at 0 for the second and third file after
    // having moved for the one before.
    int restarts = 0;
    for (int i = 1; i < singleValues.size(); ++i) {
        const auto [value, logged] = singleValues[i];
        if (logged != singleValues[i - 1].second && logged < 3) {
            EXPECT_EQ(value, 0) << "the first value shown for file " << logged + 1;
            EXPECT_GT(singleValues[i - 1].first, 0) << "file " << logged << " moved the bar";
            ++restarts;
        }
    }
    EXPECT_EQ(restarts, 2);
}

TEST_F(ConvertQueue, MergeGivesOneOutputWithoutALogLine)
{
    add({"clip.mp4", "red.mp4", "blue.mp4"});
    root()->getChildNode()[1]->setIsSelected(false);  // an unticked file is left out
    w().cbMergefile->setCheckable(true);  // the merge box's own action makes it a check box
    w().cbMergefile->setChecked(true);
    convert();
    EXPECT_EQ(outputs(), QStringList({"Merge Video.mp4"}));
    EXPECT_EQ(log(), "");
    EXPECT_NEAR(durationOf(out_ + "/Merge Video.mp4"), 11.0, 0.1);
    EXPECT_NEAR(double(lastTotal), 11e6, 0.1e6);
}

TEST_F(ConvertQueue, TwoHundredFiftySixMergedFilesAreRefusedWithTheMergesLine)
{
    // The layer takes at most 255 items: the 256th merged file refuses the
    // job, which ends at once with its line and nothing made.
    add({"len05.mp4"});
    const NodeInfoPtr first = root()->getChildNode().front();
    for (int i = 1; i < 256; ++i) {
        auto node = std::make_shared<NodeInfo>();
        node->setType(first->getType());
        node->setInputFilename(first->getInputFilename());
        node->setDecoderInfo(first->decoderInfo());
        node->setTrimSettingInfo(std::make_shared<TrimSettingInfo>(*first->trimSettingInfo()));
        node->setCropSettingInfo(std::make_shared<CropSettingInfo>(*first->cropSettingInfo()));
        node->setEffectSettingInfo(std::make_shared<EffectSettingInfo>(*first->effectSettingInfo()));
        node->setCurProfileSetting(first->curProfileSetting());
        node->setParentNode(root());
        root()->addChildNode(node);
    }
    w().otlvMain->reloadData();
    w().cbMergefile->setCheckable(true);
    w().cbMergefile->setChecked(true);
    UrlCatcher catcher({"file"});  // an end that opened the folder would open it here
    convert();
    // It reads as refused: the log says so, the bars stay empty and no
    // folder opens as after a success.
    EXPECT_EQ(log(), "file:Merge Video.mp4 Convert Failed!\nNo file was converted.\n");
    EXPECT_EQ(lastTotal, 0);
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_EQ(converter()->fields().pgbSingleProgress->value(), converter()->fields().pgbSingleProgress->minimum());
    EXPECT_EQ(converter()->fields().pgbTotalProgress->value(), converter()->fields().pgbTotalProgress->minimum());
    EXPECT_TRUE(alerts.isEmpty());  // "Close" asks nothing
}

TEST_F(ConvertQueue, AnUntickedFileIsNeitherConvertedNorCounted)
{
    add({"clip.mp4", "red.mp4", "blue.mp4"});
    root()->getChildNode()[0]->setIsSelected(false);
    convert();
    EXPECT_EQ(outputs(), QStringList({"blue.mp4", "red.mp4"}));
    EXPECT_EQ(lastTotal, root()->getChildNode()[1]->decoderInfo()->m_Duration +
                             root()->getChildNode()[2]->decoderInfo()->m_Duration);
}

TEST_F(ConvertQueue, CloseWhileConvertingAsksNoThenYes)
{
    add({"clip.mp4", "len29.mp4"});
    UrlCatcher catcher({"file"});
    answers = {1, 0};  // "No" to the button, then "Yes" to the close box
    bool runningAfterNo = false;
    convert([&](ConverterFormController *c) {
        c->fields().btClose->click();
        runningAfterNo = c->isRunningModal() && c->action()->isRunning();
        c->fields().winConverter->close();  // the close box asks the same
    });
    EXPECT_TRUE(runningAfterNo);
    EXPECT_EQ(alerts, QStringList({"Cancel conversion ?", "Cancel conversion ?"}));
    EXPECT_FALSE(converter()->action()->isRunning());
    EXPECT_EQ(converter()->action()->convertStatue(), 1);
    EXPECT_TRUE(catcher.urls.isEmpty());  // not after a cancel
    // The engine was stopped: the second file never came.
    EXPECT_FALSE(outputs().contains("len29.mp4"));
    // The cancelled end coming late finds nobody: a merge now converts only itself.
    QFile::remove(out_ + "/clip.mp4");
    w().cbMergefile->setCheckable(true);  // the merge box's own action makes it a check box
    w().cbMergefile->setChecked(true);
    convert();
    EXPECT_EQ(log(), "");
    EXPECT_EQ(outputs(), QStringList({"Merge Video.mp4"}));
    EXPECT_NEAR(durationOf(out_ + "/Merge Video.mp4"), 8.9, 0.1);
}

TEST_F(ConvertQueue, OpenBoxOffOpensNothing)
{
    add({"len05.mp4"});
    UrlCatcher catcher({"file"});
    convert([](ConverterFormController *c) { c->fields().cbOpen->setChecked(false); });
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_EQ(log(), "file:len05.mp4 Convert Successfully!\n");
    converter()->fields().cbOpen->setChecked(true);
}

TEST_F(ConvertQueue, RefusedAndFailingFilesAreLoggedAndTheQueueGoesOn)
{
    add({"len05.mp4", "red.mp4", "len29.mp4"});
    root()->getChildNode()[0]->setCurProfileSetting(nullptr);  // no output settings
    auto absent = mp4Profile();
    absent->videoEncoder = QStringLiteral("no_such_encoder");
    root()->getChildNode()[1]->setCurProfileSetting(absent);
    convert();
    // The job's own refusal has no words of the layer; the layer's refusal
    // says why.
    EXPECT_EQ(log(), "file:len05.mp4 Convert Failed!\nfile:red.mp4 Convert Failed! The encoder could not open " +
                         out_ + "/red.mp4 with the export's settings.\nfile:len29.mp4 Convert Successfully!\n");
    EXPECT_TRUE(outputs().contains("len29.mp4"));
    // 2.9 s stays 2.9 s; the folder did not exist before.
    EXPECT_NEAR(durationOf(out_ + "/len29.mp4"), 2.9, 0.05);
}

// The id of this process's child running `program`, or 0.
pid_t childRunning(const QString &program)
{
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + "/children"));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &id : children.readAll().split(' ')) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(id.trimmed())));
            if (!id.trimmed().isEmpty() && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == program)
                return pid_t(id.trimmed().toInt());
        }
    }
    return 0;
}

TEST_F(ConvertQueue, AnEncoderKilledMidwayGivesTheFailureLineAndTheNextConverts)
{
    add({"clip.mp4", "len05.mp4"});
    bool killed = false;
    convert([&](ConverterFormController *) {
        pid_t encoder = 0;
        SpinUntil(20000, [&] { return (encoder = childRunning("ffenc")) > 0; });
        killed = encoder > 0 && ::kill(encoder, SIGKILL) == 0;
    });
    ASSERT_TRUE(killed);
    EXPECT_EQ(log(), "file:clip.mp4 Convert Failed! The encoder was killed (signal 9).\n"
                     "file:len05.mp4 Convert Successfully!\n");
}

TEST_F(ConvertQueue, AnOverLongOutputFolderIsRefusedWithItsLine)
{
    add({"len05.mp4"});
    UIAction::kDefOutputPath = out_ + "/" + QString(250, QLatin1Char('d'));
    convert();
    EXPECT_EQ(log(), "file:len05.mp4 Convert Failed!\nNo file was converted.\n");
    EXPECT_EQ(converter()->fields().btClose->text(), "Close");
}

TEST_F(ConvertQueue, APictureOnlyProfileGivesPicturesWithoutSound)
{
    add({"clip.mp4"});
    root()->getChildNode()[0]->setCurProfileSetting(mp4Profile(2));
    convert();
    const auto streams = ProbeStreams((out_ + "/clip.mp4").toStdString());
    EXPECT_EQ(StreamsOfType(streams, "audio").size(), 0u);
    EXPECT_EQ(StreamsOfType(streams, "video").size(), 1u);
}

TEST_F(ConvertQueue, TheWindowIsNamedAndASkinChangeWaitsForTheNextShowing)
{
    add({"len05.mp4"});
    convert();
    ConverterFormController *c = converter();
    const ConvertWindow &f = c->fields();
    // Every control bears its component name; the window and seven controls
    // are registered in the form "winKstConverting", in this order.
    const std::pair<QWidget *, const char *> named[] = {
        {f.winConverter, "winKstConverting"},
        {f.cbOpen, "winKstConverter.cbOpen"},
        {f.cbShowPreview, "winKstConverter.cbShowPreview"},
        {f.cbShoutDownMac, "winKstConverter.cbShoutDownMac"},
        {f.txtfldConvertMessage, "winKstConverter.txtfldConvertMessage"},
        {f.pgbSingleProgress, "winKstConverter.pgbSingleProgress"},
        {f.pgbTotalProgress, "winKstConverter.pgbTotalProgress"},
        {f.btClose, "winKstConverter.btClose"},
        {f.imgvPreview, "winKstConverter.imgvPreview"},
        {f.winConverterBackground, "winKstConverter.winConverterBackground"},
    };
    for (const auto &[widget, name] : named) {
        EXPECT_EQ(widget->objectName(), name);
        EXPECT_EQ(widget->accessibleDescription(), name);
    }
    const QStringList registered = {"winKstConverting",
                                    "winKstConverter.cbOpen",
                                    "winKstConverter.cbShowPreview",
                                    "winKstConverter.cbShoutDownMac",
                                    "winKstConverter.pgbTotalProgress",
                                    "winKstConverter.pgbSingleProgress",
                                    "winKstConverter.txtfldConvertMessage",
                                    "winKstConverter.btClose"};
    EXPECT_EQ(testsupport::RegisteredNames("winKstConverting"), registered);
    for (const QString &name : registered)
        EXPECT_NE(UIAction::getComponentFromForm("winKstConverting", name), nullptr) << name.toStdString();
    EXPECT_FALSE(f.cbShoutDownMac->isVisible());
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification(VRXSkinDidChange));
    EXPECT_TRUE(c->skinIsChange());
    convert();
    EXPECT_FALSE(c->skinIsChange());
    // The skinned close button shows its own title over the skin's face.
    EXPECT_EQ(f.btClose->imagePosition(), VRXButtonBase::ImageOverlaps);
    const QImage closing = f.btClose->grab().toImage();
    f.btClose->setText(ConverterFormController::kCancelTitle);
    EXPECT_NE(f.btClose->grab().toImage(), closing);
    f.btClose->setText(ConverterFormController::kCloseTitle);
    // The skinned window after a job, kept beside the test program for a look.
    const QImage shot = f.winConverter->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(home_.filePath("winKstConverting.png")));
    shot.save(QCoreApplication::applicationDirPath() + "/winKstConverting.png");
}

}  // namespace
