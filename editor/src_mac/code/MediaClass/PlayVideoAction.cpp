/*
 * Runs one preview at a time through an owned PlayVideo and keeps a slider, a time label and a
 * delegate in step with it. Timeline starts go through startTimelinePreview, which sets the
 * current record under the lock, the others through startPreview. Both merely resume while
 * isPlayVideo_ is set, so stopPlay must come before another item can really start. A successful
 * start calls startTimer, whose ticks run getVideoCurrentTime, and slider actions return through
 * playSlideChange and setCurrentTime. Times are seconds here and microseconds in the bridge, and
 * the record's start is the offset between timeline and slider.
 */
#include "PlayVideoAction.h"

#include "CommonClass.h"
#include "EngineNotificationNames.h"
#include "NotificationCenter.h"
#include "PlayVideo.h"
#include "RepeatingTimer.h"
#include "TextInfo.h"
#include "VRXCustomSlider.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Same "current|total" shape as the text showTimes builds.
const QString kZeroTimes = QStringLiteral("00:00:00|00:00:00");

}  // namespace

PlayVideoAction::PlayVideoAction() : playVideo_(std::make_unique<PlayVideo>())
{
    notifications::NotificationCenter::defaultCenter().addObserver(
        this, EngineNotificationNames::MSG_PLAYEND(), [this](const notifications::Notification &) { playVideoEnd(); });
}

PlayVideoAction::~PlayVideoAction()
{
    {
        Lock lock(contidtion_);
        notifications::NotificationCenter::defaultCenter().removeObserver(this);
        RepeatingTimer::stop(timer_);
    }
    // Destroyed after the timer has been stopped, because a tick reads its position through this
    // bridge.
    playVideo_.reset();
}

// ---- Starts ----

double PlayVideoAction::recordStart() const
{
    // A record that is unset or already deleted gives 0, so the slider then counts from the
    // beginning of the timeline.
    const RecordPtr record = currentDataInfo_.lock();
    return record ? static_cast<double>(record->currStartTime) : 0.0;
}

void PlayVideoAction::tellDelegate(double seconds)
{
    PlayVideoActionDelegate *delegate = delegate_.get();
    if (delegate != nullptr && delegate->answersPlayVideoCurrentTime())
        delegate->playVideoCurrentTime(seconds);
}

bool PlayVideoAction::prepareForPlay()
{
    // Cleared for a resume as well, so the next tick tells the delegate the position again.
    isPause_ = false;
    if (isPlayVideo_) {
        playVideo_->resume();
        return true;
    }
    tellDelegate(recordStart());
    return false;
}

int PlayVideoAction::startTimelinePreview(const std::weak_ptr<VRXtimeAxisDataInfo> &record,
                                          const std::function<int()> &start)
{
    Lock lock(contidtion_);
    // Replaced even when the call only resumes. With a preview at 3 s and a new record starting at
    // 10 s, the next tick finds position -7 and seeks to 10.
    currentDataInfo_ = record;
    if (prepareForPlay())
        return 0;
    // Runs under the lock and before startTimer, which sets isPlayVideo_ only for a start that
    // succeeded.
    const int result = start();
    if (result == 0)
        startTimer();
    return result;
}

int PlayVideoAction::startPreview(const std::function<int()> &start)
{
    isPause_ = false;
    if (isPlayVideo_) {
        playVideo_->resume();
        return 0;
    }
    // The delegate is not told a start position here, and the record changes only if `start`
    // changes it.
    const int result = start();
    if (result == 0)
        startTimer();
    return result;
}

int PlayVideoAction::previewTimeAxis(QObject *unused)
{
    (void)unused;
    // The delegate hears the previous record's start; the whole timeline
    // then counts from zero.
    return startTimelinePreview(currentDataInfo_, [this] {
        // Runs after prepareForPlay has used the old record, and not at all on a resume, which
        // therefore keeps its offset.
        currentDataInfo_.reset();
        return playVideo_->previewTimeAxis(videoView_, 0.0);
    });
}

