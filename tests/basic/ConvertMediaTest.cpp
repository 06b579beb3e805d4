// The Basic editor's conversion job over the recording converter layer: the
// option records of the three profile types against their golden dumps, the
// frame time bases, the picture sizes, the free output names, one table of
// the request's edge cases, and the end carried to the main thread.
#include <gtest/gtest.h>

#include "ConvertMedia.h"
#include "FakeReelshift.h"
#include "NotificationCenter.h"
#include "TestApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

using fakereelshift::FakeReelshift;

// Type 0 has picture and sound, type 1 sound only, type 2 picture only. The option dumps were
// taken with these values, so changing one here makes the golden comparison fail.
std::shared_ptr<ProfileSettingInfo> profileOfType(int type)
{
    auto p = std::make_shared<ProfileSettingInfo>();
    p->profileName = QStringLiteral("Test");
    p->type = type;
    p->format = type == 1 ? QStringLiteral("mp3") : QStringLiteral("mp4");
    p->extName = type == 1 ? QStringLiteral("mp3") : QStringLiteral("mp4");
    p->device = 7;
    // A sound-only profile still carries picture values: they must not reach the record.
    p->videoEncoder = QStringLiteral("libx264");
    p->videoResolution = QStringLiteral("640x360");
    p->videoFrameRate = 25;
    p->videoBitrate = 1500000;
    p->audioEncoder = type == 1 ? QStringLiteral("libmp3lame") : QStringLiteral("aac");
    p->audioBitrate = 128000;
    p->audioSampleRate = 44100;
    p->audioChannels = 2;
    return p;
}

// The dump is hex text broken into lines; the line breaks are taken out before decoding. A file
// that cannot be opened gives an empty array, which the caller's size check reports.
QByteArray golden(int type)
{
    QFile file(QStringLiteral(CUTDESK_GOLDEN_DIR "/convertopts-type%1.hex").arg(type));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QByteArray::fromHex(file.readAll().replace('\n', ""));
}

TEST(ConvertMediaOptions, MatchTheGoldenDumpOfEachProfileType)
{
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        ConvertOpts options;
        ASSERT_TRUE(ConvertMedia::fillConvertOpts(options, *profileOfType(type), "/out/Clip.mp4"));
        const QByteArray expected = golden(type);
        // Checked before the loop, which indexes both sides. It also fails when a field is added
        // to the record or resized and the dumps no longer fit its layout.
        ASSERT_EQ(expected.size(), int(sizeof options));
        // Compares the raw record, including padding and the rest of text fields behind their
        // terminator. The record is not initialized above, so fillConvertOpts has to give those
        // bytes fixed values too.
        const auto *bytes = reinterpret_cast<const char *>(&options);
        for (int i = 0; i < expected.size(); ++i)
            ASSERT_EQ(uint8_t(bytes[i]), uint8_t(expected[i])) << "first difference at byte " << i;
    }
}

TEST(ConvertMediaOptions, FrameTimeBases)
{
    // The time base is the length of one frame: 25 frames a second give 1/25. The rates 23.97,
    // 29.97 and 59.94 get their exact 1001-based fractions. Other rates lose their decimals, so
    // 23.976 becomes 1/23 and 59.9 becomes 1/59. Zero and negative rates fall back to 1/30.
    struct Case {
        double rate;
        int num, den;
    } cases[] = {{25, 1, 25},           {23.976, 1, 23},      {0, 1, 30},          {-1, 1, 30},
                 {23.97, 1001, 24000}, {29.97, 1001, 30000}, {29.970, 1001, 30000}, {59.94, 1001, 60000},
                 {30, 1, 30},           {59.9, 1, 59}};
    for (const Case &c : cases) {
        int32_t num = 0, den = 0;
        ConvertMedia::frameTimeBase(c.rate, &num, &den);
        EXPECT_EQ(num, c.num) << c.rate;
        EXPECT_EQ(den, c.den) << c.rate;
    }
}

