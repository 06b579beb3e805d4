/*
 * Keeps the results of probing media files, in memory by path and as bytes inside a project's file
 * entry, so that an unchanged file need not be probed again. A result is tied to a stamp of the
 * file's state, and both ways of reading one back take a new stamp and refuse the result when it
 * no longer matches. Bytes read back are also checked for size and plausible values before use.
 */
#include "MediaProbeCache.h"

#include "DecoderInfoCheck.h"
#include "MediaValueObjects.h"
#include "cutengine/CutEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <sys/stat.h>

namespace {

// The stored record: every field before the sound streams, then the
// counted streams; the thumbnail path is not part of it.
constexpr qsizetype kHeadBytes = offsetof(DECODER_INFO, m_AudioStreamInfo);
constexpr qsizetype kStreamBytes = sizeof(AudioStremInfo);
// Larger pictures than any probe reports for a file the engine can use.
constexpr int32_t kMaxStoredSide = 32768;

}  // namespace

MediaFileStamp MediaFileStamp::of(const QString &path)
{
    MediaFileStamp stamp;
    struct stat st {};
    // stat follows links, so the stamp describes the file a link leads to. A failure leaves the
    // default stamp.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.regular = S_ISREG(st.st_mode);
    stamp.bytes = st.st_size;
    // The seconds are widened to 64 bits before the multiplication, which a 32-bit product could
    // not hold.
    stamp.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::optional<ProbedMedia> probeMediaFile(const QString &path, const QString &thumbnail)
{
    ProbedMedia media;
    // Stamped before the probe: if the file changes while it is being read, the older stamp will
    // not match later and the result is not reused.
    media.stamp = MediaFileStamp::of(path);
    if (!media.stamp.regular)
        return std::nullopt;
    const QByteArray file = path.toUtf8();
    const QByteArray picture = thumbnail.toUtf8();
    if (CutEngine_GetMediaInfo(file.constData(), picture.constData(), &media.info) != 0)
        return std::nullopt;
    // A file with neither pictures nor sound counts as a failed probe.
    if (media.info.m_bVideoStream == 0 && media.info.m_AudioSteamCnt == 0)
        return std::nullopt;
    media.thumbnail = thumbnail;
    return media;
}

std::optional<ProbedMedia> MediaProbeCache::find(const QString &path) const
{
    const auto it = entries_.constFind(path);
    // The file is looked at again on each lookup. An outdated entry stays in the table until a new
    // store for the same path replaces it.
    if (it == entries_.constEnd() || !MediaFileStamp::of(path).sameFileAs(it->stamp))
        return std::nullopt;
    return *it;
}

void MediaProbeCache::store(const QString &path, const ProbedMedia &media)
{
    if (media.stamp.regular)
        entries_.insert(path, media);
}

void MediaProbeCache::storeInto(MediaFileInfo &file, const ProbedMedia &media)
{
    // These three fields belong together: storedIn accepts the record only if size and
    // modification time still match the file.
    file.probeInfo = packRecord(media.info);
    file.fileBytes = media.stamp.bytes;
    file.fileModified = media.stamp.modifiedNs;
}

std::optional<ProbedMedia> MediaProbeCache::storedIn(const MediaFileInfo &file, const QString &path,
                                                     const QString &thumbnailFolder)
{
    const std::optional<DECODER_INFO> info = unpackRecord(file.probeInfo);
    if (!info)
        return std::nullopt;
    ProbedMedia media;
    media.stamp = MediaFileStamp::of(path);
    if (!media.stamp.regular || media.stamp.bytes != file.fileBytes || media.stamp.modifiedNs != file.fileModified)
        return std::nullopt;
    media.info = *info;
    media.thumbnail = QStringLiteral("");
    // The picture is taken over only if it lies directly in the given folder and is still a
    // regular file. Otherwise the record remains valid, just without a thumbnail.
    const QFileInfo thumbnail(file.imageName);
    if (!file.imageName.isEmpty() && !thumbnailFolder.isEmpty() &&
        QDir::cleanPath(thumbnail.absolutePath()) == QDir::cleanPath(QFileInfo(thumbnailFolder).absoluteFilePath()) &&
        MediaFileStamp::of(file.imageName).regular)
        media.thumbnail = file.imageName;
    return media;
}

QByteArray MediaProbeCache::packRecord(const DECODER_INFO &info)
{
    // The clamp keeps the copy within the stream array. The head still holds the original count,
    // so unpackRecord refuses a record whose count was out of range.
    const int streams = std::clamp(int(info.m_AudioSteamCnt), 0, MAX_AUDIO_STREAMS);
    // The bytes are a plain image of the structure, so stored records depend on its field layout.
    return QByteArray(reinterpret_cast<const char *>(&info), kHeadBytes + streams * kStreamBytes);
}

std::optional<DECODER_INFO> MediaProbeCache::unpackRecord(const QByteArray &bytes)
{
    if (bytes.size() < kHeadBytes)
        return std::nullopt;
    DECODER_INFO info;
    // Whatever the record does not carry, such as unused streams, reads as zero.
    std::memset(&info, 0, sizeof info);
    std::memcpy(&info, bytes.constData(), kHeadBytes);
    const int32_t streams = info.m_AudioSteamCnt;
    // The count comes from the stored bytes, so it is checked before it sizes the copy below. With
    // two streams the record must be exactly the head plus two stream entries.
    if (streams < 0 || streams > MAX_AUDIO_STREAMS || bytes.size() != kHeadBytes + streams * kStreamBytes)
        return std::nullopt;
    std::memcpy(reinterpret_cast<char *>(&info) + kHeadBytes, bytes.constData() + kHeadBytes, streams * kStreamBytes);
    const int64_t duration = info.m_Duration;
    if (duration < 0 || info.m_Width < 0 || info.m_Height < 0 || info.m_Width > kMaxStoredSide ||
        info.m_Height > kMaxStoredSide || info.m_CodecWidth > kMaxStoredSide ||
        info.m_CodecHeight > kMaxStoredSide || (info.m_bVideoStream == 0 && streams == 0))
        return std::nullopt;
    share::SanitizeDecoderInfo(info);
    return info;
}
