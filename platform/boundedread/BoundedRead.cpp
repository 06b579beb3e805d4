/*
 * readRegularFile opens first and then checks the descriptor, so the type and size it tests belong
 * to the very file it reads. isSmallRegularFile asks by path only, so its answer holds just for
 * that moment.
 */
#include "BoundedRead.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace boundedread {

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty() || maxBytes < 0)
        return std::nullopt;
    // Without O_NONBLOCK, opening a FIFO for reading waits for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // The size may change while the file is read: the bound holds whatever
    // the file becomes.
    QByteArray bytes;
    // The spare byte lets an unchanged file reach its end without growing the buffer: 10 bytes get
    // room for 11, and the second read returns 0.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype held = 0;
    for (;;) {
        if (held == bytes.size()) {
            if (held > maxBytes)
                break;
            // With a reported size of 0 and a bound of 10000, the buffer grows from 1 to 4098 to
            // 10001 bytes; filling that last byte proves the file too large.
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, qint64(held) * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + held, size_t(bytes.size() - held));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        held += n;
    }
    ::close(fd);
    if (held > maxBytes)
        return std::nullopt;
    bytes.truncate(held);
    return bytes;
}

bool isSmallRegularFile(const QString &path, qint64 maxBytes)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_size <= maxBytes;
}

}  // namespace boundedread
