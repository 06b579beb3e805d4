// The Basic editor's UIAction operations the window uses: times as text,
// trimming a buffer, folders made with their parents, and the snapshot's
// file name and picture type.
#include "UIAction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(BasicUIAction, TimeFormatBySecond)
{
    const struct {
        int seconds;
        const char *text;
    } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {60, "00:01:00"}, {3599, "00:59:59"},
                 {3600, "01:00:00"}, {3661, "01:01:01"}, {360000, "100:00:00"}, {-5, "00:00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(UIAction::timeFormatBySecond(c.seconds), c.text) << c.seconds;
}

TEST(BasicUIAction, TrimInPlace)
{
    const struct {
        const char *in, *out;  // out null: the answer is null
    } cases[] = {{"", nullptr}, {"   ", nullptr}, {" \t\n\v\f\r", nullptr}, {"abc", "abc"}, {"  abc", "abc"},
                 {"abc \t\n", "abc"}, {" \ta b\r\n", "a b"}, {"x", "x"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        char buffer[32];
        std::strcpy(buffer, c.in);
        char *answer = UIAction::trim(buffer);
        if (!c.out) {
            EXPECT_EQ(answer, nullptr);
            continue;
        }
        EXPECT_EQ(answer, buffer);
        EXPECT_STREQ(buffer, c.out);
    }
    EXPECT_EQ(UIAction::trim(nullptr), nullptr);
}

TEST(BasicUIAction, OutputFolderIsMadeWithItsParents)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath("a/b/c");
    UIAction::creatOutputDirectory(deep);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    UIAction::creatOutputDirectory(deep);  // already there
    EXPECT_TRUE(QFileInfo(deep).isDir());
    // A regular file in the way stays a file.
    QFile file(dir.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UIAction::creatOutputDirectory(dir.filePath("plain"));
    EXPECT_TRUE(QFileInfo(dir.filePath("plain")).isFile());
}

TEST(BasicUIAction, SnapshotNamesNeverReplaceAFile)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    auto touch = [&](const char *name) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch("00007.png");
    touch("00008.png");
    touch("00000.jpg");
    const struct {
        int index;
        const char *format;
        const char *name;
        int indexAfter;
        int type;
    } cases[] = {
        {7, "png", "00009.png", 9, 4},  // 00007.png and 00008.png exist
        {7, "jpg", "00007.jpg", 7, 3},
        {0, "jpg", "00001.jpg", 1, 3},
        {8, "bmp", "00008.bmp", 8, 1},
        {123456, "gif", "123456.gif", 123456, 1},
        {-3, "bmp", "00000.bmp", 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int index = c.index;
        const QString path = UIAction::nextPhotoPath(folder, index, c.format);
        EXPECT_EQ(QFileInfo(path).fileName(), c.name);
        EXPECT_EQ(index, c.indexAfter);
        EXPECT_EQ(QFileInfo(path).path(), folder);
        EXPECT_EQ(UIAction::photoTypeForFormat(c.format), c.type);
    }
    // 7 and "png" with nothing there: 00007.png.
    QTemporaryDir empty;
    int index = 7;
    EXPECT_EQ(QFileInfo(UIAction::nextPhotoPath(empty.path(), index, "png")).fileName(), "00007.png");
    EXPECT_EQ(index, 7);
    // A link at a name takes it, also one that leads nowhere.
    ASSERT_TRUE(QFile::link(empty.filePath("nowhere.png"), empty.filePath("00007.png")));
    EXPECT_EQ(QFileInfo(UIAction::nextPhotoPath(empty.path(), index, "png")).fileName(), "00008.png");
    EXPECT_EQ(index, 8);
}

}  // namespace
