#pragma once
// Atomic whole-file writes (the "write aside, then move into place" of the
// settings file, the project file and the product information file).
// Reentrant; separate paths may be written on different threads.
#include <QByteArray>
#include <QString>

namespace atomicfile {

// Writes data as the whole content of the file at path: written aside in the
// same folder, checked to have reached the disk in full, then moved into
// place. False on any failure (an empty path, a missing folder, a full disk),
// with no partial file and any earlier file at path left as it was.
bool writeAll(const QString &path, const QByteArray &data);

}  // namespace atomicfile
