#pragma once
// What the media lists and the engine need to know of a set of files, found
// before a project is rebuilt or files are imported: each path once, taken
// from this session's probes of the unchanged file (MediaProbeCache), from
// what a project stored about it, or else probed (pictures: read) on worker
// threads (WorkerBatch) while the main window stays painted. The importer
// then builds the list entries from the answers (probe(), pictureReader()),
// and the engine bridge finds every probe in the cache when a clip is put
// on the timeline.
//
// Main thread; only the probes and picture readings run on the workers.
#include "MediaImporter.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class ImageInfo;
class MediaFileInfo;
class MediaProbeCache;

class MediaFactsBatch {
public:
    // New thumbnails are written into `thumbnailFolder`.
    MediaFactsBatch(MediaProbeCache &cache, QString thumbnailFolder);

    // A file for the list of `kind` (mediaimport::Kind) or for a timeline
    // clip of that kind: video and sound are probed, a video with a
    // thumbnail when `thumbnail` is set (a video list entry); a picture is
    // read. Asking again for a path adds nothing (a thumbnail is made when
    // any request wanted one).
    void want(const QString &path, int kind, bool thumbnail);
    // What a project stored about a file it names (a list entry's or a
    // clip's file properties): taken instead of a probe while the file is
    // unchanged. The first usable offer of a path counts.
    void offer(const QString &path, const MediaFileInfo &file);
    // A picture entry a project stored: its size and thumbnails are taken
    // instead of reading the file while it is unchanged.
    void offerPicture(const QString &path, const ImageInfo &picture);

    // Finds the answers: the jobs left run on the workers; `progress` is
    // called after each (jobs ended, jobs in all). False when the event loop
    // was told to quit first; the answers are then incomplete.
    bool run(const std::function<void(int ended, int total)> &progress = {});
    // The distinct files asked for.
    int wanted() const { return asked_; }
    // The jobs run() starts (known once it has run).
    int jobCount() const { return jobs_; }

    // The answers for the importer: probes and pictures found; nothing for a
    // path that failed or was not asked for.
    MediaImporter::Probe probe() const;
    MediaImporter::PictureReader pictureReader() const;
    // The paths that could not be probed or read, in the order asked.
    QStringList failures() const { return failures_; }

private:
    struct Probed {
        int order = 0;
        bool thumbnail = false;
        std::optional<ProbedMedia> found;
    };
    struct Picture {
        int order = 0;
        std::optional<MediaImporter::PictureFacts> found;
    };

    MediaProbeCache &cache_;
    QString thumbnailFolder_;
    int asked_ = 0;
    QHash<QString, Probed> probes_;
    QHash<QString, Picture> pictures_;
    QHash<QString, std::optional<ProbedMedia>> offers_;
    QHash<QString, std::optional<MediaImporter::PictureFacts>> pictureOffers_;
    QStringList failures_;
    int jobs_ = 0;
};
