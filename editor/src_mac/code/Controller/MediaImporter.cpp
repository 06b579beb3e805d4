/*
 * Turns one file path into an entry of the video, picture or audio list handed to the constructor.
 * importFile turns away unknown kinds, duplicates and paths that are not regular files before
 * anything is decoded, then passes on to the routine for the kind. Videos and sounds get their
 * facts from the injected probe, pictures from a reader. An entry is appended only after that step
 * has succeeded, so a failed import leaves the lists as they were. The static functions at the end
 * draw thumbnails and turn an engine bridge or an earlier probe result into ProbeFacts.
 */
#include "MediaImporter.h"

#include "ImageInfo.h"
#include "ImageTransform.h"
#include "MediaImportRules.h"
#include "MediaValueObjects.h"
#include "PictureLoad.h"
#include "PlayVideo.h"
#include "ThumbnailCache.h"
#include "UIAction.h"
#include "VideoInfo.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace {

// The file's size as the lists show it: whole KiB, in bytes.
double listedSize(const QString &path)
{
    // A count of 3 becomes 3072.0. The cast comes before the multiplication, so a large file
    // cannot overflow an integer here.
    return double(UIAction::getFileSize(path)) * 1024.0;
}

// A list entry's clip for the file: its path, bookmark and file name.
std::shared_ptr<VideoInfo> newClip(const QString &path, const QByteArray &bookmark)
{
    auto clip = std::make_shared<VideoInfo>();
    clip->videoPath = path;
    clip->videoPathBM = bookmark;
    clip->videoName = QFileInfo(path).fileName();
    return clip;
}

// Copies the probe's facts into the clip and its fileInfo, which must exist. The length arrives in
// microseconds and is kept in seconds: 2500000 becomes 2.5.
void takeFacts(VideoInfo &clip, const QString &path, const MediaImporter::ProbeFacts &facts)
{
    clip.videoTime = facts.lengthUs / 1000000.0;
    clip.videoSize = listedSize(path);
    clip.fileInfo->totalTime = clip.videoTime;
    clip.fileInfo->size = clip.videoSize;
    clip.fileInfo->frameWidth = facts.width;
    clip.fileInfo->frameHeight = facts.height;
    clip.fileInfo->videoStream = facts.videoStream;
    clip.fileInfo->audioStream = facts.audioStream;
    // Only a probe that hands over its whole result has something to store; engineProbe leaves
    // media unset.
    if (facts.media)
        MediaProbeCache::storeInto(*clip.fileInfo, *facts.media);
}

}  // namespace

// The three lists are held by reference, so they must outlive the importer, and an import appears
// directly in the caller's vectors.
MediaImporter::MediaImporter(std::vector<std::shared_ptr<VideoInfo>> &videos,
                             std::vector<std::shared_ptr<ImageInfo>> &images,
                             std::vector<std::shared_ptr<VideoInfo>> &audio, Probe probe, QString thumbnailFolder)
    : videos_(videos), images_(images), audio_(audio), probe_(std::move(probe)),
      thumbnailFolder_(std::move(thumbnailFolder))
{
}

// Compares path strings exactly, so the same file under another spelling counts as a new one. Only
// the list of this kind is searched: a file already listed as video can still be imported as
// audio.
bool MediaImporter::holds(const QString &path, int kind) const
{
    if (kind == mediaimport::kPicture)
        return std::any_of(images_.begin(), images_.end(), [&](const auto &entry) { return entry->path == path; });
    const auto &list = kind == mediaimport::kVideo ? videos_ : audio_;
    return std::any_of(list.begin(), list.end(), [&](const auto &entry) { return entry->videoPath == path; });
}

