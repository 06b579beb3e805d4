// PlayVideo: the previews and the player of the playback controller's bridge.
#include "PlayVideo.h"

#include "EngineUnits.h"
#include "TextInfo.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"
#include "cutengine/CutEngine.h"

// The clip must not be null: it is dereferenced here, and the callers check it first. The record
// remembered here gives getTimeCount its origin.
void PlayVideo::setCurrent(const VideoInfoPtr &clip)
{
    currentVideoInfo_ = clip;
    currentDataInfo_ = clip->timeAxisDataInfo;
}

bool PlayVideo::probeForPlay(const QString &path) { return getMediaInfo(path, QStringLiteral("")) == 0; }

int PlayVideo::playVideoByVideoInfo(const VideoInfoPtr &clip, QWidget *view)
{
    if (!clip)
        return -1;
    return playVideo(clip->videoPath, view);
}

int PlayVideo::playVideo(const QString &path, QWidget *view)
{
    // The probe comes first because the engine is then handed decoderInfo_ along with the path.
    // Media that cannot be read never reaches the engine.
    if (!probeForPlay(path))
        return -1;
    const QByteArray file = path.toUtf8();
    const int result = CutEngine_Play(file.constData(), decoderInfo_.get(), view, 0);
    registerCallback();
    return result == 0 ? 0 : -1;
}

int PlayVideo::previewSingleMedia(const VideoInfoPtr &clip, QWidget *view)
{
    if (!clip || clip->itemId < 1)
        return -1;
    setCurrent(clip);
    // The single view goes in the place where playVideo passes its crop view; the second view is
    // left null.
    const int result = CutEngineRender_Item2(clip->itemId, clip->timeAxisLine, view, nullptr);
    registerCallback();
    return result;
}

int PlayVideo::playVideo(const VideoInfoPtr &clip, QWidget *playView, QWidget *cropView)
{
    if (!clip)
        return -1;
    setCurrent(clip);
    const int result = CutEngineRender_Item2(clip->itemId, clip->timeAxisLine, cropView, playView);
    registerCallback();
    if (result != 0)
        return -1;
    // Asked for only after the render has started successfully; its own result does not change the
    // 0 returned.
    getCropMediaRect();
    return 0;
}

// Previews the whole timeline from a time in seconds. The result belongs to the start made by this
// call, even when a later request is run before returning; a request that is merely noted gets -1.
int PlayVideo::previewTimeAxis(QWidget *view, double seconds)
{
    if (seconds < 0)
        return -1;
    if (isSetStartTime_) {
        // Asked again (re-entrantly) while the engine starts an earlier
        // request: the latest time runs once that start has returned.
        setStartTime_ = seconds;
        return -1;
    }
    // -1 means that no request is waiting. It is reset before the engine starts, so a value of 0
    // or more afterwards came in during the start. If 4 and then 7 arrive meanwhile, only 7 is
    // run.
    setStartTime_ = -1;
    currentVideoInfo_.reset();
    currentDataInfo_.reset();
    isSetStartTime_ = true;
    const int result = CutEngineRender(EngineUnits::doubleMicros(seconds), view, nullptr);
    registerCallback();
    // Must be cleared before the call below, or that call would take itself for a re-entrant one
    // and only note its time again.
    isSetStartTime_ = false;
    if (setStartTime_ >= 0)
        previewTimeAxis(view, setStartTime_);
    return result;
}

int PlayVideo::previewTimeAxis2(const VideoInfoPtr &clip, QWidget *view)
{
    const RecordPtr record = clip ? clip->timeAxisDataInfo.lock() : nullptr;
    if (!record || clip->itemId < 1)
        return -1;
    setCurrent(clip);
    if (EngineUnits::startMicros(record->currStartTime) < 0)
        return -1;
    const int result = CutEngineRender2(clip->itemId, view);
    registerCallback();
    return result;
}

int PlayVideo::previewSingleText(const TextInfoPtr &caption, QWidget *view)
{
    const RecordPtr record = caption ? caption->timeAxisDataInfo.lock() : nullptr;
    if (!record || caption->effectID < 1 || caption->instanceID < 1)
        return -1;
    // Makes getTimeCount measure from this caption's start.
    currentDataInfo_ = record;
    // A caption's preview reports no end: no callback is registered for it.
    return CutEngineRender3(EngineUnits::startMicros(record->currStartTime),
                            EngineUnits::endMicros(record->currStartTime, record->currTimeLen), view, nullptr);
}

void PlayVideo::pausePlay() { CutEngineRenderPause(); }

void PlayVideo::resume() { CutEngineRenderResume(); }

double PlayVideo::getCurrentTime() { return static_cast<double>(CutEngineRenderGetCurrent()); }

double PlayVideo::getTimeCount()
{
    double duration = static_cast<double>(CutEngineRenderGetDuration());
    if (const RecordPtr record = currentDataInfo_.lock()) {
        // The engine's duration is taken back by the current record's start: with a start of 2 and
        // a duration of 10,000,000 the result is 8,000,000. Without a live record the duration is
        // returned whole.
        const float origin = record->currStartTime * 1000000.0f;
        duration -= origin;
    }
    return duration;
}

void PlayVideo::setCurrentTime(double micros)
{
    // Negative, NaN and what no 64-bit time holds are no seek.
    if (!(micros >= 0) || micros >= 9.2e18)
        return;
    const int64_t duration = CutEngineRenderGetDuration();
    // A time past the end is ignored, not clamped; the end itself is accepted. A duration of 0 or
    // less sets no upper limit.
    if (duration > 0 && micros > static_cast<double>(duration))
        return;
    CutEngineRenderSeek(static_cast<int64_t>(micros));
}

int PlayVideo::getVolume() { return CutEngineRenderGetVolume(); }

void PlayVideo::setVolume(int volume) { CutEngineRenderSetVolume(volume); }

void PlayVideo::stopPlay()
{
    // With both forgotten, getTimeCount no longer subtracts a start.
    currentVideoInfo_.reset();
    currentDataInfo_.reset();
    CutEngineAbort();
}
