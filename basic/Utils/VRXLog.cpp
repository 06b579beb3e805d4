#include "VRXLog.h"

#include "UIAction.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Appends the bytes to the regular file at path (made, 0600, when missing).
// A link at the name is never followed, and anything else there (a FIFO, a
// folder) is refused without waiting on it.
bool appendToOwnFile(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (!ok)
            break;
        at += n;
        left -= n;
    }
    return ::close(fd) == 0 && ok;
}

}  // namespace

bool VRXLog::Log(const QString &message)
{
    return LogIn(UIAction::sysTmpPath, message);
}

bool VRXLog::LogIn(const QString &folder, const QString &message)
{
    if (folder.isEmpty())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = folder + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
    const QByteArray line =
        (now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\t') + message + QLatin1Char('\n')).toUtf8();
    return appendToOwnFile(path, line);
}
