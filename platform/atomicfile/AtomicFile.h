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

// writeAll for a file that must never be written through a link: whatever
// entry has the name (a symbolic link included) is replaced by a new
// regular file, and a link's target is never opened. A regular file's
// permissions are kept; a new file gets the usual ones (0666 less the
// umask). False on any failure, with the entry there was left as it was.
bool replaceEntry(const QString &path, const QByteArray &data);

// Writes data as a new regular file at path (0666 less the umask) when
// nothing has that name: never replaces a file, never follows a link (a link
// that leads nowhere counts as taken). False when the name is taken or on any
// failure, with no file left behind.
bool createNew(const QString &path, const QByteArray &data);

}  // namespace atomicfile
