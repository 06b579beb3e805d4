#pragma once
// Imports one media file into the Pro editor's three lists (video, pictures,
// audio): the duplicate test, the probe, the thumbnails and the value
// objects. MainController's import commands call it for every file and show
// the decode-failure alert and the list cells from its result. The probe is
// a seam: the editor passes the engine bridge's (engineProbe), tests their
// own. Main thread.
#include "MediaImportRules.h"

#include <QByteArray>
#include <QImage>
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
    };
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

    // Imports `path` into the list of `kind` (mediaimport::Kind); a kind of
    // 0 or less, or of no list, imports nothing.
    Result importFile(const QString &path, const QByteArray &bookmark, int kind);

    // The picture drawn whole on the 400 × 300 canvas, proportions and alpha
    // kept, transparent around it.
    static QImage pictureThumbnail(const QImage &picture);
    // The bridge's probe (getMediaInfo and the facts it leaves).
    static Probe engineProbe(PlayVideo &bridge);

private:
    bool holds(const QString &path, int kind) const;
    Result importVideo(const QString &path, const QByteArray &bookmark);
    Result importPicture(const QString &path, const QByteArray &bookmark);
    Result importAudio(const QString &path, const QByteArray &bookmark);

    std::vector<std::shared_ptr<VideoInfo>> &videos_;
    std::vector<std::shared_ptr<ImageInfo>> &images_;
    std::vector<std::shared_ptr<VideoInfo>> &audio_;
    Probe probe_;
    QString thumbnailFolder_;
};
