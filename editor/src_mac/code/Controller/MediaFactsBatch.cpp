/*
 * Gathers requests and stored facts for media files, then settles them together in one run. want()
 * records the files, offer() and offerPicture() add what a project had stored, and run() answers
 * from the cache and those offers before it turns the rest into worker jobs. Requests and offers
 * therefore have to come before run(), and the functions handed out by probe() and pictureReader()
 * read the same maps that run() fills. Pictures are kept in a map of their own, but one counter
 * numbers both kinds, which preserves the order of asking.
 */
#include "MediaFactsBatch.h"

#include "ImageInfo.h"
#include "MediaImportRules.h"
#include "MediaValueObjects.h"
#include "ThumbnailCache.h"
#include "VideoInfo.h"
#include "WorkerBatch.h"
#include "cutengine/CutEngine.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>

MediaFactsBatch::MediaFactsBatch(MediaProbeCache &cache, QString thumbnailFolder)
    : cache_(cache), thumbnailFolder_(std::move(thumbnailFolder))
{
}

void MediaFactsBatch::want(const QString &path, int kind, bool thumbnail)
{
    if (path.isEmpty())
        return;
    if (kind == mediaimport::kPicture) {
        // The counter moves only for a new path: video A, picture B and A again give the orders 0
        // and 1 and a count of 2.
        if (!pictures_.contains(path))
            pictures_.insert(path, Picture{asked_++, {}});
        return;
    }
    auto it = probes_.find(path);
    if (it == probes_.end())
        it = probes_.insert(path, Probed{asked_++, false, {}});
    // The flag can only rise, so a request without a thumbnail followed by one with it leaves a
    // single probe that makes the thumbnail.
    it->thumbnail = it->thumbnail || thumbnail;
}

void MediaFactsBatch::offer(const QString &path, const MediaFileInfo &file)
{
    if (path.isEmpty() || file.probeInfo.isEmpty())
        return;
    std::optional<ProbedMedia> &kept = offers_[path];
    // A later offer counts only for a thumbnail the first one lacked.
    if (kept && !kept->thumbnail.isEmpty())
        return;
    std::optional<ProbedMedia> stored = MediaProbeCache::storedIn(file, path, thumbnailFolder_);
    // With nothing kept yet, a stored record is taken even without a thumbnail; after that only
    // one that has a thumbnail may replace it.
    if (stored && (!kept || !stored->thumbnail.isEmpty()))
        kept = std::move(stored);
}

void MediaFactsBatch::offerPicture(const QString &path, const ImageInfo &picture)
{
    if (path.isEmpty() || pictureOffers_.value(path) || !picture.nodeInfo || !picture.nodeInfo->fileInfo)
        return;
    const MediaFileInfo &file = *picture.nodeInfo->fileInfo;
    const MediaFileStamp stamp = MediaFileStamp::of(path);
    // A modification time of 0 counts as no stamp. Size and time must both match the file on disk,
    // otherwise the entry is dropped and run() reads the picture.
    if (file.fileModified == 0 || !stamp.regular || stamp.bytes != file.fileBytes ||
        stamp.modifiedNs != file.fileModified || picture.image.isNull())
        return;
    pictureOffers_[path] = MediaImporter::PictureFacts{QSizeF(file.frameWidth, file.frameHeight), picture.image, stamp};
}

