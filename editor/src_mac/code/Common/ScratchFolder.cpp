#include "ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kPrivateMode = 0700;  // this user alone reads, writes and enters
const QString kImages = QStringLiteral("/Images");

// Whether path is (or has just been made) a folder this user owns, reached
// without following a link, with mode 0700.
bool ownPrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), kPrivateMode) != 0 && errno != EEXIST)
        return false;
    struct stat seen {};
    if (::lstat(native.constData(), &seen) != 0 || !S_ISDIR(seen.st_mode) || seen.st_uid != ::geteuid())
        return false;
    if ((seen.st_mode & 07777) == kPrivateMode)
        return true;
    // The mode is set on what was checked: the same folder, not a link put
    // in its place since.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino;
    const bool ok = same && ::fchmod(fd, kPrivateMode) == 0;
    ::close(fd);
    return ok;
}

bool ownPrivateFolders(const QString &base)
{
    return ownPrivateFolder(base) && ownPrivateFolder(base + kImages);
}

}  // namespace

QString ScratchFolder::prepareImagesFolder(const QString &base)
{
    if (base.isEmpty())
        return {};
    if (ownPrivateFolders(base))
        return base + kImages;
    const QString name = QFileInfo(base).fileName();
    for (QStandardPaths::StandardLocation location : {QStandardPaths::RuntimeLocation, QStandardPaths::CacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (folder.isEmpty() || !QDir().mkpath(folder))
            continue;
        const QString own = folder + QLatin1Char('/') + name;
        if (ownPrivateFolders(own)) {
            qWarning("The scratch folder %s is not a folder of this user's own; %s stands in for it",
                     qPrintable(base), qPrintable(own));
            return own + kImages;
        }
    }
    qWarning("The scratch folder %s is not a folder of this user's own, and no folder can stand in for it",
             qPrintable(base));
    return {};
}
