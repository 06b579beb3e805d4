#pragma once
// The Pro editor's bridge to the edit engine (libCutEngine_mac): turns clips,
// pictures, captions, effects and transitions into calls of the engine's
// exported functions, probes media files, starts previews, reads back the
// crop and overlay rectangles the user edits in a preview, and turns the
// engine's messages into the process's engine notifications
// (EngineNotificationNames).
//
// The engine holds one project per process and every PlayVideo talks to it.
// The main controller keeps one for timeline edits, the playback controller
// (PlayVideoAction) one for previews. Destroying either stops every preview
// and export and empties the engine's project; from then until the next
// PlayVideo exists the engine's preview messages post nothing.
//
// Results follow the engine: 0 done, -1 (or another non-zero value) failed,
// a positive id for an addition. A null clip, record, caption or path, and
// the refusals each operation names, return without calling the engine.
// Seconds become microseconds as EngineUnits says.
//
// Every member runs on the main thread. The engine calls playVideoEnd on its
// audio thread or on the main thread; the notifications it posts reach their
// observers on the main thread.
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>

class EffectInfo;
class MediaProbeCache;
class QWidget;
class TextInfo;
class VRXtimeAxisDataInfo;
class VideoInfo;
struct DECODER_INFO;

class PlayVideo : public QObject {
public:
    using VideoInfoPtr = std::shared_ptr<VideoInfo>;
    using TextInfoPtr = std::shared_ptr<TextInfo>;
    using EffectInfoPtr = std::shared_ptr<EffectInfo>;
    using RecordPtr = std::shared_ptr<VRXtimeAxisDataInfo>;

    // Observes the read-back notifications, lets the engine's messages
    // through again (kClosePlayVideo 0); the preview view is 400 × 300.
    PlayVideo();
    // Stops observing, holds the messages back (kClosePlayVideo 1), then
    // aborts every preview and export and destroys the engine's project
    // (CutEngineAbort, 500 µs, CutEngineDestory, 500 µs).
    ~PlayVideo() override;
    PlayVideo(const PlayVideo &) = delete;
    PlayVideo &operator=(const PlayVideo &) = delete;

    // ---- Probing and media facts ----
    // Probes the file (a null thumbnail path lets the engine choose its own,
    // an empty one writes none). 0 usable; -1 for no path, for a path that
    // names something other than a regular file (a FIFO would block the
    // probe), and when the file shows neither a video nor an audio stream;
    // else the engine's failure. With a probe cache, a probe that writes no
    // thumbnail is taken from the cache while the file is unchanged, and
    // every probe of a regular file is kept there.
    int getMediaInfo(const QString &path, const QString &thumbnailPath);
    // The probes shared with the main controller's import and project open.
    void setProbeCache(std::shared_ptr<MediaProbeCache> cache) { probeCache_ = std::move(cache); }
    double getLength() const;  // µs, of the last probe
    int getWidth() const;
    int getHeight() const;
    // 1 when the probe found a video stream and the path is no audio file.
    int videoStream() const;
    int audioStream() const;
    // Whether the extension is exactly "mp3", "wma", "MP3" or "WMA".
    static bool isAudioFile(const QString &path);
    // The preview view's size in points; overlay rectangles are kept in it.
    void setvideoViewSize(int width, int height);
    QSize videoViewSize() const { return videoViewSize_; }
    // Sets the process-wide hold-back flag of the engine's messages.
    void setkClosePlayVideo(int value);
    static int kClosePlayVideo();

