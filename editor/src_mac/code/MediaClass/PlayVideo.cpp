// PlayVideo: creation and destruction, probing, the engine's messages and the
// read-backs of the rectangles edited in a preview.
#include "PlayVideo.h"

#include "EngineNotificationNames.h"
#include "EngineUnits.h"
#include "MediaProbeCache.h"
#include "NotificationCenter.h"
#include "VideoInfo.h"
#include "cutengine/CutEngine.h"

#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>

namespace {

// How long the engine is given after an abort and after destroying its
// project before the next call (µs).
constexpr std::chrono::microseconds kEngineSettle{500};

// While non-zero the message callback posts nothing: from the destruction of
// a bridge until the next one is created, and while the main controller
// rebuilds the engine's project.
std::atomic<int> g_kClosePlayVideo{0};
// 1 while a message is being posted: a message arriving meanwhile is dropped.
std::atomic<int> g_kMsg{0};

notifications::NotificationCenter &center()
{
    return notifications::NotificationCenter::defaultCenter();
}

}  // namespace

// The hold-back flag is cleared last, so a message gets through only once the zeroed record and
// both read-back observers are in place.
PlayVideo::PlayVideo() : decoderInfo_(std::make_unique<DECODER_INFO>())
{
    // Until the first probe the length, size and stream getters read these zeros.
    std::memset(decoderInfo_.get(), 0, sizeof(DECODER_INFO));
    center().addObserver(this, EngineNotificationNames::MSG_READCROPINFO(),
                         [this](const notifications::Notification &) { getCropMediaRect(); });
    center().addObserver(this, EngineNotificationNames::MSG_READINVIEWINFO(),
                         [this](const notifications::Notification &) { getShowMediaRect(); });
    g_kClosePlayVideo.store(0);
}

PlayVideo::~PlayVideo()
{
    {
        // The flag goes up before the engine is torn down, so messages sent during the abort or
        // the destruction end at playVideoEnd's first test. The lock is released before the engine
        // calls below.
        std::lock_guard lock(condition_);
        g_kClosePlayVideo.store(1);
        center().removeObserver(this);
    }
    CutEngineAbort();
    std::this_thread::sleep_for(kEngineSettle);
    CutEngineDestory();
    std::this_thread::sleep_for(kEngineSettle);
}

// ---- Probing and media facts ----

int PlayVideo::getMediaInfo(const QString &path, const QString &thumbnailPath)
{
    if (path.isEmpty())
        return -1;
    // Taken before the engine reads the file: if the file changes during the probe, the cache
    // keeps the older stamp and a later comparison shows the difference.
    const MediaFileStamp stamp = MediaFileStamp::of(path);
    // A path that does not exist passes this test and gets its result further down. Up to here a
    // refusal leaves the previous probe's path and record in place.
    if (stamp.exists && !stamp.regular)
        return -1;
    videoPath_ = path;
    // Cleared so that a failed or partial probe cannot leave the previous file's values in the
    // getters.
    std::memset(decoderInfo_.get(), 0, sizeof(DECODER_INFO));
    // Null and empty differ here: QString() gives false and passes nullptr to the engine, a
    // non-null "" gives true and may be answered from the cache.
    const bool infoOnly = !thumbnailPath.isNull() && thumbnailPath.isEmpty();
    if (probeCache_ && infoOnly) {
        if (const std::optional<ProbedMedia> known = probeCache_->find(path)) {
            *decoderInfo_ = known->info;
            // The cached record may come from a probe that wrote a thumbnail, while this caller
            // asked for none.
            decoderInfo_->m_Thumbnail[0] = '\0';
            return 0;
        }
    }
    const QByteArray file = path.toUtf8();
    const QByteArray thumbnail = thumbnailPath.toUtf8();
    const int result = CutEngine_GetMediaInfo(file.constData(), thumbnailPath.isNull() ? nullptr : thumbnail.constData(),
                                              decoderInfo_.get());
    // An engine result of 0 with both stream fields at 0 becomes -1, and returning here also keeps
    // such a record out of the cache.
    if (result == 0 && decoderInfo_->m_bVideoStream == 0 && decoderInfo_->m_AudioSteamCnt == 0)
        return -1;
    // A null thumbnail path is stored as "", so a picture whose place the engine chose is not
    // named in the entry's thumbnail field.
    if (result == 0 && probeCache_ && stamp.regular)
        probeCache_->store(path, ProbedMedia{*decoderInfo_, stamp,
                                             thumbnailPath.isNull() ? QStringLiteral("") : thumbnailPath});
    return result;
}

double PlayVideo::getLength() const { return static_cast<double>(decoderInfo_->m_Duration); }
int PlayVideo::getWidth() const { return decoderInfo_->m_Width; }
int PlayVideo::getHeight() const { return decoderInfo_->m_Height; }

