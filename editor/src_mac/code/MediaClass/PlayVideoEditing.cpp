// PlayVideo: the timeline edits of the main controller's bridge.
#include "PlayVideo.h"

#include "EngineUnits.h"
#include "TextInfo.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"
#include "cutengine/CutEngine.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// After an item's deletion, still holding the lock (µs).
constexpr std::chrono::microseconds kDeleteSettle{300};
// The timeline's lines.
constexpr int kLines[] = {0, 1, 2, 10003};
// A clip added on this line gets a show rectangle from pushOverlayRect; clips on other lines are
// added without one.
constexpr int kOverlayLine = 1;

// A clip's parts may be missing in a damaged project: their defaults stand in.
const AudioInfo &audioOf(const VideoInfo &clip)
{
    // One shared instance, so the returned reference stays valid after the call and stands for
    // every clip without audio data.
    static const AudioInfo kDefault;
    return clip.audioInfo ? *clip.audioInfo : kDefault;
}

const CropInfo &cropOf(const VideoInfo &clip)
{
    static const CropInfo kDefault;
    return clip.cropInfo ? *clip.cropInfo : kDefault;
}

bool isPicture(const VRXtimeAxisDataInfo &record) { return record.type == VRXtimeAxisDataInfo::kPicture; }

// A clip's in-point in its media: 0 for a picture.
int64_t inPointOf(const VRXtimeAxisDataInfo &record)
{
    return isPicture(record) ? 0 : EngineUnits::startMicros(record.startTime);
}

// Stored ids are positive, so an id below 1 means there is no engine item to address. The setters
// below test this before they call the engine.
bool added(const PlayVideo::VideoInfoPtr &clip) { return clip && clip->itemId >= 1; }
bool added(const PlayVideo::TextInfoPtr &caption) { return caption && caption->instanceID >= 1; }

}  // namespace

// Returns the engine's item id, -1 when the clip or its time record is gone, and 0 when the media
// cannot be probed. The order matters: decoderInfo_ is filled first, the item is added with it,
// the id is stored, and then the clip's saved properties are pushed through the setters.
int PlayVideo::addMediaToTimeAxis(const VideoInfoPtr &clip)
{
    const RecordPtr record = clip ? clip->timeAxisDataInfo.lock() : nullptr;
    if (!record)
        return -1;
    const bool picture = isPicture(*record);
    if (picture) {
        // decoderInfo_ is a shared member that may still describe the media handled before. A
        // picture is not probed and sets just the width and height, so the other fields must be
        // zeroed or they would carry over.
        std::memset(decoderInfo_.get(), 0, sizeof(DECODER_INFO));
        if (clip->fileInfo) {
            decoderInfo_->m_Width = clip->fileInfo->frameWidth;
            decoderInfo_->m_Height = clip->fileInfo->frameHeight;
        }
    } else if (getMediaInfo(clip->videoPath, QStringLiteral("")) != 0) {
        return 0;
    }

    const int64_t start = EngineUnits::startMicros(record->currStartTime);
    const int64_t end = EngineUnits::endMicros(record->currStartTime, record->currTimeLen);
    // Kept in a named variable because the pointer from constData() is valid no longer than the
    // byte array.
    const QByteArray path = clip->videoPath.toUtf8();
    const int id = CutEngine_AddVideo(path.constData(), decoderInfo_.get(), inPointOf(*record), start, end,
                                      clip->timeAxisLine, picture ? 1 : 0);
    if (id <= 0)
        return id;
    // This must come before the calls below: the setters and addEffect check itemId and would
    // return -1 for a clip that has not been given its id.
    clip->itemId = id;

    // Runs while decoderInfo_ still holds this clip's frame size, from which the default rectangle
    // is worked out.
    if (clip->timeAxisLine == kOverlayLine)
        pushOverlayRect(clip);
    if (!picture)
        setMdediaAudio(clip);
    // The results of these setters are dropped. A clip without a usable crop gets -1 from
    // setCropMediaRect and still counts as added.
    setCropMediaRect(clip);
    setMdediaAjust(clip);
    rotateMediaData(clip);
    for (const EffectInfoPtr &effect : clip->effectData) {
        if (!effect)
            continue;
        // An id from an earlier adding does not belong to the new item. Clearing it first leaves
        // 0, not a stale id, when addEffect adds nothing.
        effect->instanceID = 0;
        addEffect(clip, effect);
    }
    return id;
}

// The overlay rectangle: the clip's own when it has one, else the default,
// which the clip keeps (in view points); the engine gets it in its units.
int PlayVideo::pushOverlayRect(const VideoInfoPtr &clip)
{
    // One unset side is enough to replace the whole rectangle: with a width of 320 and a height of
    // 0, the position and both sides are all taken from the default.
    if (clip->inVideoW < 1 || clip->inVideoH < 1) {
        const QSize source(decoderInfo_->m_Width, decoderInfo_->m_Height);
        const QRect fallback = EngineUnits::defaultOverlayRect(videoViewSize_, source);
        clip->inVideoW = fallback.width();
        clip->inVideoH = fallback.height();
        clip->inVideoX = fallback.x();
        clip->inVideoY = fallback.y();
    }
    const QRect kept(clip->inVideoX, clip->inVideoY, clip->inVideoW, clip->inVideoH);
    // The clip keeps view points and the conversion is done at each push, so the engine's
    // rectangle depends on videoViewSize_ at the time of the call.
    const QRect shown = EngineUnits::viewToEngine(kept, videoViewSize_);
    return CutEngine_SetShowRect(clip->itemId, shown.x(), shown.y(), shown.width(), shown.height());
}

