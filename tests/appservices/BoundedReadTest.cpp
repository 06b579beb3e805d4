// Reading small files that anything may stand in for, and the settings
// store set aside when it is no settings file.
#include "BoundedRead.h"

#include "ReaderChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(BoundedRead, OnlyARegularFileWithinTheBoundIsRead)
{
    QTemporaryDir dir;
    write(dir.filePath("small"), "12345678");
    write(dir.filePath("empty"), "");
    ASSERT_EQ(::symlink("small", QFile::encodeName(dir.filePath("link")).constData()), 0);
    ASSERT_EQ(::symlink("missing", QFile::encodeName(dir.filePath("dangling")).constData()), 0);
    QDir(dir.path()).mkdir("folder");
    const struct {
        const char *name;
        qint64 bound;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"small", 8, "12345678"}, {"small", 7, std::nullopt},   {"empty", 0, ""},
        {"link", 8, "12345678"},  {"dangling", 8, std::nullopt}, {"folder", 1 << 20, std::nullopt},
        {"missing", 8, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.bound));
        EXPECT_EQ(boundedread::readRegularFile(dir.filePath(c.name), c.bound), c.bytes);
        EXPECT_EQ(boundedread::isSmallRegularFile(dir.filePath(c.name), c.bound), c.bytes.has_value());
    }
    EXPECT_FALSE(boundedread::readRegularFile("/dev/zero", 1 << 20));
    EXPECT_FALSE(boundedread::readRegularFile("", 8));

    testsupport::FifoWatchdog fifo(dir.filePath("fifo").toStdString());
    ASSERT_TRUE(fifo.Made());
    EXPECT_FALSE(boundedread::readRegularFile(dir.filePath("fifo"), 1 << 20));
    EXPECT_FALSE(boundedread::isSmallRegularFile(dir.filePath("fifo"), 1 << 20));
    EXPECT_FALSE(fifo.Fired()) << "the reader waited on the FIFO";
}

TEST(BoundedRead, AFileLargerThanTheBoundIsNotRead)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("huge"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(256) << 20));  // sparse
    file.close();
    const long long before = testsupport::BytesReadSoFar();
    EXPECT_FALSE(boundedread::readRegularFile(file.fileName(), 1 << 20));
    EXPECT_LT(testsupport::BytesReadSoFar() - before, 2 << 20);
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
        // QSettings takes its folder from the environment once a process:
        // an earlier case of this program may have fixed another.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, home_.filePath("config"));
        QCoreApplication::setOrganizationName("CutDeskTest");
        QCoreApplication::setApplicationName("Store");
        QDir().mkpath(home_.filePath("config/CutDeskTest"));
    }
    QTemporaryDir home_;
};

TEST_F(SettingsStore, TheFilesAreThoseQSettingsReads)
{
    const QStringList files = boundedread::settingsStoreFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], QSettings().fileName());
    EXPECT_EQ(files[1], home_.filePath("config/CutDeskTest.conf"));
}