MediaImporter::Result MediaImporter::importFile(const QString &path, const QByteArray &bookmark, int kind)
{
    // Must come first: holds and the switch below take any kind other than video and picture for
    // audio, so an unknown kind may not get past this line.
    if (kind <= 0 || mediaimport::typesOf(kind).isEmpty())
        return Result::NotForAList;
    if (holds(path, kind))
        return Result::Duplicate;
    // A folder or another special file is refused before a decoder opens it. A path that does not
    // exist goes on, and the probe or the picture reader decides.
    const MediaFileStamp stamp = MediaFileStamp::of(path);
    if (stamp.exists && !stamp.regular)
        return Result::DecodeFailed;
    switch (kind) {
    case mediaimport::kVideo:
        return importVideo(path, bookmark);
    case mediaimport::kPicture:
        return importPicture(path, bookmark);
    default:
        return importAudio(path, bookmark);
    }
}

MediaImporter::Result MediaImporter::importVideo(const QString &path, const QByteArray &bookmark)
{
    // The thumbnail made by an earlier import of the same file is reused:
    // the probe then writes none. A probe made beforehand names its own.
    const QString asked = mediaimport::thumbnailPath(thumbnailFolder_, path);
    const bool made = thumbnails::reuse(asked);
    // An importer without a probe ends like a file that cannot be decoded.
    const std::optional<ProbeFacts> facts = probe_ ? probe_(path, made ? QStringLiteral("") : asked) : std::nullopt;
    if (!facts)
        return Result::DecodeFailed;
    // A null name means that the probe brought no thumbnail of its own, so the asked path stands.
    // The test is for null, not for empty: an empty name that is not null is kept as the probe
    // gave it.
    const QString thumbnail = facts->thumbnail.isNull() ? asked : facts->thumbnail;
    std::shared_ptr<VideoInfo> clip = newClip(path, bookmark);
    clip->imageName = thumbnail;
    clip->fileInfo->source = path;
    clip->fileInfo->fileName = path;
    clip->fileInfo->imageName = thumbnail;
    takeFacts(*clip, path, *facts);
    videos_.push_back(clip);
    return Result::Added;
}

MediaImporter::Result MediaImporter::importPicture(const QString &path, const QByteArray &bookmark)
{
    // A picture that cannot be read is refused like a clip that cannot be
    // decoded, rather than listed with an empty cell.
    const std::optional<PictureFacts> facts = readPicture_ ? readPicture_(path) : std::nullopt;
    if (!facts)
        return Result::DecodeFailed;
    // A picture takes two linked objects: this clip with the length and frame size, and the list
    // entry that points to it through nodeInfo.
    std::shared_ptr<VideoInfo> clip = newClip(path, bookmark);
    clip->imageName = path;
    clip->videoTime = kPictureSeconds;
    clip->fileInfo->frameWidth = int(facts->size.width());
    clip->fileInfo->frameHeight = int(facts->size.height());
    // Size and modification time are kept only from a regular file's stamp; otherwise both fields
    // keep their initial values.
    if (facts->stamp.regular) {
        clip->fileInfo->fileBytes = facts->stamp.bytes;
        clip->fileInfo->fileModified = facts->stamp.modifiedNs;
    }

    auto picture = std::make_shared<ImageInfo>();
    picture->nodeInfo = clip;
    picture->pathBM = bookmark;
    // The "flipped" rendering draws upright here: Qt's views are not flipped.
    picture->image = facts->image;
    picture->image2 = facts->image;
    picture->path = path;
    picture->imageName = QFileInfo(path).fileName();
    images_.push_back(picture);
    return Result::Added;
}

MediaImporter::Result MediaImporter::importAudio(const QString &path, const QByteArray &bookmark)
{
    const std::optional<ProbeFacts> facts = probe_ ? probe_(path, QString(QLatin1String(""))) : std::nullopt;
    if (!facts)
        return Result::DecodeFailed;
    std::shared_ptr<VideoInfo> clip = newClip(path, bookmark);
    clip->audioInfo->audioPath = path;
    clip->audioInfo->audioName = clip->videoName;
    takeFacts(*clip, path, *facts);
    // Has to follow takeFacts, which sets videoTime and videoSize; before it the clip holds no
    // probed values.
    clip->audioInfo->audioTime = clip->videoTime;
    clip->audioInfo->audioSize = clip->videoSize;
    audio_.push_back(clip);
    return Result::Added;
}

