// The application's settings store (QSettings) guarded before its first use.
#include "BoundedRead.h"

#include "AtomicFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace boundedread {

namespace {
// Names tried for a store set aside: "<name>.unreadable", then "-2" and on.
constexpr int kAsideNames = 9;

// Whether QSettings reads the bytes as a store without a format error (it
// would then never write its settings back).
bool readsAsSettingsStore(const QByteArray &bytes)
{
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return false;
    QSettings probe(copy.fileName(), QSettings::IniFormat);
    probe.allKeys();
    return probe.status() == QSettings::NoError;
}

// Renames `from` to "<name>.unreadable" (replacing an earlier one of the
// same kind; "-2" and on where another kind has that name). The name moved
// to, or empty when it could not be moved.
QByteArray moveAside(const QByteArray &from, const QByteArray &name)
{
    for (int n = 1; n <= kAsideNames; ++n) {
        const QByteArray aside = name + ".unreadable" + (n > 1 ? "-" + QByteArray::number(n) : QByteArray());
        if (std::rename(from.constData(), aside.constData()) == 0)
            return aside;
    }
    return {};
}

QByteArray moveAside(const QByteArray &name) { return moveAside(name, name); }

std::function<void()> &lockCheckedHook()
{
    static std::function<void()> hook;
    return hook;
}

// The stores whose locks are cleared: ours, and the one Qt's own file
// dialog writes in the same folder ("<config>/QtProject.conf"), whose lock
// QSettings would wait on for ever just the same.
QStringList lockedStoreFiles()
{
    QStringList files = settingsStoreFiles();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!folder.isEmpty())
        files << QStringLiteral("%1/QtProject.conf").arg(folder);
    return files;
}

// Left: a lock file (or nothing) stands at the name, as it should.
enum class LockCleared { Failed, Removed, MovedAside, Left };

// Takes what stands at `lock` away under a name of its own, then looks at
// what was taken: checking the name and removing it by name later could
// remove the live lock another instance made in between. A regular file
// taken so is such a lock and goes back; a folder is kept aside; anything
// else is removed. `aside` receives a folder's new name.
LockCleared takeAwayNonLock(const QByteArray &lock, QByteArray &aside)
{
    static std::atomic<unsigned> serial{0};
    const QByteArray taken = lock + ".clearing-" + QByteArray::number(qint64(::getpid())) + "-" +
                             QByteArray::number(serial.fetch_add(1));
    if (std::rename(lock.constData(), taken.constData()) != 0)
        return errno == ENOENT ? LockCleared::Left : LockCleared::Failed;
    struct stat st {};
    if (::lstat(taken.constData(), &st) != 0)
        return LockCleared::Removed;
    if (S_ISREG(st.st_mode)) {
        // Put back only where no newer lock stands; else the name already
        // has the lock that counts.
        if (::renameat2(AT_FDCWD, taken.constData(), AT_FDCWD, lock.constData(), RENAME_NOREPLACE) != 0)
            ::unlink(taken.constData());
        return LockCleared::Left;
    }
    if (S_ISDIR(st.st_mode)) {
        // Where every aside name is taken, the folder stays under the name
        // it was taken to: the lock's name is free all the same.
        aside = moveAside(taken, lock);
        if (aside.isEmpty())
            aside = taken;
        return LockCleared::MovedAside;
    }
    return ::unlink(taken.constData()) == 0 ? LockCleared::Removed : LockCleared::Failed;
}
}  // namespace

QStringList settingsStoreFiles()
{
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (organisation.isEmpty() || folder.isEmpty())
        return {};
    QStringList files;
    if (!application.isEmpty())
        files << QStringLiteral("%1/%2/%3.conf").arg(folder, organisation, application);
    files << QStringLiteral("%1/%2.conf").arg(folder, organisation);
    return files;
}

int setAsideUnreadableSettingsStore()
{
    int moved = 0;
    for (const QString &file : settingsStoreFiles()) {
        const QByteArray name = QFile::encodeName(file);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || isSmallRegularFile(file, kMaxSettingsStoreBytes))
            continue;
        // rename() replaces an earlier one of the same kind; a name taken by
        // another kind (a folder, say) leaves the next name to try.
        const QByteArray aside = moveAside(name);
        if (!aside.isEmpty()) {
            qWarning("The settings store %s is no settings file; it was moved to %s and the settings start afresh",
                     name.constData(), aside.constData());
            ++moved;
        } else {
            qWarning("The settings store %s is no settings file and cannot be moved aside", name.constData());
        }
    }
    return moved;
}

bool replaceLinkedSettingsStore()
{
    const QStringList files = settingsStoreFiles();
    if (files.isEmpty())
        return false;
    const QString &store = files.first();
    struct stat st {};
    if (::lstat(QFile::encodeName(store).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    // What the link leads to is read (QSettings would read it too), never
    // written; the link itself gives way to a regular file of our own, which
    // keeps those settings when they are settings.
    QByteArray kept = readRegularFile(store, kMaxSettingsStoreBytes).value_or(QByteArray());
    if (!kept.isEmpty() && !readsAsSettingsStore(kept))
        kept.clear();
    if (!atomicfile::replaceEntry(store, kept)) {
        qWarning("The settings store %s is a link and cannot be replaced by a file of its own",
                 QFile::encodeName(store).constData());
        return false;
    }
    qWarning("The settings store %s was a link; a file of its own stands in its place now",
             QFile::encodeName(store).constData());
    return true;
}

int clearSettingsStoreLocks()
{
    int cleared = 0;
    for (const QString &file : lockedStoreFiles()) {
        const QByteArray lock = QFile::encodeName(file) + ".lock";
        struct stat st {};
        if (::lstat(lock.constData(), &st) != 0 || S_ISREG(st.st_mode))
            continue;
        if (lockCheckedHook())
            lockCheckedHook()();
        // The link itself goes, never what it leads to; a folder, which may
        // hold someone's files, is moved aside whole.
        QByteArray aside;
        switch (takeAwayNonLock(lock, aside)) {
        case LockCleared::Left:
            continue;
        case LockCleared::Failed:
            qWarning("The settings store's lock %s is no lock file and cannot be removed; the settings may not be "
                     "saved",
                     lock.constData());
            continue;
        case LockCleared::Removed:
            qWarning("The settings store's lock %s was no lock file (a link or another kind); it was removed",
                     lock.constData());
            break;
        case LockCleared::MovedAside:
            qWarning("The settings store's lock %s was a folder; it was moved to %s", lock.constData(),
                     aside.constData());
            break;
        }
        ++cleared;
    }
    return cleared;
}

void setLockCheckedHookForTesting(std::function<void()> hook) { lockCheckedHook() = std::move(hook); }

void prepareSettingsStore()
{
    setAsideUnreadableSettingsStore();
    replaceLinkedSettingsStore();
    clearSettingsStoreLocks();
}

}  // namespace boundedread
