#include "MediaImportRules.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

namespace mediaimport {

namespace {
// The thumbnails' time stamps are in this fixed zone, whatever the user's.
constexpr int kStampZoneSeconds = 8 * 3600;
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
    if (typesOf(kind).isEmpty())
        return entries;
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (kindOfPath(entry.fileName()) == kind)
            entries << dir.filePath(entry.fileName());
    return entries;
}

QString thumbnailPath(const QString &folder, const QString &filePath, const QDateTime &now,
                      const QSet<QString> &taken)
{
    const QString stamp = now.toTimeZone(QTimeZone(kStampZoneSeconds))
                              .toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString stem = QStringLiteral("%1/%2%3").arg(folder, QFileInfo(filePath).completeBaseName(), stamp);
    QString path = stem + QStringLiteral(".bmp");
    for (int n = 2; taken.contains(path) || QFileInfo::exists(path); ++n)
        path = QStringLiteral("%1-%2.bmp").arg(stem).arg(n);
    return path;
}

QString decodeFailedText(const QString &fileName)
{
    return decodeFailedText(QStringList{fileName});
}

QString decodeFailedText(const QStringList &fileNames)
{
    // One pass over both fields, so a "%" in a name is shown as it is.
    return QStringLiteral("There is ") +
           QStringLiteral("%1 file:\n%2 Decode failed")
               .arg(QString::number(fileNames.size()), fileNames.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

}  // namespace mediaimport
