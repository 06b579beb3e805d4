#include "AtomicFile.h"

#include <QSaveFile>

namespace atomicfile {

bool writeAll(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile buffers small writes, and commit() moves a file into place
    // even when the buffer's last write failed (a full disk): check first.
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace atomicfile
