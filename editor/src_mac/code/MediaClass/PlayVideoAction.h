#pragma once
// The Pro editor's playback controller: runs every preview (the whole
// timeline, a timeline clip, an overlay clip, a caption's span, a clip in the
// crop editor, media-list files) through its own engine bridge, polls the
// position every 0.5 s into the position slider (unless its knob is held)
// and the "current|total" time label, seeks from the slider, tells its
// delegate the position so that the playhead follows, and starts a preview
// over when it reaches its last second. The main controller creates it
// (again for every opened project) and drives it from its play, pause, stop
// and volume controls.
//
// States: idle, playing, paused. A start while playing or paused only resumes
// (result 0); a failed start leaves the state as it was. Positions are
// seconds; the slider and the label count from the start of the current
// record (the previewed item), the delegate always hears absolute times.
//
// Main thread only. One recursive lock guards the state: the delegate is
// told while it is held and may call back in.
#include "VRXDelegateRef.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>

class PlayVideo;
class QLineEdit;
class QTimer;
class TextInfo;
class VRXCustomSlider;
class VRXtimeAxisDataInfo;
class VideoInfo;

// The main controller's role towards the playback controller. Not owned.
class PlayVideoActionDelegate {
public:
    virtual ~PlayVideoActionDelegate() = default;
    // Whether playVideoCurrentTime is answered at all; when not, it is never sent.
    virtual bool answersPlayVideoCurrentTime() const { return false; }
    // The playback position, absolute seconds.
    virtual void playVideoCurrentTime(double seconds) { (void)seconds; }
};

class PlayVideoAction : public QObject {
public:
    using VideoInfoPtr = std::shared_ptr<VideoInfo>;
    using TextInfoPtr = std::shared_ptr<TextInfo>;
    using RecordPtr = std::shared_ptr<VRXtimeAxisDataInfo>;

    // Interval of the position timer (ms).
    static constexpr int kTickMs = 500;

    // Creates the bridge and observes MSG_PLAYEND.
    PlayVideoAction();
    // Stops observing, then destroys the bridge, which stops all engine work
    // and empties the engine's project.
    ~PlayVideoAction() override;
    PlayVideoAction(const PlayVideoAction &) = delete;
    PlayVideoAction &operator=(const PlayVideoAction &) = delete;

    // ---- Starts: 0 started or resumed, else the bridge's error; -1 for a
    // null clip, caption or path ----
    int previewTimeAxis(QObject *unused = nullptr);
    int previewSingleMedia(const VideoInfoPtr &clip);
    int previewTimeAxis2(const VideoInfoPtr &clip);
    int previewSingleText(const TextInfoPtr &caption);
    int playCropVideo(const VideoInfoPtr &clip);
    int playVideo(const VideoInfoPtr &clip);
    int playAudio(const QString &path);
    int playVideoFile(const QString &path);

    // ---- Control ----
    void pauseVideo();
    // A paused preview plays on from where it stands; nothing otherwise.
    void resumeVideo();
    // Back to idle: the playhead returns to the record's start, the timer
    // and (only when a timer ran) the engine's player stop, the slider and
    // the label read zero.
    void stopPlay();
    // Seeks to absolute seconds while a preview runs.
    void setCurrentTime(double seconds);
    void setVolume(int volume);
    int getVolume();
    // The slider's action (press, drag, release, keys).
    void playSlideChange(VRXCustomSlider *slider);
    // The position tick.
    void getVideoCurrentTime();
    // The reaction to MSG_PLAYEND: only an idle controller forgets its record
    // and timer.
    void playVideoEnd();

    // ---- Views, slider, label, delegate, record (none owned) ----
    void setVideoView(QWidget *view) { videoView_ = view; }
    QWidget *videoView() const { return videoView_; }
    void setEffectView(QWidget *view) { effectView_ = view; }
    QWidget *effectView() const { return effectView_; }
    void setPlaySlider(VRXCustomSlider *slider);
    VRXCustomSlider *playSlider() const;
    void setLableTime(QLineEdit *label);
    QLineEdit *lableTime() const;
    void setDelegate(PlayVideoActionDelegate *delegate) { delegate_.set(delegate); }
    PlayVideoActionDelegate *delegate() const { return delegate_.get(); }
    void setCurrentDataInfo(const RecordPtr &record) { currentDataInfo_ = record; }
    RecordPtr currentDataInfo() const { return currentDataInfo_.lock(); }

    bool isPlayVideo() const { return isPlayVideo_; }
    bool isPause() const { return isPause_; }
    // The running position timer, or null.
    QTimer *timer() const { return timer_; }
    // The bridge the previews run through (its view size places overlays).
    PlayVideo &bridge() { return *playVideo_; }

private:
    // Clears the pause; resumes a running preview (true) or tells the
    // delegate where the new one starts (false).
    bool prepareForPlay();
    // A preview of a timeline item (or the whole timeline): under the lock,
    // with the record of `record`, asking prepareForPlay.
    int startTimelinePreview(const std::weak_ptr<VRXtimeAxisDataInfo> &record, const std::function<int()> &start);
    // A preview of a file or a crop: resumes a running one without a lock.
    int startPreview(const std::function<int()> &start);
    void startTimer();
    void tellDelegate(double seconds);
    double recordStart() const;
    void showTimes(double position, double total);

    std::recursive_mutex contidtion_;
    std::unique_ptr<PlayVideo> playVideo_;
    QTimer *timer_ = nullptr;
    bool isPlayVideo_ = false;
    bool isPause_ = false;
    // The slider's main action follows each drag step and release that
    // its mouse actions already handled.
    bool mouseActionSent_ = false;
    std::weak_ptr<VRXtimeAxisDataInfo> currentDataInfo_;
    QPointer<QWidget> videoView_;
    QPointer<QWidget> effectView_;
    QPointer<VRXCustomSlider> playSlider_;
    QPointer<QLineEdit> lableTime_;
    VRXDelegateRef<PlayVideoActionDelegate> delegate_;
};