bool MediaFactsBatch::run(const std::function<void(int ended, int total)> &progress)
{
    // What is known already; the rest becomes jobs, in the order asked.
    struct Job {
        int order;
        QString path;
        QString thumbnail;  // null for a picture
    };
    std::vector<Job> jobs;
    // Thumbnails are named by their file's content (two paths of one file
    // share one): the first probe of a batch writes it, the others none.
    QSet<QString> written;
    // Later probes of a path whose thumbnail another probe writes: they are
    // given its name once the batch has run.
    QHash<QString, QString> sharedThumbnail;
    for (auto it = probes_.begin(); it != probes_.end(); ++it) {
        const QString &path = it.key();
        Probed &want = it.value();
        const std::optional<ProbedMedia> cached = cache_.find(path);
        const std::optional<ProbedMedia> stored = offers_.value(path);
        const auto hasThumbnail = [](const std::optional<ProbedMedia> &media) {
            return media && thumbnails::reuse(media->thumbnail);
        };
        // When a thumbnail is wanted, a record counts only if its thumbnail can be reused, so a
        // cached record without one does not hide a stored one that has it. If neither qualifies,
        // found stays empty and the thumbnail folder is tried next.
        if (want.thumbnail) {
            if (hasThumbnail(cached))
                want.found = cached;
            else if (hasThumbnail(stored))
                want.found = stored;
        } else {
            want.found = cached ? cached : stored;
        }
        // Empty but not null: a null string marks a job as a picture reading, so a probe that
        // writes no thumbnail has to carry this value.
        QString thumbnail = QStringLiteral("");
        if (!want.found && want.thumbnail) {
            // The thumbnail cache may hold this file's picture from an earlier
            // import: the stored record then needs no probe at all.
            thumbnail = mediaimport::thumbnailPath(thumbnailFolder_, path);
            const std::optional<ProbedMedia> known = cached ? cached : stored;
            if (thumbnails::reuse(thumbnail)) {
                if (known) {
                    want.found = known;
                    want.found->thumbnail = thumbnail;
                } else {
                    // The image is there but the facts are not, so the file is still probed, only
                    // without writing the image again.
                    sharedThumbnail.insert(path, thumbnail);
                    thumbnail = QStringLiteral("");
                }
            } else if (written.contains(thumbnail)) {
                sharedThumbnail.insert(path, thumbnail);
                thumbnail = QStringLiteral("");
            } else {
                written.insert(thumbnail);
            }
        }
        if (want.found) {
            cache_.store(path, *want.found);
            continue;
        }
        jobs.push_back(Job{want.order, path, thumbnail});
    }
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        it->found = pictureOffers_.value(it.key());
        if (!it->found)
            jobs.push_back(Job{it->order, it.key(), QString()});
    }
    // A QHash is walked in no defined order and the probes were gathered before the pictures; the
    // shared counter restores the order of asking.
    std::sort(jobs.begin(), jobs.end(), [](const Job &a, const Job &b) { return a.order < b.order; });
    jobs_ = int(jobs.size());

    // Each job writes its own slot; the slots outlive the batch.
    std::vector<std::optional<ProbedMedia>> probed(jobs.size());
    std::vector<std::optional<MediaImporter::PictureFacts>> read(jobs.size());
    bool complete = true;
    {
        // The engine answers the batch's probes through a few long-lived
        // probe children instead of starting one per file.
        const bool probes =
            std::any_of(jobs.begin(), jobs.end(), [](const Job &job) { return !job.thumbnail.isNull(); });
        if (probes)
            CutEngine_BeginMediaInfoBatch();
        // Declared before the worker batch, so it is destroyed after it: the engine's batch ends
        // only once the WorkerBatch object is gone, on an early exit too.
        const auto endBatch = qScopeGuard([probes] {
            if (probes)
                CutEngine_EndMediaInfoBatch();
        });
        WorkerBatch batch;
        for (size_t i = 0; i < jobs.size(); ++i) {
            batch.add([&jobs, &probed, &read, i] {
                const Job &job = jobs[i];
                if (job.thumbnail.isNull())
                    read[i] = MediaImporter::readPicture(job.path);
                else
                    probed[i] = probeMediaFile(job.path, job.thumbnail);
            });
        }
        complete = batch.run(progress);
    }
    // Leaving here keeps the workers' results out of the maps and failures_ as it was; answers
    // found without a job are already in place.
    if (!complete)
        return false;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job &job = jobs[i];
        if (job.thumbnail.isNull()) {
            pictures_[job.path].found = read[i];
        } else if (probed[i]) {
            if (sharedThumbnail.contains(job.path))
                probed[i]->thumbnail = sharedThumbnail.value(job.path);
            probes_[job.path].found = probed[i];
            cache_.store(job.path, *probed[i]);
        }
    }

    std::vector<std::pair<int, QString>> failed;
    for (auto it = probes_.cbegin(); it != probes_.cend(); ++it)
        if (!it->found)
            failed.emplace_back(it->order, it.key());
    for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it)
        if (!it->found)
            failed.emplace_back(it->order, it.key());
    // Pairs compare by order first, so failures of both maps interleave as asked: a picture asked
    // as 1 comes between probes 0 and 2.
    std::sort(failed.begin(), failed.end());
    failures_.clear();
    for (const auto &[order, path] : failed)
        failures_ << path;
    return true;
}

MediaImporter::Probe MediaFactsBatch::probe() const
{
    // The function keeps a pointer to this batch and looks the answer up when called, so the batch
    // must outlive it. The second argument is ignored because run() has already settled the
    // thumbnail.
    return [this](const QString &path, const QString &) -> std::optional<MediaImporter::ProbeFacts> {
        const auto it = probes_.constFind(path);
        if (it == probes_.constEnd() || !it->found)
            return std::nullopt;
        return MediaImporter::factsOf(path, *it->found);
    };
}

MediaImporter::PictureReader MediaFactsBatch::pictureReader() const
{
    return [this](const QString &path) -> std::optional<MediaImporter::PictureFacts> {
        const auto it = pictures_.constFind(path);
        if (it == pictures_.constEnd())
            return std::nullopt;
        return it->found;
    };
}