int PlayVideo::deleteMediaFromTimeAxis(int itemId)
{
    if (itemId < 1)
        return -1;
    // Held until the function returns, so it covers the pause as well: other code that takes this
    // lock cannot go on until the engine has had its 300 µs after the deletion.
    std::lock_guard lock(condition_);
    const int result = CutEngine_DelVideo(itemId);
    std::this_thread::sleep_for(kDeleteSettle);
    return result;
}

// Sends the in-point, start and end from the time record again, for a clip already on the
// timeline. Call it after changing the record; the engine item keeps its id.
int PlayVideo::setMediaTime(const VideoInfoPtr &clip)
{
    const RecordPtr record = clip ? clip->timeAxisDataInfo.lock() : nullptr;
    if (!added(clip) || !record)
        return -1;
    return CutEngine_SetVideoTime(clip->itemId, inPointOf(*record), EngineUnits::startMicros(record->currStartTime),
                                  EngineUnits::endMicros(record->currStartTime, record->currTimeLen));
}

int PlayVideo::rotateMediaData(const VideoInfoPtr &clip)
{
    if (!added(clip))
        return -1;
    const CropInfo &crop = cropOf(*clip);
    return CutEngine_SetVideoRotate(clip->itemId, crop.degrees, crop.flipx, crop.flipy);
}

int PlayVideo::setCropMediaRect(const VideoInfoPtr &clip)
{
    if (!added(clip))
        return -1;
    const CropInfo &crop = cropOf(*clip);
    // A side of 1 or less means there is no crop to apply, and the engine is not called. For
    // example, 1 by 200 is refused, while 2 by 2 is sent.
    if (crop.w <= 1 || crop.h <= 1)
        return -1;
    return CutEngine_SetCropRect(clip->itemId, crop.x, crop.y, crop.w, crop.h);
}

int PlayVideo::setMdediaAjust(const VideoInfoPtr &clip)
{
    if (!added(clip))
        return -1;
    // The aspect comes from the crop data although it travels with the colour values, so a change
    // of aspect has to be sent through this method, not through setCropMediaRect.
    return CutEngine_SetAjust(clip->itemId, clip->saturationValue, clip->brightnessValue, clip->levelValue,
                              cropOf(*clip).aspect);
}

int PlayVideo::setMdediaAudio(const VideoInfoPtr &clip)
{
    if (!clip)
        return -1;
    const AudioInfo &audio = audioOf(*clip);
    return CutEngine_SetAudio(clip->itemId, audio.volumeValue, audio.fadeInValue, audio.fadeOutValue,
                              audio.muteAudio);
}

void PlayVideo::setTimeLineMute(int flag) { CutEngine_SetTimelineMute(flag, 0); }

int PlayVideo::getTimeLineMute()
{
    // Starts at 0, so the timeline reads as not muted if the engine leaves the variable alone. A
    // non-zero answer is returned as 1.
    int mute = 0;
    CutEngine_GetTimelineMute(&mute, 0);
    return mute != 0 ? 1 : 0;
}

int PlayVideo::getTimelineAllItemCount()
{
    int total = 0;
    for (int line : kLines) {
        const int count = CutEngine_GetTimelineItemCount(line);
        // A negative count is skipped so that it cannot reduce the sum: counts of 3, -1, 2 and 0
        // give 5.
        if (count > 0)
            total += count;
    }
    return total;
}

// An effect is added at most once per clip. If its effectID is already among the item's effects,
// the result is 0 and instanceID stays as it was; otherwise the engine's new id is stored for a
// later deletion.
int PlayVideo::addEffect(const VideoInfoPtr &clip, const EffectInfoPtr &effect)
{
    if (!added(clip) || !effect)
        return -1;
    const int count = CutEngine_GetEffectCount(clip->itemId);
    for (int i = 0; i < count; ++i) {
        if (CutEngine_GetEffectParentID(clip->itemId, i) == effect->effectID)
            return 0;
    }
    const int result = CutEngine_AddEffect(clip->itemId, effect->effectID, 0, 0);
    if (result > 0)
        effect->instanceID = result;
    return result;
}

int PlayVideo::deleteEffect(const VideoInfoPtr &clip, int instanceId)
{
    if (!added(clip))
        return -1;
    return CutEngine_DelEffect(clip->itemId, instanceId);
}

// Returns the result of the last deletion, or -1 when the list holds no effect. The clip's
// effectData keeps its entries; the removal is on the engine's side.
int PlayVideo::deleteAllEffect(const VideoInfoPtr &clip)
{
    if (!added(clip))
        return -1;
    int result = -1;
    for (const EffectInfoPtr &effect : clip->effectData) {
        if (effect)
            result = CutEngine_DelEffect(clip->itemId, effect->instanceID);
    }
    return result;
}

