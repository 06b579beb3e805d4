// The application's settings store (QSettings) guarded before its first use.
#include "BoundedRead.h"

#include "AtomicFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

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

// Renames `name` to "<name>.unreadable" (replacing an earlier one of the
// same kind; "-2" and on where another kind has that name). The name moved
// to, or empty when it could not be moved.
QByteArray moveAside(const QByteArray &name)
{
    for (int n = 1; n <= kAsideNames; ++n) {
        const QByteArray aside = name + ".unreadable" + (n > 1 ? "-" + QByteArray::number(n) : QByteArray());
        if (std::rename(name.constData(), aside.constData()) == 0)
            return aside;
    }
    return {};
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
    for (const QString &file : settingsStoreFiles()) {
        const QByteArray lock = QFile::encodeName(file) + ".lock";
        struct stat st {};
        if (::lstat(lock.constData(), &st) != 0 || S_ISREG(st.st_mode))
            continue;
        // The link itself goes, never what it leads to; a folder, which may
        // hold someone's files, is moved aside whole.
        QByteArray aside;
        const bool gone = S_ISDIR(st.st_mode) ? !(aside = moveAside(lock)).isEmpty() : ::unlink(lock.constData()) == 0;
        if (!gone) {
            qWarning("The settings store's lock %s is no lock file and cannot be removed; the settings may not be "
                     "saved",
                     lock.constData());
            continue;
        }
        if (aside.isEmpty())
            qWarning("The settings store's lock %s was no lock file (a link or another kind); it was removed",
                     lock.constData());
        else
            qWarning("The settings store's lock %s was a folder; it was moved to %s", lock.constData(),
                     aside.constData());
        ++cleared;
    }
    return cleared;
}

void prepareSettingsStore()
{
    setAsideUnreadableSettingsStore();
    replaceLinkedSettingsStore();
    clearSettingsStoreLocks();
}

}  // namespace boundedread
