// One file into the three lists with a probe of the test's: the value
// objects of each kind, sizes in whole KiB, the duplicate test, kinds no
// list takes, files that do not decode, and the picture thumbnails.
#include "MediaImporter.h"

#include "ImageInfo.h"
#include "MediaImportRules.h"
#include "MediaValueObjects.h"
#include "ThumbnailCache.h"
#include "VideoInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utime.h>

namespace {

using Result = MediaImporter::Result;
using namespace mediaimport;

class MediaImporterTest : public ::testing::Test {
protected:
    MediaImporterTest()
        : importer(videos, images, audio,
                   [this](const QString &path, const QString &thumbnail) -> std::optional<MediaImporter::ProbeFacts> {
                       probes.push_back({path, thumbnail});
                       if (path.contains("broken"))
                           return std::nullopt;
                       return facts;
                   },
                   dir.filePath("thumbs"))
    {
    }

    QString file(const QString &name, int bytes)
    {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(bytes, 'x'));
        return dir.filePath(name);
    }

    QTemporaryDir dir;
    std::vector<std::shared_ptr<VideoInfo>> videos;
    std::vector<std::shared_ptr<ImageInfo>> images;
    std::vector<std::shared_ptr<VideoInfo>> audio;
    MediaImporter::ProbeFacts facts{2500000, 640, 360, 1, 1};
    std::vector<std::pair<QString, QString>> probes;
    MediaImporter importer;
};

TEST_F(MediaImporterTest, AClipTakesTheProbesFactsAndAThumbnailInTheFolder)
{
    const QString path = file("clip.mp4", 1500);
    ASSERT_EQ(importer.importFile(path, "bm", kVideo), Result::Added);
    ASSERT_EQ(videos.size(), 1u);
    const VideoInfo &clip = *videos[0];
    EXPECT_EQ(clip.videoPath, path);
    EXPECT_EQ(clip.videoPathBM, "bm");
    EXPECT_EQ(clip.videoName, "clip.mp4");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(clip.imageName, probes[0].second);
    EXPECT_TRUE(clip.imageName.startsWith(dir.filePath("thumbs/clip")));
    EXPECT_TRUE(clip.imageName.endsWith(".png"));
    EXPECT_EQ(clip.fileInfo->imageName, clip.imageName);
    EXPECT_EQ(clip.fileInfo->source, path);
    EXPECT_EQ(clip.fileInfo->fileName, path);
    EXPECT_DOUBLE_EQ(clip.videoTime, 2.5);
    EXPECT_DOUBLE_EQ(clip.fileInfo->totalTime, 2.5);
    EXPECT_DOUBLE_EQ(clip.videoSize, 1024);  // 1 500 bytes are 1 KiB
    EXPECT_DOUBLE_EQ(clip.fileInfo->size, 1024);
    EXPECT_EQ(clip.fileInfo->frameWidth, 640);
    EXPECT_EQ(clip.fileInfo->frameHeight, 360);
    EXPECT_EQ(clip.fileInfo->videoStream, 1);
    EXPECT_EQ(clip.fileInfo->audioStream, 1);
}

TEST_F(MediaImporterTest, AnAudioFileIsProbedWithoutAThumbnail)
{
    facts = {4000000, 0, 0, 0, 1};
    const QString path = file("song.mp3", 1500);
    ASSERT_EQ(importer.importFile(path, {}, kAudio), Result::Added);
    ASSERT_EQ(audio.size(), 1u);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_TRUE(probes[0].second.isEmpty());
    EXPECT_FALSE(probes[0].second.isNull());
    const VideoInfo &clip = *audio[0];
    EXPECT_EQ(clip.videoName, "song.mp3");
    EXPECT_EQ(clip.audioInfo->audioPath, path);
    EXPECT_EQ(clip.audioInfo->audioName, "song.mp3");
    EXPECT_DOUBLE_EQ(clip.audioInfo->audioTime, 4.0);
    EXPECT_DOUBLE_EQ(clip.videoTime, 4.0);
    EXPECT_DOUBLE_EQ(clip.fileInfo->totalTime, 4.0);
    EXPECT_DOUBLE_EQ(clip.audioInfo->audioSize, 1024);
    EXPECT_DOUBLE_EQ(clip.fileInfo->size, 1024);
    EXPECT_EQ(clip.fileInfo->videoStream, 0);
    EXPECT_TRUE(videos.empty());
}

TEST_F(MediaImporterTest, RefusesDuplicatesOtherKindsAndFilesThatDoNotDecode)
{
    const QString clip = file("clip.mp4", 10);
    const QString song = file("song.mp3", 10);
    ASSERT_EQ(importer.importFile(clip, {}, kVideo), Result::Added);
    ASSERT_EQ(importer.importFile(song, {}, kAudio), Result::Added);
    probes.clear();
    const struct {
        const char *what;
        QString path;
        int kind;
        Result result;
    } cases[] = {
        {"the same clip again", clip, kVideo, Result::Duplicate},
        {"the same song again", song, kAudio, Result::Duplicate},
        {"kind 0", clip, 0, Result::NotForAList},
        {"no kind", clip, kNoKind, Result::NotForAList},
        {"kind 4", clip, 4, Result::NotForAList},
        {"a clip that does not decode", file("broken.mp4", 10), kVideo, Result::DecodeFailed},
        {"a song that does not decode", file("broken.wav", 10), kAudio, Result::DecodeFailed},
        {"a picture that does not decode", file("broken.png", 10), kPicture, Result::DecodeFailed},
    };
    for (const auto &k : cases)
        EXPECT_EQ(importer.importFile(k.path, {}, k.kind), k.result) << k.what;
    EXPECT_EQ(videos.size(), 1u);
    EXPECT_EQ(audio.size(), 1u);
    EXPECT_TRUE(images.empty());
    // Only the files that are not known yet were probed.
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_TRUE(probes[0].first.endsWith("broken.mp4"));
    EXPECT_TRUE(probes[1].first.endsWith("broken.wav"));
}