int PlayVideo::addTranition(const RecordPtr &record)
{
    // A transitionID below 1 means the record has no transition to add.
    if (!record || record->transitionID < 1)
        return -1;
    const int result =
        CutEngine_AddTranition(record->transitionID, EngineUnits::startMicros(record->transitionStartTime),
                               EngineUnits::endMicros(record->transitionStartTime, record->transitionTimeLen));
    // Stored on success only; setTranition and deleteTranition find the engine's transition by
    // this id.
    if (result > 0)
        record->transitionInstanceID = result;
    return result;
}

int PlayVideo::deleteTranition(const RecordPtr &record)
{
    if (!record || record->transitionInstanceID < 1)
        return -1;
    const int result = CutEngine_DelTranition(record->transitionInstanceID);
    // Cleared whatever the engine answered, so a second deletion returns -1 and setTranition
    // returns 0 without calling the engine.
    record->transitionInstanceID = 0;
    return result;
}

int PlayVideo::setTranition(const RecordPtr &record)
{
    if (!record)
        return -1;
    // A record whose transition is not in the engine has nothing to move, which counts as 0 and
    // not as an error.
    if (record->transitionInstanceID < 1)
        return 0;
    return CutEngine_SetTranition(record->transitionInstanceID, EngineUnits::startMicros(record->transitionStartTime),
                                  EngineUnits::endMicros(record->transitionStartTime, record->transitionTimeLen));
}

int PlayVideo::addSubTitleItem(const TextInfoPtr &caption)
{
    const RecordPtr record = caption ? caption->timeAxisDataInfo.lock() : nullptr;
    if (!record || caption->effectID < 1)
        return -1;
    const int id = CutEngine_AddSubTitleItem(caption->effectID, EngineUnits::startMicros(record->currStartTime),
                                             EngineUnits::endMicros(record->currStartTime, record->currTimeLen));
    if (id <= 0)
        return id;
    // Must be set before the setters below, which refuse a caption whose instanceID is below 1.
    // Their results are dropped, so the caption stays added even if a style is refused.
    caption->instanceID = id;
    setSubtitleEffectNoWrap(caption);
    setSubtitleEffectText(caption);
    setSubtitleEffectFont(caption);
    setSubtitleEffectFontColor(caption);
    setSubtitleEffectTextAlignment(caption);
    setSubtitleEffectTextPosition(caption);
    return id;
}

// Moves a caption that is already in the engine to the times now in its record. Text and style are
// not sent again.
int PlayVideo::setSubTitleTime(const TextInfoPtr &caption)
{
    const RecordPtr record = caption ? caption->timeAxisDataInfo.lock() : nullptr;
    if (!added(caption) || !record)
        return -1;
    return CutEngine_setSubTitleTime(caption->instanceID, EngineUnits::startMicros(record->currStartTime),
                                     EngineUnits::endMicros(record->currStartTime, record->currTimeLen));
}

int PlayVideo::deleteSubTitleItem(const TextInfoPtr &caption)
{
    if (!added(caption))
        return -1;
    return CutEngine_DelSubTitleItem(caption->instanceID);
}

int PlayVideo::setSubtitleEffectText(const TextInfoPtr &caption)
{
    if (!added(caption))
        return -1;
    const QByteArray text = caption->context.toUtf8();
    return CutEngine_setSubtitleEffectText(caption->instanceID, text.constData());
}

int PlayVideo::setSubtitleEffectFont(const TextInfoPtr &caption)
{
    if (!added(caption))
        return -1;
    const QByteArray name = caption->font ? caption->font->name.toUtf8() : QByteArray("");
    CutEngine_setSubtitleEffectFontName(caption->instanceID, name.constData());
    CutEngine_setSubtitleEffectFontSize(caption->instanceID, caption->fontSize);
    // Name, size and style are three separate engine calls, and the caller sees the result of this
    // last one.
    return CutEngine_setSubtitleEffectFontStyle(caption->instanceID, caption->fontStyle);
}

int PlayVideo::setSubtitleEffectFontColor(const TextInfoPtr &caption)
{
    if (!added(caption))
        return -1;
    return CutEngine_setSubtitleEffectFontColor(caption->instanceID,
                                                static_cast<int>(EngineUnits::packColor(caption->color)));
}

int PlayVideo::setSubtitleEffectTextAlignment(const TextInfoPtr &caption)
{
    if (!added(caption))
        return -1;
    return CutEngine_setSubtitleEffectTextAlignment(caption->instanceID, caption->alignment);
}

int PlayVideo::setSubtitleEffectTextPosition(const TextInfoPtr &caption)
{
    if (!added(caption))
        return -1;
    return CutEngine_setSubtitleEffectTextPositionById(caption->instanceID, caption->postion);
}

int PlayVideo::setSubtitleEffectNoWrap(const TextInfoPtr &caption)
{
    if (!added(caption))
        return -1;
    return CutEngine_setSubtitleEffectNoWrap(caption->instanceID, 1);
}