TEST(ConvertMediaOptions, PictureSizesAndRefusedTexts)
{
    // An empty text is not an error but means 320x240, while a text without the x is refused. The
    // sizes are compared only for accepted texts.
    struct Case {
        const char *text;
        bool ok;
        int w, h;
    } cases[] = {{"", true, 320, 240}, {"640x360", true, 640, 360}, {"1920x1080", true, 1920, 1080},
                 {"640", false, 0, 0}};
    for (const Case &c : cases) {
        int32_t w = 0, h = 0;
        EXPECT_EQ(ConvertMedia::pictureSize(QString::fromUtf8(c.text), &w, &h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        }
    }
    ConvertOpts options;
    auto p = profileOfType(0);
    p->videoResolution = QString();
    ASSERT_TRUE(ConvertMedia::fillConvertOpts(options, *p, "/out/a.mp4"));
    EXPECT_EQ(options.settings.width, 320);
    EXPECT_EQ(options.settings.height, 240);
    p->format = QString(64, QLatin1Char('f'));  // no room for the terminator
    // One text that does not fit fails the whole record, so a caller must not use the options
    // after false.
    EXPECT_FALSE(ConvertMedia::fillConvertOpts(options, *p, "/out/a.mp4"));
}

TEST(ConvertMediaOptions, TakenNamesAreNeverReused)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // The free name itself is tried first, then numbers from 0 upwards, so the second output is
    // Clip(0) and not Clip(1). The calls do not create the file; that is why the test makes one
    // after each answer to see the next name.
    EXPECT_EQ(ConvertMedia::uniqueOutputPath(folder, "Clip", "mp4"), folder + "/Clip.mp4");
    QFile(folder + "/Clip.mp4").open(QIODevice::WriteOnly);
    EXPECT_EQ(ConvertMedia::uniqueOutputPath(folder, "Clip", "mp4"), folder + "/Clip(0).mp4");
    QFile(folder + "/Clip(0).mp4").open(QIODevice::WriteOnly);
    EXPECT_EQ(ConvertMedia::uniqueOutputPath(folder, "Clip", "mp4"), folder + "/Clip(1).mp4");
    QDir(folder).mkdir("Clip(1).mp4");  // a folder takes the name as well
    EXPECT_EQ(ConvertMedia::uniqueOutputPath(folder, "Clip", "mp4"), folder + "/Clip(2).mp4");
    // So does a link, also one that leads nowhere: the conversion would be
    // written through it into whatever it names.
    ASSERT_EQ(::symlink(QFile::encodeName(folder + "/elsewhere.mp4").constData(),
                        QFile::encodeName(folder + "/Clip(2).mp4").constData()),
              0);
    EXPECT_EQ(ConvertMedia::uniqueOutputPath(folder, "Clip", "mp4"), folder + "/Clip(3).mp4");
    // Looking for a free name must not create the link's target either.
    EXPECT_FALSE(QFileInfo::exists(folder + "/elsewhere.mp4"));
}

// The trim works in whole seconds and the decoder's duration in microseconds. Both are parameters
// so that a case can let them differ, as with a 2.9 s file whose total is 2. By default they agree
// at 20 s, and the trim end equals the total, which is how an untrimmed file looks.
NodeInfoPtr fileNode(const std::string &path, int totalSeconds = 20, int64_t duration = 20000000)
{
    auto node = std::make_shared<NodeInfo>();
    node->setType(1);
    node->setInputFilename(path);
    reelshift::DECODER_INFO info{};
    info.m_Duration = duration;
    info.m_bVideoStream = 1;
    info.m_AudioSteamCnt = 1;
    node->setDecoderInfo(&info);
    node->trimSettingInfo()->setTotalTime(totalSeconds);
    node->trimSettingInfo()->setEndTime(totalSeconds);
    node->setCurProfileSetting(profileOfType(0));
    node->setOutputPath(QStringLiteral("/out"));
    node->setOutputFilename(QStringLiteral("Clip"));
    return node;
}

// Builds a merge: the files hang under one root, linked in both directions. The children carry
// output names and profiles of their own from fileNode, but the merged file is named by the root,
// as the first case below shows.
NodeInfoPtr rootOf(int files)
{
    auto root = std::make_shared<NodeInfo>();
    for (int i = 0; i < files; ++i) {
        NodeInfoPtr child = fileNode("/media/" + std::to_string(i) + ".mp4");
        child->setParentNode(root);
        root->addChildNode(child);
    }
    root->setOutputPath(QStringLiteral("/out"));
    root->setOutputFilename(QStringLiteral("Merge Video"));
    root->setCurProfileSetting(profileOfType(0));
    return root;
}

