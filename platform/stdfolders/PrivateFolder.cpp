// Making and checking a folder that belongs to this user alone.
#include "StdFolders.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stdfolders {

namespace {

constexpr mode_t kPrivateMode = 0700;  // this user alone reads, writes and enters

}  // namespace

bool makePrivateFolder(const QString &path, WiderRights wider)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), kPrivateMode) != 0 && errno != EEXIST)
        return false;
    struct stat seen {};
    if (::lstat(native.constData(), &seen) != 0 || !S_ISDIR(seen.st_mode) || seen.st_uid != ::geteuid())
        return false;
    if ((seen.st_mode & 07777) == kPrivateMode)
        return true;
    if (wider == WiderRights::Refuse)
        return false;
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

}  // namespace stdfolders
