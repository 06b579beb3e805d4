/*
 * Both writers create a file with O_EXCL, fill it through writeFully, then sync and close it
 * before they report success. replaceEntry works on a hidden, randomly named file beside the
 * target and renames it over the name; createNew opens the final name itself, so a taken name
 * makes it fail.
 */
#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomicfile {

namespace {

// Tries to make a new file beside the target under an unused name.
constexpr int kNameAttempts = 100;

bool writeFully(int fd, const QByteArray &data)
{
    const char *at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        // An interrupted write took no bytes, so the same range is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

}  // namespace

bool replaceEntry(const QString &path, const QByteArray &data)
{
    const QFileInfo target(path);
    if (path.isEmpty() || target.fileName().isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    // The same folder keeps the rename within one directory: /a/b.conf is prepared as
    // /a/.b.conf.<random>.
    const QByteArray stem = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName());
    QByteArray aside;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        aside = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(aside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name collision is worth another attempt.
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // lstat sees a link as a link, so its target's mode is never copied. fchmod ignores the umask,
    // which may have narrowed the mode at creation.
    struct stat old {};
    if (::lstat(name.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    bool written = writeFully(fd, data) && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    written = ::close(fd) == 0 && written;
    // rename() replaces the directory entry itself: a link there goes, its
    // target stays as it was.
    if (!written || std::rename(aside.constData(), name.constData()) != 0) {
        ::unlink(aside.constData());
        return false;
    }
    return true;
}

bool createNew(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool written = writeFully(fd, data) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written)
        ::unlink(name.constData());
    return written;
}

}  // namespace atomicfile