TEST(ConvertMediaRequest, EdgeCases)
{
    struct Case {
        const char *name;
        // A function and not a finished node, so that the node is built in the case's own round,
        // after the layer was reset.
        std::function<NodeInfoPtr()> node;
        bool withView;
        // What the recording layer returns from Reelshift_Convert. It differs from the next field,
        // the expected result of encode(), when the request is refused before the layer is called.
        int64_t convertResult;
        int expect;
        // Looks at the job and the recorded calls after encode(). The refused cases leave it null,
        // since the loop itself checks that nothing reached the layer.
        std::function<void(const ConvertMedia &)> check;
    } cases[] = {
        {"merge of three with the second unchecked", [] {
             NodeInfoPtr root = rootOf(3);
             root->getChildNode()[1]->setIsSelected(false);
             return root;
         }, false, 0, 0, [](const ConvertMedia &job) {
             // The unchecked file is left out and the other two keep their order.
             const auto items = FakeReelshift::Instance().LastConvertItems();
             ASSERT_EQ(items.size(), 2u);
             EXPECT_STREQ(items[0].m_FileName, "/media/0.mp4");
             EXPECT_STREQ(items[1].m_FileName, "/media/2.mp4");
             EXPECT_STREQ(FakeReelshift::Instance().LastOptions()->settings.outputPath, "/out/Merge Video.mp4");
             EXPECT_EQ(job.itemCount(), 2);
         }},
        {"trim 5 to 12", [] {
             NodeInfoPtr n = fileNode("/media/a.mp4");
             n->trimSettingInfo()->setStartTime(5);
             n->trimSettingInfo()->setEndTime(12);
             return n;
         }, false, 0, 0, [](const ConvertMedia &job) {
             // The trim's seconds become microseconds: 5 s is 5000000 and 12 s is 12000000.
             EXPECT_EQ(job.item(0).m_MediaStartPos, 5000000);
             EXPECT_EQ(job.item(0).m_MediaEndPos, 12000000);
         }},
        {"sound stream -1", [] {
             NodeInfoPtr n = fileNode("/media/a.mp4");
             n->setSelectAudioStream(-1);
             return n;
         }, false, 0, 0, [](const ConvertMedia &job) {
             // The choice of no sound becomes a flag, and the index is put back to 0 so that -1
             // does not reach the layer as a stream number.
             EXPECT_EQ(job.item(0).m_AudioDisable, 1);
             EXPECT_EQ(job.item(0).m_audioStreamIndex, 0);
         }},
        {"no preview view", [] { return fileNode("/media/a.mp4"); }, false, 0, 0, [](const ConvertMedia &) {
             // Without a view the layer gets a null window and a size of 0 by 0. After a
             // successful start the end callback is registered once, and the preview call comes
             // last.
             const auto calls = FakeReelshift::Instance().CallTexts();
             EXPECT_NE(std::find_if(calls.begin(), calls.end(), [](const std::string &c) {
                           return c.find("Reelshift_Convert(ptr, 1, ptr, null, 0, 0, 0)") == 0;
                       }), calls.end());
             EXPECT_EQ(FakeReelshift::Instance().Count("Reelshift_ConvertEndCallBack"), 1);
             EXPECT_EQ(FakeReelshift::Instance().CallNames().back(), "Reelshift_ShowConvertPreview");
         }},
        {"a preview view passes its size", [] { return fileNode("/media/a.mp4"); }, true, 0, 0, [](const ConvertMedia &) {
             EXPECT_EQ(FakeReelshift::Instance().Count("Reelshift_Convert"), 1);
             const auto calls = FakeReelshift::Instance().CallTexts();
             EXPECT_NE(std::find(calls.begin(), calls.end(), "Reelshift_Convert(ptr, 1, ptr, ptr, 160, 90, 0)"),
                       calls.end());
         }},
        {"failed start", [] { return fileNode("/media/a.mp4"); }, false, -1, -1, [](const ConvertMedia &) {
             // The layer's own -1 is handed back. Neither the callback nor the preview call may
             // follow, because there is no running conversion for them.
             EXPECT_EQ(FakeReelshift::Instance().Count("Reelshift_ConvertEndCallBack"), 0);
             EXPECT_EQ(FakeReelshift::Instance().Count("Reelshift_ShowConvertPreview"), 0);
         }},
        {"sound-only profile leaves the picture out", [] {
             NodeInfoPtr n = fileNode("/media/a.mp4");
             n->setCurProfileSetting(profileOfType(1));
             return n;
         }, false, 0, 0, [](const ConvertMedia &job) { EXPECT_EQ(job.item(0).m_VideoDisable, 1); }},
        {"picture-only profile keeps the picture", [] {
             NodeInfoPtr n = fileNode("/media/a.mp4");
             n->setCurProfileSetting(profileOfType(2));
             return n;
         }, false, 0, 0, [](const ConvertMedia &job) {
             // The picture stays on in both the item and the options; only the sound is switched
             // off, in the options.
             EXPECT_EQ(job.item(0).m_VideoDisable, 0);
             EXPECT_EQ(FakeReelshift::Instance().LastOptions()->settings.noAudio, 1);
             EXPECT_EQ(FakeReelshift::Instance().LastOptions()->settings.noVideo, 0);
         }},
        {"untrimmed end is the file's exact end", [] { return fileNode("/media/a.mp4", 2, 2900000); }, false, 0, 0,
         [](const ConvertMedia &job) { EXPECT_EQ(job.item(0).m_MediaEndPos, 2900000); }},
        {"a file under one second", [] { return fileNode("/media/a.mp4", 0, 600000); }, false, 0, 0,
         [](const ConvertMedia &job) {
             // In whole seconds this file has a total and a trim end of 0. Taken literally that
             // would be an empty clip, so an end equal to the total must yield the exact duration,
             // 600000 for 0.6 s.
             EXPECT_EQ(job.item(0).m_MediaStartPos, 0);
             EXPECT_EQ(job.item(0).m_MediaEndPos, 600000);
         }},
        {"256 merged files", [] { return rootOf(256); }, false, 0, ConvertMedia::kRefused, nullptr},
        {"output path over 255 bytes", [] {
             // The folder alone is 5 + 250 = 255 characters long; "/Clip.mp4" brings the path to
             // 264, and a path that does not fit is refused rather than cut.
             NodeInfoPtr n = fileNode("/media/a.mp4");
             n->setOutputPath(QStringLiteral("/out/") + QString(250, QLatin1Char('d')));
             return n;
         }, false, 0, ConvertMedia::kRefused, nullptr},
        {"size text without x", [] {
             NodeInfoPtr n = fileNode("/media/a.mp4");
             n->curProfileSetting()->videoResolution = QStringLiteral("640");
             return n;
         }, false, 0, ConvertMedia::kRefused, nullptr},
        {"file without output settings", [] {
             NodeInfoPtr n = fileNode("/media/a.mp4");
             n->setCurProfileSetting(nullptr);
             return n;
         }, false, 0, ConvertMedia::kRefused, nullptr},
        {"merge of nothing selected", [] {
             // With both files unchecked no item is left, which is refused instead of starting an
             // empty conversion.
             NodeInfoPtr root = rootOf(2);
             for (const NodeInfoPtr &c : root->getChildNode())
                 c->setIsSelected(false);
             return root;
         }, false, 0, ConvertMedia::kRefused, nullptr},
        {"no node", [] { return NodeInfoPtr(); }, false, 0, ConvertMedia::kNoNode, nullptr},
    };
    // Needed before the loop makes its first widget, and for the event processing that delivers
    // the ends.
    TestApplication<QApplication> app;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears the result and call counts of the round before; otherwise the failed start's
        // -1 and its calls would show up in later cases.
        FakeReelshift::Instance().Reset();
        FakeReelshift::Instance().SetResult("Reelshift_Convert", c.convertResult);
        QWidget view;
        view.resize(160, 90);
        ConvertMedia job;
        EXPECT_EQ(job.encode(c.node(), c.withView ? &view : nullptr), c.expect);
        // The failed start is left out of this check, because there the layer was called and gave
        // the error itself.
        if (c.expect != 0 && c.convertResult == 0) {  // refused before the layer
            EXPECT_EQ(FakeReelshift::Instance().Count("Reelshift_Convert"), 0);
        }
        if (c.check)
            c.check(job);
        // The layer ends every request it starts, once: a request left without
        // its end would be waited for by the next case's requests.
        if (c.expect == 0) {
            ASSERT_TRUE(FakeReelshift::Instance().FireConvertEnd());
            // The end is queued to the main thread, so it is delivered here while the job still
            // exists, and not in the next round.
            QCoreApplication::processEvents();
        }
    }
}