int PlayVideoAction::previewSingleMedia(const VideoInfoPtr &clip)
{
    if (!clip)
        return -1;
    // The lambda may capture by reference because startTimelinePreview calls it before returning
    // and does not keep it.
    return startTimelinePreview(clip->timeAxisDataInfo,
                                [&] { return playVideo_->previewSingleMedia(clip, videoView_); });
}

int PlayVideoAction::previewTimeAxis2(const VideoInfoPtr &clip)
{
    if (!clip)
        return -1;
    return startTimelinePreview(clip->timeAxisDataInfo,
                                [&] { return playVideo_->previewTimeAxis2(clip, videoView_); });
}

int PlayVideoAction::previewSingleText(const TextInfoPtr &caption)
{
    if (!caption)
        return -1;
    return startTimelinePreview(caption->timeAxisDataInfo,
                                [&] { return playVideo_->previewSingleText(caption, videoView_); });
}

int PlayVideoAction::playCropVideo(const VideoInfoPtr &clip)
{
    if (!clip)
        return -1;
    return startPreview([&] {
        // Set inside the start, so resuming a running preview leaves its record alone.
        currentDataInfo_ = clip->timeAxisDataInfo;
        return playVideo_->playVideo(clip, videoView_, effectView_);
    });
}

int PlayVideoAction::playVideo(const VideoInfoPtr &clip)
{
    if (!clip)
        return -1;
    return startPreview([&] { return playVideo_->playVideoByVideoInfo(clip, videoView_); });
}

int PlayVideoAction::playAudio(const QString &path)
{
    return playVideoFile(path);
}

int PlayVideoAction::playVideoFile(const QString &path)
{
    if (path.isEmpty())
        return -1;
    return startPreview([&] { return playVideo_->playVideo(path, videoView_); });
}

void PlayVideoAction::startTimer()
{
    isPlayVideo_ = true;
    isPause_ = false;
    if (VRXCustomSlider *slider = playSlider_.data()) {
        slider->setTarget(this);
        auto byMouse = [this](VRXCustomSlider *sender) {
            playSlideChange(sender);
            // A release, and a drag step of a continuous slider, are followed
            // by the main action: that one is the same change.
            mouseActionSent_ = true;
        };
        // A press seeks without setting mouseActionSent_, so it does not swallow a later main
        // action.
        slider->setMouseDownAction([this](VRXCustomSlider *sender) { playSlideChange(sender); });
        slider->setMouseDraggedAction([this, byMouse](VRXCustomSlider *sender) {
            if (sender->isContinuous())
                byMouse(sender);
            else
                playSlideChange(sender);
        });
        slider->setMouseUpAction(byMouse);
        // Swallows one action after a handled drag step or release. Key presses find the flag
        // clear and seek.
        slider->setAction([this](VRXCustomSlider *sender) {
            if (mouseActionSent_) {
                mouseActionSent_ = false;
                return;
            }
            playSlideChange(sender);
        });
        slider->setMinValue(0);
        slider->setDoubleValue(0);
        slider->setContinuous(true);
        // Read after the start has succeeded, so that it is the new preview's duration: 90000000
        // µs gives a maximum of 90.
        slider->setMaxValue(playVideo_->getTimeCount() / 1000000.0);
    }
    // The previous timer goes first, so two never poll at once.
    RepeatingTimer::stop(timer_);
    timer_ = RepeatingTimer::start(this, kTickMs, [this] { getVideoCurrentTime(); });
}

// ---- Control ----

void PlayVideoAction::pauseVideo()
{
    Lock lock(contidtion_);
    playVideo_->pausePlay();
    isPause_ = true;
}

void PlayVideoAction::resumeVideo()
{
    Lock lock(contidtion_);
    if (!isPlayVideo_ || !isPause_)
        return;
    playVideo_->resume();
    isPause_ = false;
}