std::optional<MediaImporter::PictureFacts> MediaImporter::readPicture(const QString &path)
{
    PictureFacts facts;
    facts.stamp = MediaFileStamp::of(path);
    if (!facts.stamp.regular)
        return std::nullopt;
    const QImage shown = pictureload::loadFitting(path, QSize(kThumbnailWidth, kThumbnailHeight));
    if (shown.isNull())
        return std::nullopt;
    // Every frame of an animation counts for its size, as the largest one;
    // a single picture's size is read from its header.
    QSizeF size = pictureload::shownSize(path);
    QImageReader reader(path);
    if (reader.supportsAnimation()) {
        reader.setAutoTransform(true);
        std::vector<QImage> frames;
        // Ends at the first frame that cannot be read or has no next one. The frames read until
        // then still count, and they are all in memory together.
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
            frames.push_back(frame);
            if (!reader.jumpToNextImage())
                break;
        }
        if (!frames.empty())
            size = imageSize(frames);
    }
    // If no size was found, the loaded image's own size is used, so the entry does not end up with
    // an empty frame.
    facts.size = size.isEmpty() ? QSizeF(shown.size()) : size;
    facts.image = pictureThumbnail(shown);
    return facts;
}

MediaImporter::ProbeFacts MediaImporter::factsOf(const QString &path, const ProbedMedia &media)
{
    ProbeFacts facts;
    facts.lengthUs = double(media.info.m_Duration);
    facts.width = media.info.m_Width;
    facts.height = media.info.m_Height;
    // Both stream fields are flags, not counts: three sound streams give 1. A file that
    // isAudioFile accepts keeps videoStream at 0 even when it reports a video stream.
    facts.videoStream = media.info.m_bVideoStream > 0 && !PlayVideo::isAudioFile(path) ? 1 : 0;
    facts.audioStream = media.info.m_AudioSteamCnt > 0 ? 1 : 0;
    facts.media = media;
    facts.thumbnail = media.thumbnail;
    return facts;
}

QImage MediaImporter::pictureThumbnail(const QImage &picture)
{
    QImage canvas(kThumbnailWidth, kThumbnailHeight, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Source mode writes the picture's own alpha into the canvas instead of blending the two.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureload::fittedRect(QRectF(canvas.rect()), picture.size()), picture);
    return canvas;
}

QImage MediaImporter::clipPicture(const VideoInfo &clip)
{
    const QImage thumbnail = pictureload::cachedFitting(clip.imageName, mediaimport::kThumbnailBox);
    if (!thumbnail.isNull())
        return thumbnail;
    // Without a thumbnail the clip gets a plain grey picture in its own proportions: a 1920 × 1080
    // frame becomes 400 × 225. A 4000 × 2 frame would scale to a height of 0, which expandedTo
    // raises to 1. With unknown frame sizes the whole box is filled.
    QSize size = mediaimport::kThumbnailBox;
    if (clip.fileInfo && clip.fileInfo->frameWidth > 0 && clip.fileInfo->frameHeight > 0) {
        size = QSize(clip.fileInfo->frameWidth, clip.fileInfo->frameHeight)
                   .scaled(mediaimport::kThumbnailBox, Qt::KeepAspectRatio)
                   .expandedTo(QSize(1, 1));
    }
    QImage plain(size, QImage::Format_RGB32);
    plain.fill(QColor(128, 128, 128));
    return plain;
}

// The returned probe keeps a reference to the bridge, which must therefore outlive it.
MediaImporter::Probe MediaImporter::engineProbe(PlayVideo &bridge)
{
    return [&bridge](const QString &path, const QString &thumbnailPath) -> std::optional<ProbeFacts> {
        if (bridge.getMediaInfo(path, thumbnailPath) != 0)
            return std::nullopt;
        // The getters are read only after getMediaInfo has returned 0. The null thumbnail name
        // makes importVideo use the path it asked for.
        return ProbeFacts{bridge.getLength(), bridge.getWidth(), bridge.getHeight(), bridge.videoStream(),
                          bridge.audioStream(), std::nullopt, QString()};
    };
}
