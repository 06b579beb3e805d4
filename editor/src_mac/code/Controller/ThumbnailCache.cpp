/*
 * Uses each file's modification time as its record of last use, so no separate index is needed.
 * reuse stamps a hit with the current time, and trim keeps files from the newest on while they
 * fit.
 */
#include "ThumbnailCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

namespace thumbnails {

bool reuse(const QString &thumbnail)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(thumbnail);
    // lstat looks at the link itself, so a symbolic link is refused even when it points to a
    // regular file.
    if (thumbnail.isEmpty() || ::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return false;
    ::utime(name.constData(), nullptr);  // now: the least recently used go first
    return true;
}

int trim(const QString &folder, int maxFiles, qint64 maxBytes)
{
    if (folder.isEmpty())
        return 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Time);  // newest first
    int kept = 0;
    qint64 bytes = 0;
    int removed = 0;
    for (const QFileInfo &entry : entries) {
        // With maxBytes 100 and sizes 60, 50 and 30, newest first, the 50 goes and the 30 stays,
        // for a total of 90.
        if (kept < maxFiles && bytes + entry.size() <= maxBytes) {
            ++kept;
            bytes += entry.size();
        } else if (QFile::remove(entry.filePath())) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace thumbnails
