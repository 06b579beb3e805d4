// The standard folders: where they are, and the private temporary folder,
// which is taken only as a folder of this user's own that no one else may use.
#include "StdFolders.h"

#include "TestApplication.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// lstat looks at the entry itself, so for a link the bits are the link's own and not those of its
// target. The mask drops the file type and keeps the permission bits with setuid, setgid and
// sticky. A path with nothing there gives 0, the same as an entry without rights.
mode_t ModeOf(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What lies at the path before the folder is asked for.
struct FolderCase {
    const char *what;
    std::function<bool(const std::string &path)> prepare;  // false: case cannot be set up here
    bool taken;        // for WiderRights::Refuse
    bool tightened;    // for WiderRights::Tighten
};

// The two flags differ for the own folders with wider rights, 0755 and 0770: refused as they are,
// or taken once brought to 0700. The wider rights are set with chmod because the umask cuts
// mkdir's mode: under 022 a mkdir with 0770 would leave 0750 and test another case.
const FolderCase kFolderCases[] = {
    {"nothing: made 0700", [](const std::string &) { return true; }, true, true},
    {"own folder 0700", [](const std::string &p) { return ::mkdir(p.c_str(), 0700) == 0; }, true, true},
    {"own folder 0755", [](const std::string &p) { return ::mkdir(p.c_str(), 0700) == 0 && ::chmod(p.c_str(), 0755) == 0; },
     false, true},
    {"own folder 0770", [](const std::string &p) { return ::mkdir(p.c_str(), 0700) == 0 && ::chmod(p.c_str(), 0770) == 0; },
     false, true},
    {"link to an own folder 0700",
     [](const std::string &p) { return ::mkdir((p + "-real").c_str(), 0700) == 0 && ::symlink((p + "-real").c_str(), p.c_str()) == 0; },
     false, false},
    {"a file", [](const std::string &p) { return QFile(QString::fromStdString(p)).open(QIODevice::WriteOnly); }, false,
     false},
    {"another user's folder 0700",
     [](const std::string &p) {
         const passwd *nobody = ::getpwnam("nobody");
         // Giving a folder away needs root, so the user is checked first and an ordinary run
         // returns false before making anything. getpwnam gives null where there is no such
         // account, which must be ruled out before its ids are read.
         return ::geteuid() == 0 && nobody && ::mkdir(p.c_str(), 0700) == 0 &&
                ::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
     },
     false, false},
};

TEST(StdFolders, APrivateFolderIsTakenOnlyWhenItIsOwnAndClosed)
{
    for (const FolderCase &c : kFolderCases) {
        for (const auto wider : {stdfolders::WiderRights::Refuse, stdfolders::WiderRights::Tighten}) {
            const bool tighten = wider == stdfolders::WiderRights::Tighten;
            SCOPED_TRACE(std::string(c.what) + (tighten ? ", tightened" : ", refused"));
            // A new folder for each pair of case and treatment, because prepare's mkdir would fail
            // on what the round before left at the path.
            testsupport::TempDir dir;
            const std::string path = dir.File("private");
            if (!c.prepare(path)) {
                ASSERT_NE(::geteuid(), 0u) << "only the case of another user's folder needs root";
                continue;
            }
            // Read before the call, which may change the rights. The 0755 folder must still show
            // 0755 after Refuse, but 0700 after Tighten.
            const mode_t before = ModeOf(path);
            const bool expected = tighten ? c.tightened : c.taken;
            EXPECT_EQ(stdfolders::makePrivateFolder(QString::fromStdString(path), wider), expected);
            if (expected)
                EXPECT_EQ(ModeOf(path), 0700u);
            else
                EXPECT_EQ(ModeOf(path), before) << "a refused folder stays as it was";
        }
    }
}

TEST(StdFolders, ThePrivateTemporaryFolderIsPerUserAndRefusedWhenOpened)
{
    TestApplication<QCoreApplication> app;
    testsupport::TempDir tmp;
    testsupport::ScopedEnvironment environment;
    environment.Set("TMPDIR", tmp.path());
    QCoreApplication::setApplicationName("StdFoldersTest");
    // For user id 1000 the name is StdFoldersTest-1000, so two users who share a temporary folder
    // do not meet at one path.
    const QString expected =
        QString::fromStdString(tmp.path()) + "/StdFoldersTest-" + QString::number(::geteuid());
    EXPECT_EQ(stdfolders::privateTemporaryFolder(), expected);
    EXPECT_EQ(ModeOf(expected.toStdString()), 0700u);
    EXPECT_EQ(stdfolders::privateTemporaryFolder(), expected) << "taken again";

    ASSERT_EQ(::chmod(expected.toUtf8().constData(), 0777), 0);
    // A null QString equals an empty one in Qt, so this holds for either form of "no folder".
    EXPECT_EQ(stdfolders::privateTemporaryFolder(), QString()) << "others may use it now";
    EXPECT_EQ(ModeOf(expected.toStdString()), 0777u) << "and it is left alone";
}

TEST(StdFolders, ApplicationAndUserFoldersFollowTheDesktopSettings)
{
    TestApplication<QCoreApplication> app;
    testsupport::TempDir home;
    const QString h = QString::fromStdString(home.path());
    testsupport::ScopedEnvironment environment;
    environment.Set("HOME", home.path());
    environment.Set("XDG_DATA_HOME", home.path() + "/data");
    environment.Set("XDG_CACHE_HOME", home.path() + "/cache");
    // Points into the test's own home, so that a user-dirs.dirs of whoever runs the tests cannot
    // rename the media folders expected below.
    environment.Set("XDG_CONFIG_HOME", home.path() + "/config");
    QCoreApplication::setOrganizationName("Kestrava Studio");
    QCoreApplication::setApplicationName("CutDeskSuite");
    EXPECT_EQ(stdfolders::applicationDataFolder(), h + "/data/Kestrava Studio/CutDeskSuite");
    EXPECT_EQ(stdfolders::cachesFolder(), h + "/cache/Kestrava Studio/CutDeskSuite");
    EXPECT_EQ(stdfolders::videoFolder(), h + "/Videos");
    EXPECT_EQ(stdfolders::musicFolder(), h + "/Music");
    EXPECT_EQ(stdfolders::picturesFolder(), h + "/Pictures");
    EXPECT_FALSE(QDir(stdfolders::cachesFolder()).exists()) << "paths only: nothing is made";
}

}  // namespace
