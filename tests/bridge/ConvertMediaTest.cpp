// The export's record and output names against the stand-in engine: the
// record byte for byte, the frame time bases and sizes, split lengths, free
// output names (split parts included), settings refused before the engine is
// called, and the end message.
#include "BridgeFixture.h"
#include "ConvertMedia.h"
#include "ConvertOptsBuilder.h"
#include "SaveInfo.h"
#include "TestSupport.h"
#include "cutengine/ConvertOpts.h"

#include <QFile>

#include <array>
#include <cstring>
#include <functional>
#include <limits>

#include <unistd.h>

namespace {

// Each call builds a new profile, so a test can change one setting without touching the others.
// The record tests depend on these values: 29.97 becomes 1001/30000, and "640x480" becomes width
// 640 and height 480.
std::shared_ptr<ProfileSettingInfo> mp4Profile()
{
    auto p = std::make_shared<ProfileSettingInfo>();
    p->profileName = QStringLiteral("MP4");
    p->format = QStringLiteral("mp4");
    p->extName = QStringLiteral("mp4");
    p->type = 0;
    p->device = 3;
    p->videoEncoder = QStringLiteral("libx264");
    p->videoResolution = QStringLiteral("640x480");
    p->videoFrameRate = 29.97;
    p->videoBitrate = 1500000;
    p->audioEncoder = QStringLiteral("aac");
    p->audioBitrate = 128000;
    p->audioSampleRate = 44100;
    p->audioChannels = 2;
    return p;
}

// The default argument is evaluated at each call, so two saves share a profile only when a test
// passes the same one. The split time keeps SaveInfo's own default, which the naming tests take as
// not split.
std::shared_ptr<SaveInfo> saveTo(const std::string &folder, std::shared_ptr<ProfileSettingInfo> profile = mp4Profile())
{
    auto s = std::make_shared<SaveInfo>();
    s->outputPath = QString::fromStdString(folder);
    s->profileInfo = std::move(profile);
    return s;
}

// A record written field by field at the offsets of the export interface.
class RawRecord {
public:
    // Starting from zeros means that every byte no put call touches is expected to be zero,
    // including gaps between fields and the tails of texts.
    RawRecord() { bytes_.fill(0); }
    // Copying with memcpy works at any offset, aligned or not, and stores the value in the
    // machine's own byte order. The put methods do no range check, so offset plus size has to stay
    // within the array.
    void putInt(size_t offset, int32_t value) { std::memcpy(&bytes_[offset], &value, 4); }
    void putInt64(size_t offset, int64_t value) { std::memcpy(&bytes_[offset], &value, 8); }
    // The terminating zero is copied too, so the text needs one byte more than its length.
    void putText(size_t offset, const char *text) { std::memcpy(&bytes_[offset], text, std::strlen(text) + 1); }
    const uint8_t *data() const { return bytes_.data(); }

private:
    // The comparison loop runs to sizeof record and indexes this array, so its length has to
    // follow the size of ConvertOpts. The same 868 is expected in the record's first field.
    std::array<uint8_t, 868> bytes_;
};

TEST(ConvertOptsBuilderTest, AVideoProfileFillsTheRecordByteForByte)
{
    auto save = saveTo("/out");
    ConvertOpts record;
    // A pattern other than zero exposes any byte that fill() leaves unwritten; in a cleared record
    // such a byte would pass as a correct zero.
    std::memset(&record, 0xAB, sizeof record);
    // fill() reports success with an empty string and a refusal with the reason as text. Comparing
    // with QString() works for both null and empty strings, which Qt treats as equal.
    ASSERT_EQ(ConvertOptsBuilder::fill(*save, QStringLiteral("/out/Video One.mp4"), &record), QString());

    RawRecord expected;
    expected.putInt(0, 868);
    // The path has the 256 bytes from 4 up to the format at 260, which gives the limit of 255
    // bytes plus terminator tested further down.
    expected.putText(4, "/out/Video One.mp4");
    expected.putText(260, "mp4");
    expected.putInt(388, 3);
    expected.putText(392, "libx264");
    expected.putInt(460, 1500000);
    // The time base is the length of one frame, not the rate: 29.97 frames a second is stored as
    // 1001/30000 of a second.
    expected.putInt(468, 1001);
    expected.putInt(472, 30000);
    expected.putInt(476, 640);
    expected.putInt(480, 480);
    // 484 and 488, the display aspect: 0, 0 (none: square pixels).
    expected.putInt(492, 0);
    expected.putText(496, "aac");
    expected.putInt(564, 128000);
    expected.putInt(572, 44100);
    expected.putInt(576, 2);
    // mp4Profile() sets no sample width, yet 16 bits are expected in the record.
    expected.putInt(580, 16);
    expected.putInt64(600, 0);
    // Raw bytes are compared rather than named fields, so a moved field or a stray value in a gap
    // fails as well. ASSERT stops at the first difference, whose offset tells which field is
    // wrong.
    for (size_t i = 0; i < sizeof record; ++i)
        ASSERT_EQ(reinterpret_cast<const uint8_t *>(&record)[i], expected.data()[i]) << "byte " << i;
}

TEST(ConvertOptsBuilderTest, ASoundOnlyProfileLeavesThePictureFieldsZero)
{
    auto profile = mp4Profile();
    profile->type = 1;
    auto save = saveTo("/out", profile);
    ConvertOpts record;
    ASSERT_EQ(ConvertOptsBuilder::fill(*save, QStringLiteral("/out/a.mp4"), &record), QString());
    const auto *bytes = reinterpret_cast<const uint8_t *>(&record);
    // The range runs from the video encoder's text at 392 to the end of the height, 480 + 4 = 484.
    // The profile still carries libx264, 640x480 and a bit rate, so zeros here show that the type
    // decides and not whether the settings are empty.
    for (size_t i = 392; i < 484; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    EXPECT_EQ(record.settings.noVideo, 1);
    EXPECT_STREQ(record.settings.audioCodec, "aac");
    EXPECT_EQ(record.settings.bitsPerSample, 16);
}

TEST(ConvertOptsBuilderTest, TheProfileTypeSetsTheMatchingFlag)
{
    struct Case {
        int type;
        int noVideo, noAudio;
        int width;  // 0 when the picture fields stay empty
    };
    // Type 0 keeps picture and sound, type 1 drops the picture and type 2 drops the sound. The
    // profile is otherwise the same in each case, so the flags and the width can differ only
    // through the type.
    const Case cases[] = {{0, 0, 0, 640}, {1, 1, 0, 0}, {2, 0, 1, 640}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto profile = mp4Profile();
        profile->type = c.type;
        ConvertOpts record;
        ASSERT_EQ(ConvertOptsBuilder::fill(*saveTo("/out", profile), QStringLiteral("/out/a.mp4"), &record), QString());
        EXPECT_EQ(record.settings.noVideo, c.noVideo);
        EXPECT_EQ(record.settings.noAudio, c.noAudio);
        EXPECT_EQ(record.settings.width, c.width);
        if (c.width != 0) {
            EXPECT_STREQ(record.settings.videoCodec, "libx264");
            EXPECT_EQ(record.settings.height, 480);
            EXPECT_EQ(record.settings.videoBitRate, 1500000);
            EXPECT_EQ(record.settings.frameTimeNum, 1001);
            EXPECT_EQ(record.settings.frameTimeDen, 30000);
        }
    }
}

TEST(ConvertOptsBuilderTest, FrameTimeBasesByExactRate)
{
    struct Case {
        double rate;
        int num, den;
    };
    // Only 23.97, 29.97 and 59.94 among these get a base over 1001. The other positive rates lose
    // their fraction: 12.5 gives 1/12, and 23.976 gives 1/23 because it is not exactly 23.97.
    // Zero, negative and NaN rates fall back to 1/30.
    const Case cases[] = {
        {23.97, 1001, 24000}, {29.97, 1001, 30000}, {59.94, 1001, 60000}, {0.0, 1, 30},
        {-5.0, 1, 30},        {25.0, 1, 25},        {12.5, 1, 12},        {23.976, 1, 23},
        {std::numeric_limits<double>::quiet_NaN(), 1, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rate);
        const ConvertOptsBuilder::FrameTimeBase base = ConvertOptsBuilder::frameTimeBase(c.rate);
        EXPECT_EQ(base.num, c.num);
        EXPECT_EQ(base.den, c.den);
    }
}

TEST(ConvertOptsBuilderTest, FrameSizesFromTheResolutionText)
{
    struct Case {
        QString text;
        QSize size;
    };
    // Text without an "x" gives the default 320x240, and numbers after the second are ignored. A
    // lone "x" does have the separator, so its two empty halves are read as 0 and 0 and the
    // default is not used.
    const Case cases[] = {
        {QString(), {320, 240}},
        {QStringLiteral(""), {320, 240}},
        {QStringLiteral("720"), {320, 240}},
        {QStringLiteral("640x480"), {640, 480}},
        {QStringLiteral("1280x720x3"), {1280, 720}},
        {QStringLiteral("x"), {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ConvertOptsBuilder::frameSize(c.text), c.size);
    }
    auto profile = mp4Profile();
    // The same default has to reach the record through fill(), not just the helper's result.
    profile->videoResolution = QString();
    ConvertOpts record;
    ASSERT_EQ(ConvertOptsBuilder::fill(*saveTo("/out", profile), QStringLiteral("/out/a.mp4"), &record), QString());
    EXPECT_EQ(record.settings.width, 320);
    EXPECT_EQ(record.settings.height, 240);
}

TEST(ConvertOptsBuilderTest, SplitLengthsInMicroseconds)
{
    // Split times are in minutes: 10.5 × 60 × 1000000 = 630000000.
    EXPECT_EQ(ConvertOptsBuilder::splitMicros(10.5), 630000000);
    EXPECT_EQ(ConvertOptsBuilder::splitMicros(0.0), 0);
    EXPECT_EQ(ConvertOptsBuilder::splitMicros(-2.0), 0);
    // NaN compares false with everything and has no integer value, so it needs its own way to 0
    // before any conversion.
    EXPECT_EQ(ConvertOptsBuilder::splitMicros(std::numeric_limits<double>::quiet_NaN()), 0);
    auto save = saveTo("/out");
    save->splitTime = 10.5;
    ConvertOpts record;
    ASSERT_EQ(ConvertOptsBuilder::fill(*save, QStringLiteral("/out/a.mp4"), &record), QString());
    EXPECT_EQ(record.splitLength, 630000000);
}

TEST(ConvertOptsBuilderTest, TextsThatDoNotFitAreRefusedNeverCut)
{
    // One slash and 254 letters make 255 bytes, which with the terminator exactly fill the
    // 256-byte path field. One more letter has to be refused, since a shortened path would name a
    // different file.
    const QString longest = QStringLiteral("/") + QString(254, QLatin1Char('p'));  // 255 bytes
    ConvertOpts record;
    EXPECT_EQ(ConvertOptsBuilder::fill(*saveTo("/out"), longest, &record), QString());
    EXPECT_EQ(std::strlen(record.settings.outputPath), 255u);
    EXPECT_NE(ConvertOptsBuilder::fill(*saveTo("/out"), longest + QLatin1Char('p'), &record), QString());
    // Counted in bytes: 128 two-byte letters are 256 bytes.
    EXPECT_NE(ConvertOptsBuilder::fill(*saveTo("/out"), QString(128, QChar(0x00E9)), &record), QString());

    struct Case {
        const char *what;
        // Each case supplies a setter, so one loop can test the same limit on three different
        // profile fields.
        std::function<void(ProfileSettingInfo &, const QString &)> set;
    };
    const Case cases[] = {
        {"format", [](ProfileSettingInfo &p, const QString &t) { p.format = t; }},
        {"video encoder", [](ProfileSettingInfo &p, const QString &t) { p.videoEncoder = t; }},
        {"audio encoder", [](ProfileSettingInfo &p, const QString &t) { p.audioEncoder = t; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto profile = mp4Profile();
        // 63 bytes plus the terminator is the longest name accepted; the same field is then
        // overwritten with 64 to cross the limit by one.
        c.set(*profile, QString(63, QLatin1Char('n')));
        EXPECT_EQ(ConvertOptsBuilder::fill(*saveTo("/out", profile), QStringLiteral("/out/a.mp4"), &record),
                  QString());
        c.set(*profile, QString(64, QLatin1Char('n')));
        const QString refusal = ConvertOptsBuilder::fill(*saveTo("/out", profile), QStringLiteral("/out/a.mp4"),
                                                         &record);
        // The message has to state the limit, so a refusal for some other reason does not pass
        // here.
        EXPECT_TRUE(refusal.contains(QStringLiteral("63 bytes"))) << refusal.toStdString();
    }
    // A sound-only profile's video encoder is not looked at.
    auto profile = mp4Profile();
    profile->type = 1;
    profile->videoEncoder = QString(200, QLatin1Char('n'));
    EXPECT_EQ(ConvertOptsBuilder::fill(*saveTo("/out", profile), QStringLiteral("/out/a.mp4"), &record), QString());

    SaveInfo withoutProfile;
    EXPECT_NE(ConvertOptsBuilder::fill(withoutProfile, QStringLiteral("/out/a.mp4"), &record), QString());
}

// GoogleTest builds a new fixture for each test, so names start out free, while exports within one
// test share the folder and see each other's files.
class ConvertMediaTest : public BridgeTest {
protected:
    // Starts an export; the stand-in engine writes the output file as the
    // encoder would. The chosen name.
    std::string exportOnce(const std::shared_ptr<SaveInfo> &save)
    {
        // A new object for each export rules out a counter kept in the object: the next free name
        // has to come from what is in the folder.
        ConvertMedia media;
        // The hook has to be set before convert(), because the file it creates is what makes the
        // name taken for the next export. It captures nothing, so it can stay set after this
        // function returns.
        engine().SetHook([](const fakeengine::Call &call) {
            if (call.name != "CutEngineConvert")
                return;
            QFile out(QString::fromUtf8(static_cast<const ConvertOpts *>(call.Pointer(0))->settings.outputPath));
            out.open(QIODevice::WriteOnly);
        });
        EXPECT_EQ(media.convert(save, nullptr), 0) << media.lastError().toStdString();
        return media.outputPath().toStdString();
    }

    testsupport::TempDir folder_;
};

TEST_F(ConvertMediaTest, ThreeExportsToOneFolderTakeThreeNames)
{
    auto save = saveTo(folder_.path());
    // The first clash is numbered (0), not (1), so the third export gets (1).
    EXPECT_EQ(exportOnce(save), folder_.File("Video One.mp4"));
    EXPECT_EQ(exportOnce(save), folder_.File("Video One(0).mp4"));
    EXPECT_EQ(exportOnce(save), folder_.File("Video One(1).mp4"));
    // The engine has to be given the same path that outputPath() reports.
    EXPECT_STREQ(engine().LastConvertOpts().settings.outputPath, folder_.File("Video One(1).mp4").c_str());
    // Each start registered the end callback.
    EXPECT_EQ(engine().Calls("CutEngineSetMsgCallback").size(), 3u);
    EXPECT_EQ(engine().Callback(), &ConvertMedia::enCodeEnd);
}

// A link takes its name, also one that leads nowhere: the export would be
// written through it into whatever it names. So does a link with a part's
// name for a split export.
TEST_F(ConvertMediaTest, ALinkTakesItsNameAlsoOneThatLeadsNowhere)
{
    const std::string nowhere = folder_.File("elsewhere.mp4");
    // The target is never created, so a check that follows the link would find no file and take
    // the name as free.
    ASSERT_EQ(::symlink(nowhere.c_str(), folder_.File("Video One.mp4").c_str()), 0);
    auto save = saveTo(folder_.path());
    EXPECT_EQ(exportOnce(save), folder_.File("Video One(0).mp4"));
    // Had the export gone through the link, the hook's open would have created this file.
    EXPECT_FALSE(testsupport::FileExists(nowhere));

    // The plain name and (0) are taken by now, so (1) is the next candidate. Only the link with
    // its part name blocks it, which leads to (2).
    ASSERT_EQ(::symlink(nowhere.c_str(), folder_.File("Video One(1)_0.mp4").c_str()), 0);
    save->splitTime = 1.0;
    EXPECT_EQ(exportOnce(save), folder_.File("Video One(2).mp4"));
    EXPECT_FALSE(testsupport::FileExists(nowhere));
}

TEST_F(ConvertMediaTest, ASplitExportAlsoAvoidsTheNamesOfExistingParts)
{
    QFile(QString::fromStdString(folder_.File("Video One_0.mp4"))).open(QIODevice::WriteOnly);
    auto save = saveTo(folder_.path());
    // Not split: only the whole name counts.
    EXPECT_EQ(exportOnce(save), folder_.File("Video One.mp4"));
    // With the whole file gone, only the part _0 can block the plain name, so the next export
    // tests the part check alone.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(folder_.File("Video One.mp4"))));

    save->splitTime = 1.0;
    EXPECT_EQ(exportOnce(save), folder_.File("Video One(0).mp4"));
    EXPECT_EQ(engine().LastConvertOpts().splitLength, 60000000);

    // A far part of the next candidate counts as well.
    QFile(QString::fromStdString(folder_.File("Video One(1)_12.mp4"))).open(QIODevice::WriteOnly);
    // The plain name is blocked by its part _0, (0) by the previous export and (1) by its part
    // _12, which leaves (2).
    EXPECT_EQ(exportOnce(save), folder_.File("Video One(2).mp4"));
    // Names that only look like parts do not.
    QFile(QString::fromStdString(folder_.File("Video One(3)_x.mp4"))).open(QIODevice::WriteOnly);
    QFile(QString::fromStdString(folder_.File("Video One(3)_1.mov"))).open(QIODevice::WriteOnly);
    // A part needs a number after the underscore and the export's own extension: _x fails the
    // first and .mov the second, so (3) is free.
    EXPECT_EQ(exportOnce(save), folder_.File("Video One(3).mp4"));
}

TEST_F(ConvertMediaTest, SettingsThatCannotBeExportedNeverReachTheEngine)
{
    ConvertMedia media;
    EXPECT_EQ(media.convert(nullptr, nullptr), -1);
    EXPECT_FALSE(media.lastError().isEmpty());
    auto withoutProfile = std::make_shared<SaveInfo>();
    withoutProfile->outputPath = QString::fromStdString(folder_.path());
    EXPECT_EQ(media.convert(withoutProfile, nullptr), -1);
    EXPECT_TRUE(media.lastError().contains(QStringLiteral("profile")));
    // The 300 letters alone exceed the 255 bytes of the path field, however short the temporary
    // folder's path is.
    auto save = saveTo(folder_.path() + "/" + std::string(300, 'd'));
    EXPECT_EQ(media.convert(save, nullptr), -1);
    EXPECT_TRUE(media.lastError().contains(QStringLiteral("255 bytes")));
    // This has to be checked before the next export, which does reach the engine.
    EXPECT_TRUE(engine().Calls().empty());

    engine().SetResult("CutEngineConvert", -1);
    EXPECT_EQ(media.convert(saveTo(folder_.path()), nullptr), -1);
    EXPECT_TRUE(media.lastError().contains(QStringLiteral("encoder")));
    // The end callback is registered only after the engine has accepted the start, so a refused
    // start leaves none behind.
    EXPECT_TRUE(engine().Calls("CutEngineSetMsgCallback").empty());
}

// The engine's reason for a refused start or a failed end, as it gives it.
TEST_F(ConvertMediaTest, TheEnginesReasonIsPassedOn)
{
    ConvertMedia media;
    const std::string reason = "No shared memory for the encoder: No space left on device";
    engine().SetEndReason(reason);
    // At 0 the engine's reason is passed on; at -1, further down, endReason() is empty although
    // the reason is still set.
    engine().convertDuration.store(0);
    engine().SetResult("CutEngineConvert", -1);
    EXPECT_EQ(media.convert(saveTo(folder_.path()), nullptr), -1);
    EXPECT_EQ(media.lastError().toStdString(), reason);
    EXPECT_EQ(ConvertMedia::endReason().toStdString(), reason);
    engine().convertDuration.store(-1);  // no export: no reason
    EXPECT_EQ(ConvertMedia::endReason(), QString());
}

TEST_F(ConvertMediaTest, TheEndMessagePostsTheOutcomeFromAnyThread)
{
    ConvertMedia media;
    ASSERT_EQ(media.convert(saveTo(folder_.path()), nullptr), 0);
    std::vector<int> outcomes;
    QObject observer;
    // The handler captures the list by reference, so outcomes have to be delivered while this test
    // is still running.
    notifications::NotificationCenter::defaultCenter().addObserver(
        &observer, EngineNotificationNames::MSG_CONVERTEND(), [&](const notifications::Notification &n) {
            // The messages below are fired from another thread as well, but the handler has to run
            // on the application's thread.
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            outcomes.push_back(n.userInfo().value(ConvertMedia::kOutcomeKey).toInt());
        });
    engine().FireFromThread(1001, CUTENGINE_CONVERT_FAILED | 9);
    // Message 1002 must not add an outcome: the list ends with two entries, both from 1001.
    engine().FireFromThread(1002, 0);
    deliver();
    engine().Fire(1001, CUTENGINE_CONVERT_CANCELLED);
    deliver();
    // The status arrives unchanged, with the 9 still combined with the failure flag, and in the
    // order of firing.
    EXPECT_EQ(outcomes, (std::vector<int>{CUTENGINE_CONVERT_FAILED | 9, CUTENGINE_CONVERT_CANCELLED}));

    engine().convertDuration.store(9000000);
    engine().convertCurrent.store(4500000);
    // Length and position are the engine's numbers as doubles, without scaling to seconds.
    EXPECT_EQ(media.getLength(), 9000000.0);
    EXPECT_EQ(media.getCurrentTime(), 4500000.0);
    // Clearing the calls of the earlier export leaves only what stopEnCode() itself sends.
    engine().ClearCalls();
    media.stopEnCode();
    EXPECT_EQ(engine().CallNames(), std::vector<std::string>{"CutEngineAbort"});
}

}  // namespace