int PlayVideo::videoStream() const
{
    // The extension overrides the probe: an "mp3" in which the engine reports a video stream still
    // counts as sound only.
    return decoderInfo_->m_bVideoStream > 0 && !isAudioFile(videoPath_) ? 1 : 0;
}

int PlayVideo::audioStream() const { return decoderInfo_->m_AudioSteamCnt > 0 ? 1 : 0; }

bool PlayVideo::isAudioFile(const QString &path)
{
    // The comparison is case-sensitive and looks at the part after the last dot: "a.b.mp3"
    // matches, "a.Mp3" does not.
    const QString extension = QFileInfo(path).suffix();
    return extension == QLatin1String("mp3") || extension == QLatin1String("wma") ||
           extension == QLatin1String("MP3") || extension == QLatin1String("WMA");
}

void PlayVideo::setvideoViewSize(int width, int height) { videoViewSize_ = QSize(width, height); }

void PlayVideo::setkClosePlayVideo(int value)
{
    // The destructor takes the same lock to raise the flag. playVideoEnd reads the flag without
    // it, which is why the flag is atomic.
    std::lock_guard lock(condition_);
    g_kClosePlayVideo.store(value);
}

int PlayVideo::kClosePlayVideo() { return g_kClosePlayVideo.load(); }

// ---- Messages and read-backs ----

void PlayVideo::playVideoEnd(int code, int argument)
{
    (void)argument;
    if (g_kClosePlayVideo.load() != 0)
        return;
    // The exchange lets through only the caller that turned 0 into 1. The others return without
    // resetting the flag, as it belongs to the one still posting.
    if (g_kMsg.exchange(1) != 0)
        return;
    QString name;
    switch (code) {
    case CUTENGINE_MSG_PLAY_END:
        name = EngineNotificationNames::MSG_PLAYEND();
        break;
    case CUTENGINE_MSG_CROP_EDITED:
        name = EngineNotificationNames::MSG_READCROPINFO();
        break;
    case CUTENGINE_MSG_SHOW_RECT_EDITED:
        name = EngineNotificationNames::MSG_READINVIEWINFO();
        break;
    default:
        break;
    }
    if (!name.isEmpty())
        center().postNotificationImmediately(notifications::Notification(name));
    // Unknown codes must reach this line too: if the flag stayed at 1, every later message would
    // be dropped.
    g_kMsg.store(0);
}

// The callback is static and receives no object, so it reaches the bridges through the
// notification centre.
void PlayVideo::registerCallback() { CutEngineSetMsgCallback(&PlayVideo::playVideoEnd); }

void PlayVideo::getCropMediaRect()
{
    // The clip is held weakly, so one deleted during its preview gives null here. An itemId below
    // 1 is not asked of the engine.
    const VideoInfoPtr clip = currentVideoInfo_.lock();
    if (!clip || clip->itemId < 1)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    if (CutEngine_GetCropRect(clip->itemId, &x, &y, &w, &h) != 0)
        return;
    // Created only after a successful read, so a failure does not leave the clip with an empty
    // crop.
    if (!clip->cropInfo)
        clip->cropInfo = std::make_shared<CropInfo>();
    clip->cropInfo->x = x;
    clip->cropInfo->y = y;
    clip->cropInfo->w = w;
    clip->cropInfo->h = h;
}

void PlayVideo::getShowMediaRect()
{
    const VideoInfoPtr clip = currentVideoInfo_.lock();
    if (!clip || clip->itemId < 1)
        return;
    // The clip keeps its rectangle in view points, the engine in preview
    // units: an unchanged rectangle comes back as the clip has it.
    const QRect kept(clip->inVideoX, clip->inVideoY, clip->inVideoW, clip->inVideoH);
    // Serves both as the starting values for the read and as the baseline that shows whether the
    // user changed anything.
    const QRect pushed = EngineUnits::viewToEngine(kept, videoViewSize_);
    int x = pushed.x(), y = pushed.y(), w = pushed.width(), h = pushed.height();
    if (CutEngine_GetShowRect(clip->itemId, &x, &y, &w, &h) != 0)
        return;
    const QRect edited(x, y, w, h);
    // Compared in engine units, before converting back, so rounding in the two conversions cannot
    // shift a rectangle nobody edited.
    if (edited == pushed)
        return;
    const QRect inView = EngineUnits::engineToView(edited, videoViewSize_);
    // One changed value is enough to rewrite all four.
    clip->inVideoX = inView.x();
    clip->inVideoY = inView.y();
    clip->inVideoW = inView.width();
    clip->inVideoH = inView.height();
}