    // ---- Timeline editing ----
    // Adds the clip on its timeAxisLine at its record's times: the new item
    // id (also stored in itemId), 0 when the probe fails, or the engine's
    // failure. Then pushes the overlay rectangle (line 1), the audio (not
    // for a picture), crop, colour, rotation and the clip's effects.
    int addMediaToTimeAxis(const VideoInfoPtr &clip);
    int deleteMediaFromTimeAxis(int itemId);
    int setMediaTime(const VideoInfoPtr &clip);
    int rotateMediaData(const VideoInfoPtr &clip);
    // Pushes the crop only when it is more than 1 wide and high.
    int setCropMediaRect(const VideoInfoPtr &clip);
    int setMdediaAjust(const VideoInfoPtr &clip);
    int setMdediaAudio(const VideoInfoPtr &clip);
    void setTimeLineMute(int flag);
    int getTimeLineMute();
    // Items of lines 0, 1, 2 and 10003; a negative count counts as 0.
    int getTimelineAllItemCount();
    // 0 when the item has an effect of that template already; a new
    // instance id is stored into the effect.
    int addEffect(const VideoInfoPtr &clip, const EffectInfoPtr &effect);
    int deleteEffect(const VideoInfoPtr &clip, int instanceId);
    // The last deletion's result, -1 for no effects; the effects keep their ids.
    int deleteAllEffect(const VideoInfoPtr &clip);
    int addTranition(const RecordPtr &record);
    // Clears transitionInstanceID whatever the engine answers.
    int deleteTranition(const RecordPtr &record);
    // 0 when the record has no engine transition.
    int setTranition(const RecordPtr &record);
    // The new instance id (also stored in instanceID), then no-wrap, text,
    // font, colour, alignment and position pushed; or the engine's failure.
    int addSubTitleItem(const TextInfoPtr &caption);
    int setSubTitleTime(const TextInfoPtr &caption);
    // Leaves instanceID as it was.
    int deleteSubTitleItem(const TextInfoPtr &caption);
    int setSubtitleEffectText(const TextInfoPtr &caption);
    int setSubtitleEffectFont(const TextInfoPtr &caption);
    int setSubtitleEffectFontColor(const TextInfoPtr &caption);
    int setSubtitleEffectTextAlignment(const TextInfoPtr &caption);
    int setSubtitleEffectTextPosition(const TextInfoPtr &caption);
    int setSubtitleEffectNoWrap(const TextInfoPtr &caption);

    // ---- Previews and the player ----
    // Each start but previewSingleText registers playVideoEnd afterwards,
    // whatever the engine answered.
    int playVideoByVideoInfo(const VideoInfoPtr &clip, QWidget *view);
    int playVideo(const QString &path, QWidget *view);
    int previewSingleMedia(const VideoInfoPtr &clip, QWidget *view);
    // The clip with its crop editable in `cropView`; reads the crop back.
    int playVideo(const VideoInfoPtr &clip, QWidget *playView, QWidget *cropView);
    // The whole timeline from `seconds`. A request that arrives while the
    // engine is starting an earlier one returns -1 and runs once, with the
    // latest time asked, when the earlier start has returned.
    int previewTimeAxis(QWidget *view, double seconds);
    int previewTimeAxis2(const VideoInfoPtr &clip, QWidget *view);
    int previewSingleText(const TextInfoPtr &caption, QWidget *view);
    void pausePlay();
    void resume();
    double getCurrentTime();  // µs
    // The preview's duration in µs, from the current record's start.
    double getTimeCount();
    // Seeks (µs); ignored when negative or past a positive duration.
    void setCurrentTime(double micros);
    int getVolume();
    void setVolume(int volume);
    // Forgets the current clip and record, aborts the engine's player.
    void stopPlay();
    // Read-backs into the current clip (nothing without one).
    void getCropMediaRect();
    void getShowMediaRect();

    // The engine's message callback: 1002, 1003 and 1004 become MSG_PLAYEND,
    // MSG_READCROPINFO and MSG_READINVIEWINFO; nothing while kClosePlayVideo
    // is set or while another message is being posted. Any thread.
    static void playVideoEnd(int code, int argument);

private:
    void setCurrent(const VideoInfoPtr &clip);
    // Probe for a start; false when it fails.
    bool probeForPlay(const QString &path);
    void registerCallback();
    int pushOverlayRect(const VideoInfoPtr &clip);

    std::unique_ptr<DECODER_INFO> decoderInfo_;
    std::recursive_mutex condition_;
    std::weak_ptr<VideoInfo> currentVideoInfo_;
    std::weak_ptr<VRXtimeAxisDataInfo> currentDataInfo_;
    QString videoPath_;
    bool isSetStartTime_ = false;
    double setStartTime_ = -1;
    QSize videoViewSize_{400, 300};
    std::shared_ptr<MediaProbeCache> probeCache_;
};
