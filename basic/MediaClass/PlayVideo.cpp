/*
 * Probes a media file through the converter layer and keeps its own copy of the record, which
 * together with the path's extension decides whether there is a picture to show.
 */
#include "PlayVideo.h"

#include "MediaItemFill.h"

#include <cstring>

PlayVideo::PlayVideo() : items_(new reelshift::MediaItem[reelshift::kMaxItems]()) {}

PlayVideo::~PlayVideo()
{
    // Runs before the members are destroyed, so items_ still exists while the layer frees its
    // state.
    Reelshift_Destory();
}

bool PlayVideo::isAudioFile(const QString &path)
{
    return MediaItemFill::isAudioFile(path.toStdString());
}

const reelshift::DECODER_INFO *PlayVideo::getMediaInfo(const QString &path, const QString &videoImageName)
{
    if (path.isEmpty())
        return nullptr;
    const int audioFlag = isAudioFile(path) ? 1 : 0;
    currentPath_ = path;
    const QByteArray file = path.toUtf8();
    const QByteArray thumbnail = videoImageName.toUtf8();
    reelshift::DECODER_INFO *out = nullptr;
    if (Reelshift_GetMediaInfo(file.constData(), thumbnail.isEmpty() ? nullptr : thumbnail.constData(), &out,
                               audioFlag) != 0 || !out)
        return nullptr;
    if (out->m_bVideoStream == 0 && out->m_AudioSteamCnt == 0)
        return nullptr;
    // The caller gets a pointer to this copy, so the next successful probe overwrites what it
    // points at.
    std::memcpy(&probe_, out, sizeof probe_);
    return &probe_;
}

int PlayVideo::videoStream() const
{
    return !isAudioFile(currentPath_) && probe_.m_bVideoStream > 0 ? 1 : 0;
}
