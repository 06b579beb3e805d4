// One file into the three lists with a probe of the test's: the value
// objects of each kind, sizes in whole KiB, the duplicate test, kinds no
// list takes, files that do not decode, and the picture thumbnails.
#include "MediaImporter.h"

#include "ImageInfo.h"
#include "MediaImportRules.h"
#include "MediaValueObjects.h"
#include "ThumbnailCache.h"
#include "VideoInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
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
    MediaImporter::ProbeFacts facts{2500000, 640, 360, 1, 1, std::nullopt, QString()};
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
    facts = {4000000, 0, 0, 0, 1, std::nullopt, QString()};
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

// A JPEG of `picture` whose orientation tag says "turn 90 degrees
// clockwise" (the tag a phone writes for a photograph taken upright).
QByteArray turnedJpeg(const QImage &picture)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 95);
    // An APP1 "Exif" segment with one entry: Orientation (0x0112) = 6.
    const QByteArray tiff = QByteArray::fromHex("49492a0008000000010012010300010000000600000000000000");
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment = QByteArray::fromHex("ffe1");
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Pictures are listed as they are shown (orientation tag), with thumbnails
// that keep their proportions and alpha, drawn upright in both renderings.
TEST_F(MediaImporterTest, APictureStandsForThirtySecondsWithUprightFittedThumbnails)
{
    // Blue with a red first half: the top half, or the left one.
    const auto halves = [](QSize size, bool leftRight) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QPainter(&picture).fillRect(leftRight ? QRect(0, 0, size.width() / 2, size.height())
                                              : QRect(0, 0, size.width(), size.height() / 2),
                                    Qt::red);
        return picture;
    };
    // 1920 x 1080, red top half, blue bottom half.
    const QString still = dir.filePath("still.png");
    ASSERT_TRUE(halves({1920, 1080}, false).save(still));
    // 320 x 180 stored, red left half, blue right half, tagged to be shown
    // turned clockwise: 180 x 320, red top, blue bottom.
    const QImage sides = halves({320, 180}, true);
    const QString photo = dir.filePath("photo.jpg");
    {
        QFile out(photo);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(turnedJpeg(sides));
    }
    // A transparent 400 x 300 picture with a red box at 60 % in its middle.
    QImage box(400, 300, QImage::Format_ARGB32);
    box.fill(Qt::transparent);
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 300; ++x)
            box.setPixel(x, y, qRgba(255, 0, 0, 153));
    const QString overlay = dir.filePath("box.png");
    ASSERT_TRUE(box.save(overlay));

    struct Probe {
        int x, y;
        QRgb colour;  // exact, or alpha and red only for the half-transparent box
    };
    struct Case {
        QString path;
        QSize size;
        std::vector<Probe> probes;
    };
    const QRgb clear = qRgba(0, 0, 0, 0), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const Case cases[] = {
        // Fitted into 400 x 300: 400 x 225 from y 37.5.
        {still, {1920, 1080}, {{200, 10, clear}, {200, 60, red}, {200, 250, blue}, {200, 290, clear}}},
        // 169 x 300 from x 115.6.
        {photo, {180, 320}, {{50, 150, clear}, {200, 40, red}, {200, 260, blue}, {350, 150, clear}}},
        {overlay, {400, 300}, {{50, 50, clear}, {200, 150, qRgba(255, 0, 0, 153)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_EQ(importer.importFile(c.path, "bm", kPicture), Result::Added);
        ASSERT_EQ(importer.importFile(c.path, "bm", kPicture), Result::Duplicate);
        const ImageInfo &entry = *images.back();
        EXPECT_EQ(entry.path, c.path);
        EXPECT_EQ(entry.pathBM, "bm");
        ASSERT_NE(entry.nodeInfo, nullptr);
        EXPECT_EQ(entry.nodeInfo->videoPath, c.path);
        EXPECT_EQ(entry.nodeInfo->imageName, c.path);
        EXPECT_DOUBLE_EQ(entry.nodeInfo->videoTime, 30.0);
        EXPECT_EQ(entry.nodeInfo->fileInfo->frameWidth, c.size.width());
        EXPECT_EQ(entry.nodeInfo->fileInfo->frameHeight, c.size.height());
        EXPECT_EQ(entry.image.size(), QSize(400, 300));
        EXPECT_EQ(entry.image2, entry.image);
        const QImage image = entry.image.convertToFormat(QImage::Format_ARGB32);
        for (const Probe &p : c.probes) {
            const QRgb seen = image.pixel(p.x, p.y);
            SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
            EXPECT_NEAR(qAlpha(seen), qAlpha(p.colour), 3);
            if (qAlpha(p.colour) == 0)
                continue;
            EXPECT_NEAR(qRed(seen), qRed(p.colour), 12);
            EXPECT_NEAR(qGreen(seen), qGreen(p.colour), 12);
            EXPECT_NEAR(qBlue(seen), qBlue(p.colour), 12);
        }
    }
    EXPECT_TRUE(probes.empty());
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