TEST(ConvertMediaRequest, PreviewFlagIsKeptForLaterRequests)
{
    FakeReelshift::Instance().Reset();
    ConvertMedia job;
    EXPECT_TRUE(job.previewShown());
    // Set before a request exists, so the job has to remember it and pass it on when encode()
    // reaches the layer.
    job.showConvertPreview(false);
    ASSERT_EQ(job.encode(fileNode("/media/a.mp4"), nullptr), 0);
    EXPECT_EQ(FakeReelshift::Instance().CallTexts().back(), "Reelshift_ShowConvertPreview(0)");
    ASSERT_TRUE(FakeReelshift::Instance().FireConvertEnd());  // the request's one end
}

TEST(ConvertMediaRequest, EndFromAnEngineThreadArrivesOnTheMainThread)
{
    TestApplication<QCoreApplication> app;
    FakeReelshift::Instance().Reset();
    QObject context;
    QThread *seenOn = nullptr;
    int ends = 0;
    // Counts the ends and notes the thread on which the observer ran, which is what the test
    // compares.
    notifications::NotificationCenter::defaultCenter().addObserver(&context, ConvertMedia::kConvertEnd,
                                                                   [&](const notifications::Notification &) {
                                                                       ++ends;
                                                                       seenOn = QThread::currentThread();
                                                                   });
    ConvertMedia job;
    ASSERT_EQ(job.encode(fileNode("/media/a.mp4"), nullptr), 0);
    std::unique_ptr<QThread> engine(QThread::create([] { FakeReelshift::Instance().FireConvertEnd(); }));
    engine->start();
    // Blocks the main thread without processing events. The end has been fired when this returns,
    // yet it cannot have been delivered, which makes the zero below meaningful.
    engine->wait();
    EXPECT_EQ(ends, 0);  // nothing runs on the engine's thread
    // Delivery may take more than one pass of the event loop, so up to five are allowed, stopping
    // at the first end.
    for (int i = 0; i < 5 && ends == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(seenOn, app.app().thread());
}

TEST(ConvertMediaRequest, TheEndOfACancelledRequestIsNotTakenForTheNext)
{
    TestApplication<QCoreApplication> app;
    FakeReelshift::Instance().Reset();
    QObject context;
    int ends = 0;
    notifications::NotificationCenter::defaultCenter().addObserver(
        &context, ConvertMedia::kConvertEnd, [&](const notifications::Notification &) { ++ends; });
    ConvertMedia job;
    ASSERT_EQ(job.encode(fileNode("/media/a.mp4"), nullptr), 0);
    // The layer still reports the end of a stopped request, possibly after the next one has
    // started. The job must match ends to requests, or the late one would announce the second
    // conversion as finished while it is running.
    job.stopEnCode();
    ASSERT_EQ(job.encode(fileNode("/media/b.mp4"), nullptr), 0);
    FakeReelshift::Instance().FireConvertEnd();  // the cancelled one's, late
    // Two passes give an end that is queued in steps time to arrive; a zero checked too early
    // would prove nothing.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0);
    FakeReelshift::Instance().FireConvertEnd();  // the second request's
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
}

TEST(ConvertMediaRequest, ReleaseFreesTheLayer)
{
    FakeReelshift::Instance().Reset();
    { ConvertMedia job; }
    // The job frees the layer when it is destroyed, exactly once, even if it never encoded
    // anything.
    EXPECT_EQ(FakeReelshift::Instance().Count("Reelshift_Destory"), 1);
}

}  // namespace