// What stands in the store's place (a FIFO, a 200 MB file, a folder, a
// link to a FIFO) is moved aside, and the settings then read and write
// afresh; a store within the bound stays, and a link's target is never moved.
TEST_F(SettingsStore, AStoreThatIsNoSettingsFileIsSetAside)
{
    const QStringList files = boundedread::settingsStoreFiles();
    const QString store = files[0], organisation = files[1];
    {
        SCOPED_TRACE("FIFOs");
        testsupport::FifoWatchdog own(store.toStdString()), shared(organisation.toStdString());
        ASSERT_TRUE(own.Made() && shared.Made());
        EXPECT_EQ(boundedread::setAsideUnreadableSettingsStore(), 2);
        QSettings().setValue("key", 1);
        EXPECT_EQ(QSettings().value("key").toInt(), 1);
        EXPECT_FALSE(own.Fired() || shared.Fired()) << "a store was waited on";
        EXPECT_TRUE(QFileInfo(store + ".unreadable").exists());
    }
    {
        SCOPED_TRACE("a 200 MB store, a folder");
        QFile::remove(store);
        QFile big(store);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(qint64(200) << 20));
        big.close();
        QFile::remove(organisation);
        ASSERT_TRUE(QDir().mkdir(organisation));
        EXPECT_EQ(boundedread::setAsideUnreadableSettingsStore(), 2);
        EXPECT_FALSE(QFileInfo::exists(store));
        EXPECT_EQ(QFileInfo(store + ".unreadable").size(), qint64(200) << 20) << "the earlier one is replaced";
        EXPECT_TRUE(QFileInfo(organisation + ".unreadable-2").isDir()) << "the FIFO before it keeps its name";
        EXPECT_FALSE(QFileInfo::exists(organisation));
    }
    {
        SCOPED_TRACE("a store and a link to one");
        write(store, "[General]\nkept=2\n");
        write(home_.filePath("elsewhere.conf"), "[General]\nkey=3\n");
        ASSERT_EQ(::symlink(QFile::encodeName(home_.filePath("elsewhere.conf")).constData(),
                            QFile::encodeName(organisation).constData()),
                  0);
        EXPECT_EQ(boundedread::setAsideUnreadableSettingsStore(), 0);
        EXPECT_EQ(QSettings().value("kept").toInt(), 2);
    }
    {
        SCOPED_TRACE("a link to a FIFO");
        QFile::remove(organisation);
        QFile::remove(organisation + ".unreadable");
        testsupport::FifoWatchdog fifo(home_.filePath("fifo.conf").toStdString());
        ASSERT_EQ(::symlink(QFile::encodeName(home_.filePath("fifo.conf")).constData(),
                            QFile::encodeName(organisation).constData()),
                  0);
        EXPECT_EQ(boundedread::setAsideUnreadableSettingsStore(), 1);
        EXPECT_TRUE(QFileInfo(organisation + ".unreadable").isSymLink());
        EXPECT_TRUE(QFileInfo::exists(home_.filePath("fifo.conf"))) << "the link's target stays";
        EXPECT_FALSE(fifo.Fired());
    }
}

// A link in the place of the application's own store: QSettings would write
// the settings through it into whatever file it leads to (a copy of a system
// file became eight lines of settings). The link gives way to a regular file
// holding what it led to when that is a store, and its target is never
// written, nor made where it is missing.
TEST_F(SettingsStore, ALinkInTheStoresPlaceIsReplacedAndItsTargetNeverWritten)
{
    const QString store = boundedread::settingsStoreFiles().at(0);
    const QByteArray system = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n";
    const QByteArray settings = "[General]\nkept=2\n";
    const struct {
        const char *what;
        std::optional<QByteArray> target;  // none: the link dangles
        bool keeps;                        // the store reads the target's settings
    } cases[] = {
        {"a link to a copy of a system file", system, false},
        {"a link to a settings file", settings, true},
        {"a dangling link", std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = home_.filePath("target.conf");
        QFile::remove(target);
        QFile::remove(store);
        if (c.target)
            write(target, *c.target);
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(store).constData()), 0);

        boundedread::prepareSettingsStore();
        {
            QSettings defaults;
            defaults.setValue("appName", "CutDesk");
            defaults.sync();
            EXPECT_EQ(defaults.status(), QSettings::NoError);
        }
        const QFileInfo written(store);
        EXPECT_FALSE(written.isSymLink());
        EXPECT_TRUE(written.isFile());
        EXPECT_EQ(QSettings().value("appName").toString(), "CutDesk");
        EXPECT_EQ(QSettings().value("kept").toInt(), c.keeps ? 2 : 0);
        if (c.target) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), *c.target) << "the link's target was written";
        } else {
            EXPECT_FALSE(QFileInfo::exists(target)) << "the link's target was made";
        }
    }
    // A store that is a file of its own stays as it is.
    EXPECT_FALSE(boundedread::replaceLinkedSettingsStore());
}

