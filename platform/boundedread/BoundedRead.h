#pragma once
// Reading the small files a person or another program may have put in the
// place of ours (the settings file, the update feed's address, the settings
// store): only a regular file is read, it is opened without blocking (a
// FIFO or a device in its place is refused at once, never waited on), and
// never more than its bound plus one byte is read. Reentrant.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace boundedread {

// The whole content of the file at `path` (a link is followed) when it is a
// regular file of at most `maxBytes`; nothing when it is missing, cannot be
// opened, is anything but a regular file or is larger.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes);

// Whether `path` names (a link is followed) a regular file of at most
// `maxBytes`, without opening it.
bool isSmallRegularFile(const QString &path, qint64 maxBytes);

// The largest settings store read (QSettings, user scope).
constexpr qint64 kMaxSettingsStoreBytes = qint64(1) << 20;

// The user-scope files of the running application's settings store
// (QSettings' native format: "<config>/<organisation>/<application>.conf",
// then "<config>/<organisation>.conf"), by the names QCoreApplication holds.
QStringList settingsStoreFiles();

// Moves each of settingsStoreFiles() that is there but is no regular file of
// at most kMaxSettingsStoreBytes (a FIFO, a device, a folder, a file larger
// than any store) aside to "<name>.unreadable" (replacing an earlier one of
// its kind; "<name>.unreadable-2" and on where another kind has that name),
// so that QSettings starts that file afresh instead of blocking on it or
// reading it for ever. A link is moved, never its target. Returns how many
// were moved; call it once the application's names are set and before the
// first QSettings.
int setAsideUnreadableSettingsStore();

// Replaces the application's own store (the first of settingsStoreFiles(),
// the file QSettings writes) by a regular file when a symbolic link stands
// in its place: QSettings would write through the link into whatever file
// it leads to. The new file holds what the link led to when that is a
// settings store within kMaxSettingsStoreBytes that QSettings reads without
// a format error, else nothing; the link's target is never written. Returns
// whether a link was replaced.
bool replaceLinkedSettingsStore();

// Clears the way for the lock QSettings takes on each of
// settingsStoreFiles(), and on Qt's own file-dialog store in the same folder
// ("<config>/QtProject.conf"), when it writes it ("<name>.lock", a regular
// file that QLockFile makes and removes): anything else at that name (a
// link, dangling or not, a FIFO, a socket, a device) is removed, and a
// folder is moved aside to "<name>.lock.unreadable", since the lock could
// neither be made nor read there and QSettings would wait on it for ever. A
// link's target is never touched; a regular file (another instance's lock,
// or a stale one, which QLockFile sees to) stays, also one made by another
// instance while this one clears the name. Returns how many were cleared.
int clearSettingsStoreLocks();

// Called by clearSettingsStoreLocks() between finding something other than
// a lock file at a lock's name and clearing it; tests use it to make
// another instance's lock appear in that moment. An empty hook clears it.
void setLockCheckedHookForTesting(std::function<void()> hook);

// The three above, in that order: call it once the application's names are
// set and before the first QSettings.
void prepareSettingsStore();

}  // namespace boundedread
