#pragma once
// The Pro editor's thumbnail folder as a bounded cache: a clip's thumbnail
// (named by mediaimport::thumbnailPath, one per source) is made once and
// reused by later imports and project opens, and at start the least
// recently used ones beyond the bounds go. Main thread.
#include <QString>

namespace thumbnails {

// What the folder keeps at start: far above what one project shows, far
// below a folder that grows with every import.
constexpr int kMaxFiles = 256;
constexpr qint64 kMaxBytes = qint64(64) << 20;

// Whether the thumbnail is there already (a regular file that is not
// empty); when it is, it counts as just used.
bool reuse(const QString &thumbnail);

// Removes the least recently used files of the folder (by modification
// time; links and folders are left) until at most maxFiles of at most
// maxBytes together are left. Returns how many went.
int trim(const QString &folder, int maxFiles = kMaxFiles, qint64 maxBytes = kMaxBytes);

}  // namespace thumbnails
