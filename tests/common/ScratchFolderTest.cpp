// The fixed scratch folder lies where every user can put something first:
// only a folder of this user's own is taken, else one in the user's runtime
// folder stands in.
#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 12345;  // owner of a folder made for another user

// Qt's message handler is a plain function pointer and cannot capture anything, so the collected
// texts live in a static list.
std::vector<std::string> &warnings()
{
    static std::vector<std::string> seen;
    return seen;
}

void collectWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings().push_back(text.toStdString());
}

// lstat() does not follow links, so a link to a good folder fails the S_ISDIR test. The mode must
// be exactly 0700, with no sticky or set-id bits.
bool isPrivateFolderOfOurs(const QString &path)
{
    struct stat seen {};
    return ::lstat(QFile::encodeName(path).constData(), &seen) == 0 && S_ISDIR(seen.st_mode) &&
           seen.st_uid == ::geteuid() && (seen.st_mode & 07777) == 0700;
}

TEST(ScratchFolder, OnlyAPrivateFolderOfThisUserIsTaken)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    const QString standIn = runtime + "/Reelshift/Images";
    const QString elsewhere = dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const bool root = ::geteuid() == 0;

    const struct {
        const char *what;
        std::function<void(const QString &base)> plant;  // what is at base before
        bool taken;
        bool needsRoot = false;  // to give a folder to another user
    } cases[] = {
        {"nothing", [](const QString &) {}, true},
        {"a folder of ours open to everyone",
         [](const QString &base) {
             ASSERT_TRUE(QDir().mkpath(base));
             // mkpath() is subject to the umask, so the mode is set explicitly. Such a folder is
             // still taken, but afterwards it must be 0700.
             ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0777), 0);
         },
         true},
        {"a link to a folder",
         [&](const QString &base) { ASSERT_TRUE(QFile::link(elsewhere, base)); }, false},
        {"a link to nothing",
         [&](const QString &base) { ASSERT_TRUE(QFile::link(dir.filePath("missing"), base)); }, false},
        {"a file",
         [](const QString &base) {
             QFile file(base);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         false},
        {"a folder of ours whose Images is a link",
         [&](const QString &base) {
             // The base itself is fine here; the link sits one level below, so "Images" needs a
             // check of its own.
             ASSERT_TRUE(QDir().mkpath(base));
             ASSERT_TRUE(QFile::link(elsewhere, base + "/Images"));
         },
         false},
        {"another user's folder",
         [&](const QString &base) {
             ASSERT_TRUE(QDir().mkpath(base + "/Images"));
             ASSERT_EQ(::chown(QFile::encodeName(base + "/Images").constData(), kOtherUser, kOtherUser), 0);
             ASSERT_EQ(::chown(QFile::encodeName(base).constData(), kOtherUser, kOtherUser), 0);
         },
         false, true},
    };
    qInstallMessageHandler(collectWarning);
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue;  // reported below
        // Every case gets a new parent, so nothing planted earlier is seen again.
        const QString parent = dir.filePath(QString("case%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(parent));
        const QString base = parent + "/Reelshift";
        c.plant(base);
        // Cleared after planting, so that only warnings from the call itself are counted.
        warnings().clear();
        const QString images = ScratchFolder::prepareImagesFolder(base);
        if (c.taken) {
            EXPECT_EQ(images, base + "/Images");
            EXPECT_TRUE(isPrivateFolderOfOurs(base));
            EXPECT_TRUE(warnings().empty());
        } else {
            EXPECT_EQ(images, standIn);
            EXPECT_TRUE(isPrivateFolderOfOurs(runtime + "/Reelshift"));
            // A refusal gives exactly one warning, and it names the refused path.
            ASSERT_EQ(warnings().size(), 1u);
            EXPECT_NE(warnings()[0].find(base.toStdString()), std::string::npos) << warnings()[0];
        }
        EXPECT_TRUE(isPrivateFolderOfOurs(images));
        EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing made through a link";
    }
    // Puts Qt's default handler back before the test ends.
    qInstallMessageHandler(nullptr);
    EXPECT_TRUE(ScratchFolder::prepareImagesFolder("").isEmpty());
    // The skip comes last, so the other cases have already been checked by then.
    if (!root)
        GTEST_SKIP() << "another user's folder was not tried: giving a folder to another user needs root";
}

}  // namespace
