// The probes kept per file: a probe is reused while its file is unchanged,
// a project's stored probe only when the file is the one probed and the
// record is one a probe could give, and nothing that is no regular file
// reaches the engine's probe.
#include "BridgeFixture.h"
#include "MediaProbeCache.h"
#include "MediaValueObjects.h"
#include "PlayVideo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <sys/stat.h>

namespace {

class MediaProbeCacheTest : public BridgeTest {
protected:
    // The file is closed when the function returns, so its bytes are on disk before a caller takes
    // its stamp. An existing file of that name is emptied first. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    QString file(const QString &name, const QByteArray &bytes = "data")
    {
        QFile out(dir_.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    // Makes a named pipe, something that has a path and exists but is no regular file. Opening one
    // to read can block until a writer appears, so a probe that reached it might hang.
    QString fifo(const QString &name)
    {
        const QString path = dir_.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    // A plausible record with two sound streams, of which slot 0 stays zeroed and slot 1, the
    // default, is filled in. The braces zero every field not set here. The thumbnail path is set
    // so that the round trip can show it being dropped.
    static DECODER_INFO clipRecord()
    {
        DECODER_INFO info{};
        info.m_Duration = 6000000;
        info.m_bVideoStream = 1;
        info.m_Width = 1920;
        info.m_Height = 1080;
        info.m_FrameRateNum = 30;
        info.m_FrameRateDen = 1;
        info.m_AudioSteamCnt = 2;
        info.m_defaultAudioStream = 1;
        info.m_AudioStreamInfo[1].m_audioSteamId = 3;
        info.m_AudioStreamInfo[1].m_bAudioStream = 1;
        info.m_AudioStreamInfo[1].m_SampleRate = 48000;
        info.m_AudioStreamInfo[1].m_nChannel = 2;
        std::strcpy(info.m_AudioStreamInfo[1].m_audioStreamName, "English");
        std::strcpy(info.m_Thumbnail, "/not/kept.bmp");
        return info;
    }
    // Counts the probes recorded so far in the test, so the expected figures below add up from one
    // step to the next.
    static int probeCalls() { return int(engine().Calls("CutEngine_GetMediaInfo").size()); }

    QTemporaryDir dir_;
};

TEST_F(MediaProbeCacheTest, AStoredRecordComesBackFieldForFieldWithoutItsThumbnailPath)
{
    const DECODER_INFO info = clipRecord();
    const QByteArray stored = MediaProbeCache::packRecord(info);
    // A stored record has a fixed part of 52 bytes and 56 bytes for each counted sound stream,
    // here 164 in all. Stream slots beyond the count take no room.
    EXPECT_EQ(stored.size(), 52 + 2 * 56);
    const std::optional<DECODER_INFO> back = MediaProbeCache::unpackRecord(stored);
    ASSERT_TRUE(back);
    DECODER_INFO expected = info;
    // The thumbnail path is the one expected difference. With it cleared, the whole structure is
    // compared byte for byte, including the stream slots that were not stored and must come back
    // as zeros.
    std::memset(expected.m_Thumbnail, 0, sizeof expected.m_Thumbnail);
    EXPECT_EQ(std::memcmp(&*back, &expected, sizeof expected), 0);
}

TEST_F(MediaProbeCacheTest, AStoredRecordNoProbeCouldGiveIsNotTaken)
{
    const QByteArray good = MediaProbeCache::packRecord(clipRecord());
    // Bad records are made in two ways. This one changes a field before packing, so the byte
    // length still agrees with the stream count and the refusal must come from the field's value.
    const auto with = [&](auto change) {
        DECODER_INFO info = clipRecord();
        change(info);
        return MediaProbeCache::packRecord(info);
    };
    // This one overwrites the count inside bytes already packed, so the data stays that of two
    // streams while the count claims something else.
    const auto countSaying = [&](int32_t count) {
        QByteArray bytes = good;
        // This works because the packed form keeps the count at the same offset as the structure
        // does. If the stored layout changes, this patch would land on another field.
        std::memcpy(bytes.data() + offsetof(DECODER_INFO, m_AudioSteamCnt), &count, sizeof count);
        return bytes;
    };
    const struct {
        const char *what;
        QByteArray stored;
    } cases[] = {
        {"nothing", QByteArray()},
        {"cut short", good.left(40)},
        {"a stream short", good.left(good.size() - 1)},
        {"a byte too many", good + '\0'},
        {"eleven streams", countSaying(11)},
        {"a negative count", countSaying(-1)},
        {"a 40000-pixel width", with([](DECODER_INFO &i) { i.m_Width = 40000; })},
        {"a negative height", with([](DECODER_INFO &i) { i.m_Height = -1; })},
        {"a negative length", with([](DECODER_INFO &i) { i.m_Duration = -5; })},
        {"neither pictures nor sound", with([](DECODER_INFO &i) {
             // Both are cleared, as either one would leave something to play. With a count of zero
             // the record is 52 bytes long, a valid length, so it is the content that gets it
             // refused.
             i.m_bVideoStream = 0;
             i.m_AudioSteamCnt = 0;
         })},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_FALSE(MediaProbeCache::unpackRecord(k.stored));
    }
    // A default stream beyond the counted ones is mended, as for a probe.
    const std::optional<DECODER_INFO> mended =
        MediaProbeCache::unpackRecord(with([](DECODER_INFO &i) { i.m_defaultAudioStream = 7; }));
    ASSERT_TRUE(mended);
    // Two streams are counted, so 7 points past them. The record is still accepted and the default
    // falls back to stream 0.
    EXPECT_EQ(mended->m_defaultAudioStream, 0);
}

TEST_F(MediaProbeCacheTest, AProjectsStoredProbeIsTakenOnlyForTheUnchangedFile)
{
    const QString thumbnails = dir_.filePath("thumbs");
    // The folder has to exist first, because opening a file for writing does not create missing
    // folders.
    ASSERT_TRUE(QDir().mkpath(thumbnails));
    const QString clip = file("clip.mp4");
    const QString thumbnail = file("thumbs/clip.bmp", "BM");
    const QString elsewhere = file("other.bmp", "BM");
    MediaFileInfo kept;
    // The stamp is taken from the clip as it is now; storing it beside the record is what later
    // lets storedIn tell whether the file has changed. The probe carries no thumbnail, so the
    // image name is set by hand afterwards.
    MediaProbeCache::storeInto(kept, ProbedMedia{clipRecord(), MediaFileStamp::of(clip), QString()});
    kept.imageName = thumbnail;

    std::optional<ProbedMedia> taken = MediaProbeCache::storedIn(kept, clip, thumbnails);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->info.m_Width, 1920);
    EXPECT_EQ(taken->thumbnail, thumbnail);

    // A thumbnail outside the editor's folder is not taken for the list.
    MediaFileInfo foreign = kept;
    foreign.imageName = elsewhere;
    taken = MediaProbeCache::storedIn(foreign, clip, thumbnails);
    ASSERT_TRUE(taken);
    // The probe is still accepted; the thumbnail alone is left empty.
    EXPECT_EQ(taken->thumbnail, "");

    // Size and time must each match exactly. The time is moved back by one, so a file that looks
    // older is refused just as a newer one would be. Zeros stand for a project that holds no
    // stamp.
    const struct {
        const char *what;
        int64_t bytes, modified;
    } stale[] = {
        {"another size", kept.fileBytes + 1, kept.fileModified},
        {"another time", kept.fileBytes, kept.fileModified - 1},
        {"never probed", 0, 0},
    };
    for (const auto &k : stale) {
        SCOPED_TRACE(k.what);
        MediaFileInfo changed = kept;
        changed.fileBytes = k.bytes;
        changed.fileModified = k.modified;
        EXPECT_FALSE(MediaProbeCache::storedIn(changed, clip, thumbnails));
    }
    EXPECT_FALSE(MediaProbeCache::storedIn(kept, fifo("pipe.mp4"), thumbnails));
    EXPECT_FALSE(MediaProbeCache::storedIn(kept, dir_.filePath("gone.mp4"), thumbnails));
}

TEST_F(MediaProbeCacheTest, TheBridgeProbesAFileOnceWhileItIsUnchanged)
{
    const QString clip = file("clip.mp4");
    // The engine has to know the file, or the first probe would fail and there would be nothing to
    // reuse.
    knowMedia(clip, 320, 240);
    PlayVideo bridge;
    bridge.setProbeCache(std::make_shared<MediaProbeCache>());
    ASSERT_EQ(bridge.getMediaInfo(clip, ""), 0);
    ASSERT_EQ(bridge.getMediaInfo(clip, ""), 0);
    EXPECT_EQ(probeCalls(), 1);
    // An answer from the cache fills in the bridge's facts just as a fresh probe does.
    EXPECT_EQ(bridge.getWidth(), 320);
    // A probe that writes a thumbnail always runs.
    ASSERT_EQ(bridge.getMediaInfo(clip, dir_.filePath("t.bmp")), 0);
    EXPECT_EQ(probeCalls(), 2);

    // A changed file is probed again.
    QFile out(clip);
    // Four bytes grow to eight, so the size gives the change away even if the modification time is
    // too coarse to differ.
    ASSERT_TRUE(out.open(QIODevice::Append));
    out.write("more");
    // Closing writes the added bytes out before the bridge looks at the file again.
    out.close();
    ASSERT_EQ(bridge.getMediaInfo(clip, ""), 0);
    EXPECT_EQ(probeCalls(), 3);
}

TEST_F(MediaProbeCacheTest, NothingButARegularFileReachesTheProbe)
{
    const QString pipe = fifo("pipe.mp4");
    // Both paths are made known to the engine, so it would answer a probe of either. The refusals
    // below can then come only from the check made before the call, which the count of zero
    // confirms.
    knowMedia(pipe, 320, 240);
    knowMedia(dir_.path(), 320, 240);
    PlayVideo bridge;
    for (const QString &path : {pipe, dir_.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(bridge.getMediaInfo(path, ""), -1);
        EXPECT_FALSE(probeMediaFile(path, ""));
    }
    EXPECT_EQ(probeCalls(), 0);
}

}  // namespace