void PlayVideoAction::stopPlay()
{
    Lock lock(contidtion_);
    // Must come before the reset below, after which recordStart would give 0. Without a record the
    // delegate hears nothing.
    if (currentDataInfo_.lock())
        tellDelegate(recordStart());
    currentDataInfo_.reset();
    isPlayVideo_ = false;
    isPause_ = false;
    if (timer_ != nullptr) {
        RepeatingTimer::stop(timer_);
        playVideo_->stopPlay();
    }
    if (VRXCustomSlider *slider = playSlider_.data()) {
        slider->setDoubleValue(0);
        slider->setMinValue(0);
        slider->setMaxValue(0);
    }
    if (QLineEdit *label = lableTime_.data())
        label->setText(kZeroTimes);
}

void PlayVideoAction::setCurrentTime(double seconds)
{
    if (!isPlayVideo_)
        return;
    Lock lock(contidtion_);
    // Timeline seconds to microseconds: 2.5 becomes 2500000.
    playVideo_->setCurrentTime(seconds * 1000000.0);
}

void PlayVideoAction::setVolume(int volume)
{
    if (isPlayVideo_)
        playVideo_->setVolume(volume);
}

int PlayVideoAction::getVolume() { return isPlayVideo_ ? playVideo_->getVolume() : 0; }

void PlayVideoAction::playSlideChange(VRXCustomSlider *slider)
{
    if (!isPlayVideo_ || slider == nullptr)
        return;
    // The slider counts from the record's start: a knob at 4 in a record that starts at 10 s seeks
    // to 14.
    const double t = slider->doubleValue() + recordStart();
    setCurrentTime(t);
    // Ticks tell the delegate nothing during a pause, so the playhead would stay behind unless it
    // were moved here.
    if (isPause_) {
        pauseVideo();
        tellDelegate(t);
    }
}

void PlayVideoAction::showTimes(double position, double total)
{
    // A knob held by the mouse stays under the pointer; its release seeks.
    VRXCustomSlider *slider = playSlider_.data();
    // Only the knob is left alone while pressed; the label below keeps following the playback.
    if (slider != nullptr && slider->visualState() != VRXCustomSlider::State::Pressed)
        slider->setDoubleValue(position);
    if (QLineEdit *label = lableTime_.data())
        label->setText(CommonClass::formatTimeForDouble(position) + QLatin1Char('|') +
                       CommonClass::formatTimeForDouble(total));
}

void PlayVideoAction::getVideoCurrentTime()
{
    if (!isPlayVideo_)
        return;
    double position = 0;
    double total = 0;
    {
        Lock lock(contidtion_);
        position = playVideo_->getCurrentTime() / 1000000.0;
        // A paused tick still refreshes the slider and the label.
        if (!isPause_)
            tellDelegate(position);
        // From here on the position is relative to the record, after the delegate has heard the
        // absolute one.
        position -= recordStart();
        total = playVideo_->getTimeCount() / 1000000.0;
        // Only the display is clamped to 0; the test below needs the negative value.
        showTimes(std::max(position, 0.0), total);
    }
    // Within a second of the end (either side), or before the record's start
    // (a running preview resumed for an item further on): back to the
    // beginning, and a paused preview stays paused there.
    if (position < 0 || std::trunc(position - total) == 0) {
        // With a total of 10, position 9.2 gives -0.8, truncated to 0, and starts over; 8.9 gives
        // -1.1, truncated to -1, and plays on. If the delegate stopped the preview during this
        // tick, isPlayVideo_ is false and the seek does nothing.
        setCurrentTime(recordStart());
        if (isPause_)
            pauseVideo();
    }
}

void PlayVideoAction::playVideoEnd()
{
    Lock lock(contidtion_);
    // While a preview runs, starting over is the tick's work, so the end message must not take
    // away its timer or record.
    if (isPlayVideo_)
        return;
    currentDataInfo_.reset();
    isPause_ = false;
    RepeatingTimer::stop(timer_);
}

// ---- Views ----

void PlayVideoAction::setPlaySlider(VRXCustomSlider *slider) { playSlider_ = slider; }
// Held in a QPointer, so this is null once the widget has been destroyed.
VRXCustomSlider *PlayVideoAction::playSlider() const { return playSlider_.data(); }
void PlayVideoAction::setLableTime(QLineEdit *label) { lableTime_ = label; }
QLineEdit *PlayVideoAction::lableTime() const { return lableTime_.data(); }
