// The import's rules without a window: kinds by extension, the open panels'
// types and keys, the entries a folder import takes, thumbnail names (one
// per source) and the decode-failure text.
#include "MediaImportRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

// Each open command offers exactly its list of types (in this order, "m4v"
// twice among the videos), a file of any of them is sorted into that list by
// its lower-cased extension, and each list remembers its folder under its key.
TEST(MediaImportRulesTest, OffersEachListsTypesAndRemembersItsFolderUnderItsKey)
{
    const QStringList pictures = {"jpg", "png", "bmp", "JPG", "BMP", "PNG"};
    const QStringList audio = {"ape", "mp3", "aac", "wav", "m4a", "ac3", "amr", "mp2", "wma", "flac", "aiff", "mka"};
    const QStringList videos = {"pvr", "ogg", "ogv", "webm", "dv",  "wmv",  "3gp", "3g2", "mov",  "vob",
                                "mpg", "asf", "flv", "avi",  "rm",  "rmvb", "mp4", "mkv", "m4v",  "tod",
                                "mod", "ts",  "tp",  "trp",  "m2ts", "mts", "mxf", "mpeg", "m4v", "f4v"};
    const struct {
        int kind;
        const QStringList &types;
        const char *key;
    } cases[] = {{kVideo, videos, "videoPath"}, {kAudio, audio, "audioPath"}, {kPicture, pictures, "imagePath"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(typesOf(k.kind), k.types);
        EXPECT_EQ(pathKeyOf(k.kind), k.key);
        for (const QString &type : k.types) {
            EXPECT_EQ(kindOfPath("/m/a." + type), k.kind) << type.toStdString();
            EXPECT_EQ(kindOfPath("/m/a." + type.toUpper()), k.kind) << type.toStdString();
        }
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

// One thumbnail name per source as it is: the same file gives the same
// name at any time; another file of the same name, or the file changed,
// another one.
TEST(MediaImportRulesTest, NamesOneThumbnailPerSourceAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("one");
    QDir(dir.path()).mkpath("two");
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString one = write("one/clip.final.mp4", "first");
    const QString two = write("two/clip.final.mp4", "first");
    const QString first = thumbnailPath("/thumbs", one);
    EXPECT_TRUE(first.startsWith("/thumbs/clip.final-")) << first.toStdString();
    EXPECT_TRUE(first.endsWith(".png"));
    EXPECT_EQ(QFileInfo(first).fileName().size(), QString("clip.final-").size() + 16 + 4);
    EXPECT_EQ(thumbnailPath("/thumbs", one), first) << "the same file, later";
    EXPECT_EQ(thumbnailPath("/thumbs", dir.filePath("one/../one/clip.final.mp4")), first) << "the same file, another way";
    EXPECT_NE(thumbnailPath("/thumbs", two), first) << "another file of the same name";
    write("one/clip.final.mp4", "changed, longer");
    EXPECT_NE(thumbnailPath("/thumbs", one), first) << "the file changed";

    // A name as long as a file's may be leaves room for the key.
    const QString longName = QString(250, 'n') + ".mp4";
    const QString thumbnail = thumbnailPath("/thumbs", write(longName, "x"));
    EXPECT_LE(QFileInfo(thumbnail).fileName().size(), 200);
    EXPECT_TRUE(QFileInfo(thumbnail).fileName().startsWith(QString(100, 'n') + "-"));
}

TEST(MediaImportRulesTest, TheDecodeFailureTextNamesTheFileOnItsOwnLine)
{
    EXPECT_EQ(decodeFailedText("broken.mp4"), "There is 1 file:\nbroken.mp4\n Decode failed");
    EXPECT_EQ(decodeFailedText("100%2 mix.mp4"), "There is 1 file:\n100%2 mix.mp4\n Decode failed");
}

}  // namespace
