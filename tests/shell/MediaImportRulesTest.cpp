// The import's rules without a window: kinds by extension, the open panels'
// types and keys, the entries a folder import takes, thumbnail names (time
// zone, a second clip of the same name) and the decode-failure text.
#include "MediaImportRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace mediaimport;

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(MediaImportRulesTest, SortsAFileByItsLowerCasedExtension)
{
    const struct {
        const char *path;
        int kind;
    } cases[] = {
        {"/m/clip.mp4", kVideo},       {"/m/CLIP.MP4", kVideo},        {"/m/a.m2ts", kVideo},
        {"/m/a.tar.mkv", kVideo},      {"/m/p.jpg", kPicture},         {"/m/P.JPG", kPicture},
        {"/m/p.Png", kPicture},        {"/m/s.flac", kAudio},          {"/m/s.AIFF", kAudio},
        {"/m/notes.txt", kNoKind},     {"/m/noextension", kNoKind},    {"/m/.mp4", kNoKind},
        {"/m/p.jpeg", kNoKind},        {"/m/dir.mp4/", kNoKind},
    };
    for (const auto &k : cases)
        EXPECT_EQ(kindOfPath(k.path), k.kind) << k.path;
}

TEST(MediaImportRulesTest, OffersEachListsTypesAndRemembersItsFolderUnderItsKey)
{
    EXPECT_EQ(pictureTypes().size(), 6);
    EXPECT_EQ(audioTypes().size(), 12);
    EXPECT_EQ(videoTypes().size(), 30);
    EXPECT_EQ(QSet<QString>(videoTypes().begin(), videoTypes().end()).size(), 29);
    const struct {
        int kind;
        const QStringList *types;
        const char *key;
    } cases[] = {{kVideo, &videoTypes(), "videoPath"},
                 {kAudio, &audioTypes(), "audioPath"},
                 {kPicture, &pictureTypes(), "imagePath"}};
    for (const auto &k : cases) {
        EXPECT_EQ(&typesOf(k.kind), k.types);
        EXPECT_EQ(pathKeyOf(k.kind), k.key);
    }
    for (int kind : {0, int(kNoKind), 4}) {
        EXPECT_TRUE(typesOf(kind).isEmpty());
        EXPECT_TRUE(pathKeyOf(kind).isEmpty());
    }
}

TEST(MediaImportRulesTest, AFolderImportTakesOnlyTheListsFilesDirectlyInside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"b.mp4", "a.MOV", "still.png", "notes.txt", "song.mp3"})
        touch(dir.filePath(name));
    ASSERT_TRUE(QDir(dir.path()).mkpath("inner.mp4"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("deeper"));
    touch(dir.filePath("deeper/c.mp4"));

    EXPECT_EQ(folderEntries(dir.path(), kVideo), QStringList({dir.filePath("a.MOV"), dir.filePath("b.mp4")}));
    EXPECT_EQ(folderEntries(dir.path(), kPicture), QStringList({dir.filePath("still.png")}));
    EXPECT_EQ(folderEntries(dir.path(), kAudio), QStringList({dir.filePath("song.mp3")}));
    EXPECT_TRUE(folderEntries(dir.path(), 0).isEmpty());
    EXPECT_TRUE(folderEntries(dir.filePath("missing"), kVideo).isEmpty());
}

TEST(MediaImportRulesTest, NamesThumbnailsByTheClipAndTheSecondInUtcPlusEight)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 23:59:30 UTC is already the next day in UTC+8.
    const QDateTime now(QDate(2026, 12, 13), QTime(23, 59, 30), QTimeZone::utc());
    const QString first = thumbnailPath(dir.path(), "/one/clip.final.mp4", now);
    EXPECT_EQ(first, dir.filePath("clip.final20261214075930.bmp"));
    // The same local time seen from another zone gives the same stamp.
    EXPECT_EQ(thumbnailPath(dir.path(), "/one/clip.final.mp4", now.toTimeZone(QTimeZone(-5 * 3600))), first);

    // A clip of the same name from another folder in the same second.
    touch(first);
    const QString second = thumbnailPath(dir.path(), "/two/clip.final.mp4", now);
    EXPECT_EQ(second, dir.filePath("clip.final20261214075930-2.bmp"));
    touch(second);
    EXPECT_EQ(thumbnailPath(dir.path(), "/three/clip.final.mp4", now), dir.filePath("clip.final20261214075930-3.bmp"));
    // A later second gives a fresh name.
    EXPECT_EQ(thumbnailPath(dir.path(), "/one/clip.final.mp4", now.addSecs(1)),
              dir.filePath("clip.final20261214075931.bmp"));
}

TEST(MediaImportRulesTest, TheDecodeFailureTextNamesTheFileOnItsOwnLine)
{
    EXPECT_EQ(decodeFailedText("broken.mp4"), "There is 1 file:\nbroken.mp4\n Decode failed");
    EXPECT_EQ(decodeFailedText("100%2 mix.mp4"), "There is 1 file:\n100%2 mix.mp4\n Decode failed");
}

}  // namespace
