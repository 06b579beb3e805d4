#pragma once
// Imports one media file into the Pro editor's three lists (video, pictures,
// audio): the duplicate test, the probe, the thumbnails and the value
// objects. MainController's import commands call it for every file and show
// the decode-failure alert and the list cells from its result. The probe is
// a seam: the editor passes what its workers found beforehand
// (MediaFactsBatch), tests their own. The importer runs on the main thread;
// readPicture and factsOf may run on any thread.
#include "MediaImportRules.h"
#include "MediaProbeCache.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ImageInfo;
class PlayVideo;
class VideoInfo;

class MediaImporter {
public:
    // What a probe found in a file.
    struct ProbeFacts {
        double lengthUs = 0;
        int width = 0;
        int height = 0;
        int videoStream = 0;
        int audioStream = 0;
        // The engine's whole record and the file as probed, when known: kept
        // in the entry's file properties for the next opening.
        std::optional<ProbedMedia> media;
        // The thumbnail when the probe was made beforehand under a path of
        // its own; null: the path the importer asked for.
        QString thumbnail;
    };
    // What reading a picture gave: its shown pixel size, its thumbnail and
    // the file as it was read.
    struct PictureFacts {
        QSizeF size;
        QImage image;
        MediaFileStamp stamp;
    };
    using PictureReader = std::function<std::optional<PictureFacts>(const QString &path)>;
    // Probes `path`, writing its thumbnail to `thumbnailPath` (none when
    // empty); nothing when the file cannot be decoded.
    using Probe = std::function<std::optional<ProbeFacts>(const QString &path, const QString &thumbnailPath)>;
    enum class Result { Added, NotForAList, Duplicate, DecodeFailed };
    // The pictures' stand-in length and thumbnail size.
    static constexpr double kPictureSeconds = 30.0;
    static constexpr int kThumbnailWidth = mediaimport::kThumbnailBox.width();
    static constexpr int kThumbnailHeight = mediaimport::kThumbnailBox.height();

    MediaImporter(std::vector<std::shared_ptr<VideoInfo>> &videos, std::vector<std::shared_ptr<ImageInfo>> &images,
                  std::vector<std::shared_ptr<VideoInfo>> &audio, Probe probe, QString thumbnailFolder);

    // Where pictures come from (readPicture unless set).
    void setPictureReader(PictureReader reader) { readPicture_ = std::move(reader); }

    // Imports `path` into the list of `kind` (mediaimport::Kind); a kind of
    // 0 or less, or of no list, imports nothing. A path that names something
    // other than a regular file (a FIFO, a device) is refused as undecodable
    // without being opened.
    Result importFile(const QString &path, const QByteArray &bookmark, int kind);
    // Whether the list of `kind` holds `path` already.
    bool holds(const QString &path, int kind) const;

    // Reads a picture file as it is shown (its orientation tag applied): its
    // size (an animation's largest frame) and its thumbnail, read at the
    // thumbnail's size; nothing for no regular file or no picture. Any thread.
    static std::optional<PictureFacts> readPicture(const QString &path);
    // The facts of a probe as the lists take them.
    static ProbeFacts factsOf(const QString &path, const ProbedMedia &media);

    // The picture drawn whole on the 400 × 300 canvas, proportions and alpha
    // kept, transparent around it.
    static QImage pictureThumbnail(const QImage &picture);
    // A clip's picture in the lists, the storyboard and the timeline: its
    // thumbnail read at mediaimport::kThumbnailBox, or, when there is none to
    // read (never written, removed since), a plain grey one of the clip's
    // proportions: a cell without a picture would show empty and could not
    // be dragged to the timeline.
    static QImage clipPicture(const VideoInfo &clip);
    // The bridge's probe (getMediaInfo and the facts it leaves).
    static Probe engineProbe(PlayVideo &bridge);

private:
    Result importVideo(const QString &path, const QByteArray &bookmark);
    Result importPicture(const QString &path, const QByteArray &bookmark);
    Result importAudio(const QString &path, const QByteArray &bookmark);

    std::vector<std::shared_ptr<VideoInfo>> &videos_;
    std::vector<std::shared_ptr<ImageInfo>> &images_;
    std::vector<std::shared_ptr<VideoInfo>> &audio_;
    Probe probe_;
    PictureReader readPicture_ = &MediaImporter::readPicture;
    QString thumbnailFolder_;
};