// The thumbnail an import made is reused by the next import of the same
// file (after its entry was deleted, or in a project opened again): the
// probe is asked for none. A thumbnail that is not there, or empty, is made.
TEST_F(MediaImporterTest, ImportingAClipAgainReusesItsThumbnail)
{
    QDir().mkpath(dir.filePath("thumbs"));
    const QString path = file("clip.mp4", 10);
    ASSERT_EQ(importer.importFile(path, {}, kVideo), Result::Added);
    const QString thumbnail = videos[0]->imageName;
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].second, thumbnail);
    file("thumbs/" + QFileInfo(thumbnail).fileName(), 100);  // the probe's writing
    for (int again = 0; again < 3; ++again) {
        videos.clear();
        ASSERT_EQ(importer.importFile(path, {}, kVideo), Result::Added);
        EXPECT_EQ(videos[0]->imageName, thumbnail);
        EXPECT_EQ(probes.back().second, "") << "no thumbnail asked for";
    }
    EXPECT_EQ(QDir(dir.filePath("thumbs")).entryList(QDir::Files).size(), 1);

    file("thumbs/" + QFileInfo(thumbnail).fileName(), 0);  // a thumbnail that was never written
    videos.clear();
    ASSERT_EQ(importer.importFile(path, {}, kVideo), Result::Added);
    EXPECT_EQ(probes.back().second, thumbnail);
}

TEST_F(MediaImporterTest, APictureStandsForThirtySecondsWithPlainAndFlippedThumbnails)
{
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 1920; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));  // red top half
    const QString path = dir.filePath("still.png");
    ASSERT_TRUE(picture.save(path));

    ASSERT_EQ(importer.importFile(path, "bm", kPicture), Result::Added);
    ASSERT_EQ(importer.importFile(path, "bm", kPicture), Result::Duplicate);
    EXPECT_TRUE(probes.empty());
    ASSERT_EQ(images.size(), 1u);
    const ImageInfo &entry = *images[0];
    EXPECT_EQ(entry.path, path);
    EXPECT_EQ(entry.imageName, "still.png");
    EXPECT_EQ(entry.pathBM, "bm");
    ASSERT_NE(entry.nodeInfo, nullptr);
    EXPECT_EQ(entry.nodeInfo->videoPath, path);
    EXPECT_EQ(entry.nodeInfo->imageName, path);
    EXPECT_DOUBLE_EQ(entry.nodeInfo->videoTime, 30.0);
    EXPECT_EQ(entry.nodeInfo->fileInfo->frameWidth, 1920);
    EXPECT_EQ(entry.nodeInfo->fileInfo->frameHeight, 1080);
    EXPECT_EQ(entry.image.size(), QSize(400, 300));
    EXPECT_EQ(entry.image2.size(), QSize(400, 300));
    EXPECT_EQ(QColor(entry.image.pixel(200, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(entry.image.pixel(200, 290)), QColor(Qt::blue));
    EXPECT_EQ(QColor(entry.image2.pixel(200, 10)), QColor(Qt::blue));
    EXPECT_EQ(QColor(entry.image2.pixel(200, 290)), QColor(Qt::red));
}

// At start the thumbnail folder keeps its most recently used files within
// the bounds; the others go.
TEST(ThumbnailCacheTest, TrimKeepsTheMostRecentlyUsedWithinTheBounds)
{
    QTemporaryDir dir;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto make = [&](int n, int bytes) {
        const QString path = dir.filePath(QStringLiteral("t%1.png").arg(n));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        file.close();
        const utimbuf times{time_t(now - 1000 + n), time_t(now - 1000 + n)};  // t0 oldest
        EXPECT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    };
    for (int n = 0; n < 300; ++n)
        make(n, 100);
    QDir(dir.path()).mkdir("folder");
    EXPECT_EQ(thumbnails::trim(dir.path(), 256, 1 << 20), 44);
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(left.size(), 256);
    EXPECT_FALSE(left.contains("t43.png"));
    EXPECT_TRUE(left.contains("t44.png"));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir()) << "folders stay";

    // Reusing one makes it the most recent; a byte bound of 10 files keeps it.
    EXPECT_TRUE(thumbnails::reuse(dir.filePath("t44.png")));
    EXPECT_EQ(thumbnails::trim(dir.path(), 256, 1000), 246);
    left = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(left.size(), 10);
    EXPECT_TRUE(left.contains("t44.png"));
    EXPECT_TRUE(left.contains("t299.png"));
    EXPECT_FALSE(thumbnails::reuse(dir.filePath("t0.png")));
}

}  // namespace
