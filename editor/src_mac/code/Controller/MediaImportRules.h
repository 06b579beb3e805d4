#pragma once
// The rules of the Pro editor's media import that need no window: the three
// lists' file types, the kind of a file by its extension, the entries of a
// chosen folder that a list takes, the thumbnail file of a probed clip and
// the text of the decode-failure alert. Used by MainController's import;
// any thread (no state).
#include <QSize>
#include <QString>
#include <QStringList>

namespace mediaimport {

// The lists' kind numbers (MainController::selectedButtonIndex).
enum Kind : int { kNoKind = -1, kVideo = 1, kAudio = 2, kPicture = 3 };

// The types each list's open panel offers, as the panel gets them.
const QStringList &pictureTypes();
const QStringList &audioTypes();
const QStringList &videoTypes();
// The types of `kind`'s list; empty for any other kind.
const QStringList &typesOf(int kind);
// The open panel's remembered-folder key of `kind`'s list; empty otherwise.
QString pathKeyOf(int kind);

// The list a file belongs to by its lower-cased extension: kVideo, kPicture
// or kAudio; kNoKind when no list takes it.
int kindOfPath(const QString &path);

// The files directly inside `folder` that `kind`'s list takes, by name.
// Other files and sub-folders are left out, so a folder import neither
// alerts over documents nor files pictures under video.
QStringList folderEntries(const QString &folder, int kind);

// The thumbnail file for the clip `filePath` in `folder`: one per source
// as it is now, so importing a clip again (or opening a project holding it)
// finds the thumbnail made before: "<base name>-<key>.png", the key a digest
// of the clip's canonical path, size and modification time (a changed file
// gets a new thumbnail). The base name is cut to leave the name well within
// a file name's bound.
QString thumbnailPath(const QString &folder, const QString &filePath);

// The size thumbnails are read at for the lists, the storyboard and the
// timeline (each draws them whole, proportions kept, in its own box).
inline constexpr QSize kThumbnailBox(400, 300);

// The decode-failure alert's message for one file.
QString decodeFailedText(const QString &fileName);
// The alert's message for dropped files that no list takes (by extension):
// their count, each name on a line of its own, then "unsupported".
QString unsupportedTypesText(const QStringList &fileNames);

}  // namespace mediaimport
