#pragma once
// What the engine's probe found in media files, kept per path for as long as
// each file stays as it was probed (same size, same modification time): a
// file is probed once however many clips and lists name it. A project keeps
// its files' probes (MediaFileInfo's probeInfo, fileBytes, fileModified), and
// opening it again takes them back instead of probing, when the file is
// unchanged and the stored record is one a probe could have given.
//
// MediaFileStamp::of and probeMediaFile may run on any thread (the project
// open and the import run them on workers); MediaProbeCache is used on the
// main thread only.
#include "cutengine/DecoderInfo.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

class MediaFileInfo;

// A file as it is on disk, read without opening it (a FIFO or a device
// never blocks here).
struct MediaFileStamp {
    bool exists = false;
    bool regular = false;     // a regular file (links followed)
    int64_t bytes = -1;
    int64_t modifiedNs = 0;   // modification time, ns since the epoch

    static MediaFileStamp of(const QString &path);
    // Both stamps describe the same regular file content.
    bool sameFileAs(const MediaFileStamp &other) const
    {
        return regular && other.regular && bytes == other.bytes && modifiedNs == other.modifiedNs;
    }
};

// One probe: the engine's record (its thumbnail field aside), the file as it
// was then, and the thumbnail asked for ("" none; a file without pictures
// gets none written, so users check that it is there).
struct ProbedMedia {
    DECODER_INFO info{};
    MediaFileStamp stamp;
    QString thumbnail;
};

// Probes `path` through the engine, writing a thumbnail to `thumbnail`
// ("" none). Nothing when the path is no regular file (refused without
// opening it), when the probe fails, or when the file shows neither
// pictures nor sound. Any thread.
std::optional<ProbedMedia> probeMediaFile(const QString &path, const QString &thumbnail);

class MediaProbeCache {
public:
    // The probe of `path` while the file is unchanged since; nothing else.
    std::optional<ProbedMedia> find(const QString &path) const;
    void store(const QString &path, const ProbedMedia &media);
    int size() const { return int(entries_.size()); }

    // Writes the probe into a list entry's or clip's file properties, so a
    // saved project keeps it.
    static void storeInto(MediaFileInfo &file, const ProbedMedia &media);
    // The probe a project kept for `path` in `file`, when the file on disk is
    // still the one probed and the record is plausible. Its thumbnail is the
    // file's imageName when that is a regular file directly inside
    // `thumbnailFolder` (a project names no other file for the editor to
    // show or tidy), else "".
    static std::optional<ProbedMedia> storedIn(const MediaFileInfo &file, const QString &path,
                                               const QString &thumbnailFolder);
    // The stored form of a record: its fields up to its counted sound
    // streams (the thumbnail path is kept apart), and back.
    static QByteArray packRecord(const DECODER_INFO &info);
    static std::optional<DECODER_INFO> unpackRecord(const QByteArray &bytes);

private:
    QHash<QString, ProbedMedia> entries_;
};
