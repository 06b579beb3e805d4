/*
 * Small helpers for output folders, pages and file sizes. The default paths build on one another:
 * the photo folder lies in the output folder, which lies in the desktop's videos folder. Working
 * out a path creates nothing.
 */
#include "UIActionShared.h"

#include "CommonClass.h"

#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

namespace {
const QString kStudioFolder = QStringLiteral("Kestrava Studio");
}

void UIActionShared::creatOutputDirectory(const QString &path)
{
    CommonClass::creatOutputDirectory(path);
}

bool UIActionShared::openOutputPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Made first so that there is a folder to show; a failure here is not reported, and the result
    // is that of openUrl alone.
    creatOutputDirectory(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool UIActionShared::openOnePage(const char *address)
{
    return address && CommonClass::openPage(QString::fromUtf8(address));
}

qint64 UIActionShared::getFileSize(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // Integer division drops the remainder: 2500 bytes give 2, and 1023 give 0, the same as an
    // unreadable file.
    return static_cast<qint64>(info.st_size) / 1024;
}

QString UIActionShared::defaultOutputPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1Char('/') + kStudioFolder;
}

QString UIActionShared::defaultPhotoOutputPath()
{
    return defaultOutputPath() + QStringLiteral("/photo");
}

QString UIActionShared::defaultInputPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}
