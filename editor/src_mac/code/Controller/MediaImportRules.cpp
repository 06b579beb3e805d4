/*
 * Sorts files into video, audio and picture by their extension and builds the names and messages
 * an import needs. The extension tables serve both typesOf() and kindOfPath(), and folderEntries()
 * filters a folder through the latter. thumbnailPath() and folderEntries() look at the disk, so
 * their results follow its current state; the other functions work on their arguments alone.
 */
#include "MediaImportRules.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace mediaimport {

namespace {
// Characters of a clip's base name in its thumbnail's name.
constexpr qsizetype kMaxThumbnailBaseName = 100;
}  // namespace

const QStringList &pictureTypes()
{
    static const QStringList types{"jpg", "png", "bmp", "JPG", "BMP", "PNG"};
    return types;
}

const QStringList &audioTypes()
{
    static const QStringList types{"ape", "mp3", "aac", "wav", "m4a", "ac3",
                                   "amr", "mp2", "wma", "flac", "aiff", "mka"};
    return types;
}

const QStringList &videoTypes()
{
    // "m4v" is offered twice; the panel does not mind.
    static const QStringList types{"pvr", "ogg", "ogv", "webm", "dv",   "wmv",  "3gp", "3g2", "mov", "vob",
                                   "mpg", "asf", "flv", "avi",  "rm",   "rmvb", "mp4", "mkv", "m4v", "tod",
                                   "mod", "ts",  "tp",  "trp",  "m2ts", "mts",  "mxf", "mpeg", "m4v", "f4v"};
    return types;
}

const QStringList &typesOf(int kind)
{
    // Static because a reference to it is returned and has to stay valid after the call.
    static const QStringList none;
    switch (kind) {
    case kVideo:
        return videoTypes();
    case kAudio:
        return audioTypes();
    case kPicture:
        return pictureTypes();
    default:
        return none;
    }
}

QString pathKeyOf(int kind)
{
    switch (kind) {
    case kVideo:
        return QStringLiteral("videoPath");
    case kAudio:
        return QStringLiteral("audioPath");
    case kPicture:
        return QStringLiteral("imagePath");
    default:
        return {};
    }
}

int kindOfPath(const QString &path)
{
    const QFileInfo info(path);
    const QString extension = info.suffix().toLower();
    // A name that is only an extension (".mp4") has none.
    if (extension.isEmpty() || info.completeBaseName().isEmpty())
        return kNoKind;
    // The extension is lower-cased by now, so the upper-case picture types never matter here. An
    // extension belongs to one list: "ogg" stands among the video types, so "song.OGG" is a video.
    if (videoTypes().contains(extension))
        return kVideo;
    if (pictureTypes().contains(extension))
        return kPicture;
    if (audioTypes().contains(extension))
        return kAudio;
    return kNoKind;
}

QStringList folderEntries(const QString &folder, int kind)
{
    QStringList entries;
    // Without this exit kNoKind would match the files that no list takes, and they would be
    // returned.
    if (typesOf(kind).isEmpty())
        return entries;
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (kindOfPath(entry.fileName()) == kind)
            entries << dir.filePath(entry.fileName());
    return entries;
}

QString thumbnailPath(const QString &folder, const QString &filePath)
{
    const QFileInfo file(filePath);
    QCryptographicHash key(QCryptographicHash::Sha1);
    const QString canonical = file.canonicalFilePath();
    // A canonical path is empty when the file does not exist, hence the absolute one as a
    // fallback. Links to one file resolve to the same path and so give the same key.
    key.addData((canonical.isEmpty() ? file.absoluteFilePath() : canonical).toUtf8());
    // The slash keeps the two numbers apart: size 12 with time 345 must not digest like size 123
    // with time 45.
    key.addData(QByteArray::number(file.size()) + '/' +
                QByteArray::number(file.lastModified().toMSecsSinceEpoch()));
    // All fields are filled in one pass, so a "%1" inside the base name stays as it is. The part
    // after the folder has at most 100 + 1 + 16 + 4 = 121 characters.
    return QStringLiteral("%1/%2-%3.png")
        .arg(folder, file.completeBaseName().left(kMaxThumbnailBaseName),
             QString::fromLatin1(key.result().toHex().left(16)));
}

QString decodeFailedText(const QString &fileName)
{
    // One pass over both fields, so a "%" in the name is shown as it is.
    return QStringLiteral("There is ") +
           QStringLiteral("%1 file:\n%2 Decode failed").arg(QString::number(1), fileName + QLatin1Char('\n'));
}

QString unsupportedTypesText(const QStringList &fileNames)
{
    const qsizetype count = fileNames.size();
    // Two names give "There are 2 files:", a line for each name, then "unsupported". The names are
    // joined on after arg() has run, so a "%" in them is left alone.
    return QStringLiteral("There %1 %2 %3:\n").arg(count == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                                                    QString::number(count),
                                                    count == 1 ? QStringLiteral("file") : QStringLiteral("files")) +
           fileNames.join(QLatin1Char('\n')) + QStringLiteral("\nunsupported");
}

}  // namespace mediaimport
