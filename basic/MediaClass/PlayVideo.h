#pragma once
// The Basic editor's bridge to the converter layer (libReelshift) for
// everything but conversion. This is its probing half: the file tree makes a
// short-lived bridge per added file and asks it for the file's media record.
// The bridge's release frees the layer's state (which leaves a running
// preview alone). Main thread.
#include "Reelshift.h"

#include <QString>

#include <memory>

class PlayVideo {
public:
    PlayVideo();
    ~PlayVideo();
    PlayVideo(const PlayVideo &) = delete;
    PlayVideo &operator=(const PlayVideo &) = delete;

    // The bridge's copy of the file's media record, or null when the path is
    // empty, the layer refuses the file, or it has neither picture nor
    // sound. An empty thumbnail path asks for no thumbnail.
    const reelshift::DECODER_INFO *getMediaInfo(const QString &path, const QString &videoImageName);
    // Whether the extension is exactly "mp3", "wma", "MP3" or "WMA".
    static bool isAudioFile(const QString &path);
    // 1 when the current path is no audio file by its extension and the
    // record has a picture, else 0.
    int videoStream() const;
    int getWidth() const { return probe_.m_Width; }
    int getHeight() const { return probe_.m_Height; }

private:
    reelshift::DECODER_INFO probe_{};
    QString currentPath_;
    // The preview's items (the preview half fills them); the layer reads
    // them while a preview plays, so they live as long as the bridge.
    std::unique_ptr<reelshift::MediaItem[]> items_;
    int count_ = 0;
};
