#pragma once
// The standard folders the applications use, over QStandardPaths: the
// running application's data and caches folders (named by the application's
// organisation and name), the user's videos, music and pictures folders,
// and a temporary folder private to this user. Paths only: nothing but the
// private temporary folder is created here. Reentrant; the application's
// names are read from QCoreApplication.
#include <QString>

namespace stdfolders {

// The running application's private data folder ("Config.xml" lives there).
QString applicationDataFolder();
// The running application's caches folder.
QString cachesFolder();
// The user's videos, music and pictures folders.
QString videoFolder();
QString musicFolder();
QString picturesFolder();

// "<temp>/<application name>-<uid>" (temp: $TMPDIR, else "/tmp"), made with
// mode 0700 when nothing is there. A folder already there is taken only when
// it is a folder of this user's own, not reached through a link, that no
// one else may read, write or enter; anything else is refused: "" then,
// with a warning, and nothing there is changed.
QString privateTemporaryFolder();

// What to do with a folder of this user's own that others may use.
enum class WiderRights {
    Refuse,   // leave it and refuse it
    Tighten,  // take it and set its mode to 0700
};
// Whether `path` is, or has just been made (mode 0700; its parent must
// exist), a folder this user owns, reached without following a link, with
// mode 0700 (set so with WiderRights::Tighten). Never follows a link put in
// the folder's place meanwhile.
bool makePrivateFolder(const QString &path, WiderRights wider);

}  // namespace stdfolders