// Anything but a regular file at the name of the store's lock (a link to
// nowhere, a link to a file, a FIFO, a folder): QSettings could neither make
// its lock there nor read it, and waited for ever at the first write, so
// every application hung at its start. It is cleared before the store is
// read; a link's target is never touched, a folder keeps its files aside,
// and a regular file (another instance's lock) stays.
TEST_F(SettingsStore, ALockThatIsNoFileIsClearedBeforeTheStoreIsRead)
{
    const QString store = boundedread::settingsStoreFiles().at(0);
    const QString lock = store + ".lock";
    const QString target = home_.filePath("target");
    const QByteArray lockName = QFile::encodeName(lock);
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const struct {
        const char *what;
        std::function<bool()> make;
        const char *aside;  // where it goes, when it is kept aside
    } cases[] = {
        {"a link to nowhere",
         [&] { return ::symlink(QFile::encodeName(target).constData(), lockName.constData()) == 0; }, nullptr},
        {"a link to a file",
         [&] {
             write(target, "12345\nhost\napp\n");
             return ::symlink(QFile::encodeName(target).constData(), lockName.constData()) == 0;
         },
         nullptr},
        {"a FIFO", [&] { return ::mkfifo(lockName.constData(), 0600) == 0; }, nullptr},
        {"a folder",
         [&] {
             return QDir().mkdir(lock) && QFile(lock + "/kept").open(QIODevice::WriteOnly);
         },
         ".unreadable"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target);
        ASSERT_TRUE(c.make());
        const QByteArray targetBefore = contents(target);

        boundedread::prepareSettingsStore();
        struct stat st {};
        // Asserted: with the lock still there, the write below would never end.
        ASSERT_NE(::lstat(lockName.constData(), &st), 0) << "the lock's name is still taken";
        {
            QSettings settings;
            settings.setValue("appName", "CutDesk");
            settings.sync();
            EXPECT_EQ(settings.status(), QSettings::NoError);
        }
        EXPECT_EQ(QSettings().value("appName").toString(), "CutDesk");
        EXPECT_EQ(contents(target), targetBefore)
            << "the link's target was touched";
        if (c.aside)
            EXPECT_TRUE(QFileInfo::exists(lock + c.aside + "/kept")) << "the folder's file is lost";
    }
    // Another instance's lock, a regular file, stays.
    write(lock, "12345\nhost\napp\n");
    boundedread::prepareSettingsStore();
    EXPECT_TRUE(QFileInfo(lock).isFile());
}

// Qt's file dialog keeps its own store beside ours; a dangling link at its
// lock froze the editor once its Add Files dialog was closed.
TEST_F(SettingsStore, TheFileDialogsLockIsClearedToo)
{
    const QString lock = home_.filePath("config/QtProject.conf.lock");
    const QByteArray lockName = QFile::encodeName(lock);
    ASSERT_EQ(::symlink(QFile::encodeName(home_.filePath("nowhere")).constData(), lockName.constData()), 0);

    boundedread::prepareSettingsStore();
    struct stat st {};
    // Asserted: with the lock still there, the write below would never end.
    ASSERT_NE(::lstat(lockName.constData(), &st), 0) << "the file dialog's lock is still taken";
    QSettings dialogStore(QSettings::UserScope, "QtProject");
    EXPECT_EQ(QFileInfo(dialogStore.fileName()).absoluteFilePath(),
              QFileInfo(home_.filePath("config/QtProject.conf")).absoluteFilePath());
    dialogStore.setValue("FileDialog/lastVisited", "file:///tmp");
    dialogStore.sync();
    EXPECT_EQ(dialogStore.status(), QSettings::NoError);
}

// Another instance may make its lock between this one finding a link at the
// name and clearing it: the lock it made stays.
TEST_F(SettingsStore, ALockMadeWhileTheNameIsClearedStays)
{
    const QString lock = boundedread::settingsStoreFiles().at(0) + ".lock";
    const QByteArray lockName = QFile::encodeName(lock);
    ASSERT_EQ(::symlink("/nowhere", lockName.constData()), 0);
    boundedread::setLockCheckedHookForTesting([&] {
        ::unlink(lockName.constData());
        write(lock, "12345\nhost\napp\n");
    });
    boundedread::clearSettingsStoreLocks();
    boundedread::setLockCheckedHookForTesting({});

    EXPECT_TRUE(QFileInfo(lock).isFile()) << "the other instance's lock was removed";
    QFile kept(lock);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "12345\nhost\napp\n");
    EXPECT_EQ(QDir(QFileInfo(lock).path()).entryList({"*.clearing-*"}, QDir::AllEntries | QDir::System).size(), 0)
        << "a name taken while clearing was left behind";
}

}  // namespace
