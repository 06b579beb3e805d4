#pragma once
// The Basic editor's player: owns one preview bridge (PlayVideo) and, for
// the main window, starts the selected file's preview in the player view and
// the crop view, keeps the position slider (and a time label, when one is
// attached) in step through a 0.5 s timer that also ticks inside modal
// dialogs, sends the preview back to its start when less than a second is
// left, seeks, pauses and stops it, forwards the edit panels' live edits and
// the crop read-back, tells its delegate when the preview has ended, and
// writes snapshots of the frame on show. The main window makes one at
// set-up and keeps it until the program ends. Main thread only (a
// snapshot's picture is decoded on a thread of its own).
#include "NodeInfo.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSlider>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class PlayVideo;
class QLineEdit;
class QTimer;

// The main window's role towards the player. Not owned.
class PlayVideoActionDelegate {
public:
    virtual ~PlayVideoActionDelegate() = default;
    // Whether playVideoEnd is answered; when not, it is never sent.
    virtual bool answersPlayVideoEnd() const { return false; }
    virtual void playVideoEnd() {}
};

class PlayVideoAction : public QObject {
public:
    static constexpr int kTickMs = 500;
    static inline const QString kZeroTimes = QStringLiteral("00:00:00|00:00:00");

    PlayVideoAction();
    // Stops the preview, then releases the bridge.
    ~PlayVideoAction() override;
    PlayVideoAction(const PlayVideoAction &) = delete;
    PlayVideoAction &operator=(const PlayVideoAction &) = delete;

    void setDelegate(PlayVideoActionDelegate *delegate) { delegate_ = delegate; }
    PlayVideoActionDelegate *delegate() const { return delegate_; }
    void setPlaySlider(QSlider *slider) { playSlider_ = slider; }
    QSlider *playSlider() const { return playSlider_; }
    void setVideoView(QWidget *view) { videoView_ = view; }
    QWidget *videoView() const { return videoView_; }
    void setEffectView(QWidget *view) { effectView_ = view; }
    QWidget *effectView() const { return effectView_; }
    void setLableTime(QLineEdit *label);
    QLineEdit *lableTime() const;

    // Starts the node's preview, or resumes the one started before (a
    // second play never restarts it nor makes a second timer). A refused
    // start changes nothing.
    void playEffectVideo(const NodeInfo &node);
    // The tick: the end, or the position and length into slider and label,
    // then the rewind rule.
    void getVideoCurrentTime();
    // Seconds; ignored once the layer reports the end. A paused preview
    // stays paused.
    void setCurrentTime(double seconds);
    // The slider's action: a seek to its value.
    void playSlideChange(QSlider *slider);
    void pauseVideo();
    // Stops the timer and then the preview (no layer call without a started
    // preview); the slider reads 0..0 and the label zero times.
    void stopPlay();
    void updateMediaData(const NodeInfo &node);
    void cropInfo(NodeInfo &node);
    // Writes the frame on show to `path` as `fileType` (1 BMP, 3 JPEG, 4 PNG)
    // at the highest quality: 0 written, 1 without a frame or when the file
    // cannot be written. The folder must exist; the file is new (anything
    // with its name, a link included, refuses the snapshot). Waits for the
    // layer's decoder: the window takes takePhoto.
    int photoCurFile(const QString &path, int fileType);
    // The results of takePhoto.
    enum class PhotoResult { Written, NoPicture, NotWritten };
    // photoCurFile without the window waiting: the picture is decoded on a
    // thread of its own and `done` is called on the main thread with the
    // result, later. False (and `done` never called) while a snapshot is
    // under way.
    bool takePhoto(const QString &path, int fileType, std::function<void(PhotoResult)> done);
    // Writes `image` as photoCurFile does: false when it is null or the file
    // cannot be written.
    static bool writePhoto(const QImage &image, const QString &path, int fileType);

    bool isPlaying() const { return isPlayVideo_; }
    QTimer *timer() const { return timer_; }
    PlayVideo &bridge() { return *playVideo_; }

private:
    // Seeks the layer, keeping a paused preview paused.
    void seek(double microseconds);
    void setSliderQuietly(int minimum, int value, int maximum);
    void showTimes(const QString &text);

    std::unique_ptr<PlayVideo> playVideo_;
    // The snapshot under way: its decoding thread and its layer request
    // (until the main thread ends it).
    std::thread photoThread_;
    void *photoRequest_ = nullptr;
    QTimer *timer_ = nullptr;
    bool isPlayVideo_ = false;
    // Paused by pauseVideo, until the preview plays again or stops.
    bool paused_ = false;
    // Set while the player itself moves the slider, so that no seek follows.
    bool movingSlider_ = false;
    std::mutex contidtion_;
    PlayVideoActionDelegate *delegate_ = nullptr;
    QPointer<QSlider> playSlider_;
    QMetaObject::Connection sliderAction_;
    QPointer<QWidget> videoView_;
    QPointer<QWidget> effectView_;
    QPointer<QLineEdit> lableTime_;
};
