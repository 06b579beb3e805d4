/*
 * Looks up each standard folder through one QStandardPaths call in location(). The private
 * temporary folder is different: its path is put together here and handed to makePrivateFolder(),
 * which makes or checks it.
 */
#include "StdFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace stdfolders {

namespace {

QString location(QStandardPaths::StandardLocation where)
{
    return QStandardPaths::writableLocation(where);
}

}  // namespace

QString applicationDataFolder()
{
    return location(QStandardPaths::AppDataLocation);
}

QString cachesFolder()
{
    return location(QStandardPaths::CacheLocation);
}

QString videoFolder()
{
    return location(QStandardPaths::MoviesLocation);
}

QString musicFolder()
{
    return location(QStandardPaths::MusicLocation);
}

QString picturesFolder()
{
    return location(QStandardPaths::PicturesLocation);
}

QString privateTemporaryFolder()
{
    QString name = QCoreApplication::applicationName();
    // A slash in the name would add a level to the path, and makePrivateFolder() needs the parent
    // to exist. With the fallback name, user 1000 gets "<temp>/cutdesk-1000".
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        name = QStringLiteral("cutdesk");
    const QString path = QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') +
                         QString::number(static_cast<qulonglong>(::geteuid()));
    if (makePrivateFolder(path, WiderRights::Refuse))
        return path;
    qWarning("The temporary folder %s is not a private folder of this user's own; it is not used",
             qPrintable(path));
    return {};
}

}  // namespace stdfolders
