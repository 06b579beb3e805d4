// The application's settings store (QSettings) guarded before its first use.
#include "BoundedRead.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <sys/stat.h>

namespace boundedread {

namespace {
// Names tried for a store set aside: "<name>.unreadable", then "-2" and on.
constexpr int kAsideNames = 9;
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
        bool done = false;
        for (int n = 1; n <= kAsideNames && !done; ++n) {
            const QByteArray aside = name + ".unreadable" + (n > 1 ? "-" + QByteArray::number(n) : QByteArray());
            done = std::rename(name.constData(), aside.constData()) == 0;
            if (done)
                qWarning("The settings store %s is no settings file; it was moved to %s and the settings start afresh",
                         name.constData(), aside.constData());
        }
        if (done)
            ++moved;
        else
            qWarning("The settings store %s is no settings file and cannot be moved aside", name.constData());
    }
    return moved;
}

}  // namespace boundedread
