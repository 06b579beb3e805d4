#pragma once
// The Basic editor's bridge to the converter layer (libReelshift) for
// everything but conversion. The file tree makes a short-lived bridge per
// added file and asks it for the file's media record; the player
// (PlayVideoAction) owns one bridge that runs the selected file's preview,
// pushes the edit panels' live edits into it and grabs its frame. The
// layer reads the bridge's item while the preview plays, so the bridge
// outlives it. The bridge's release frees the layer's state (which leaves a
// running preview alone). Main thread; only the crop function (readCropInfo)
// may be called by the layer on another thread.
#include "NodeInfo.h"
#include "Reelshift.h"

#include <QImage>
#include <QString>

#include <memory>
#include <mutex>

class QWidget;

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

    // ---- Preview (PlayVideoPreview.cpp) ----
    // The notification posted on the main thread when the layer has written
    // a dragged crop into the item.
    static inline const QString kReadCropInfo = QStringLiteral("READCROPINFO");

    // Fills the one item from the node and starts its preview in playView
    // (the crop editable in effectView when the file has a picture): 0, or -1
    // when the layer refuses (the item stays filled). A running preview is
    // not stopped first.
    int playVideo(const NodeInfo &node, QWidget *playView, QWidget *effectView);
    // Fills the item from the node (its probe record and path become the
    // bridge's; the crop reaches the layer first): 0, or -1 when the node
    // cannot be filled.
    int initMediaData(const NodeInfo &node);
    // Rewrites the live edits of every item from the node; the running
    // preview picks them up. Nothing without items.
    void updateMediaData(const NodeInfo &node);
    static void setCropInfo(int x, int y, int w, int h);
    // The first item's crop, written by the layer, into the node's crop record.
    void cropInfo(NodeInfo &node) const;
    void pausePlay();
    void resume();
    // Empties the items, aborts and frees the layer's preview.
    void stopPlay();
    bool isPlayVideoEnd() const;
    // Microseconds.
    double getCurrentTime() const;
    void setCurrentTime(double microseconds);
    // The preview's length while items are filled, else the last record's.
    double getLength() const;
    // The frame on show at the size the layer reports, or a null image.
    // Waits for the layer's decoder (seconds on a busy machine): never on
    // the window's thread, which takes the three steps below.
    QImage currentImage() const;
    // currentImage in steps: begin on the main thread (never waits; null
    // without a preview), decode on any thread (once a request; waits for
    // the decoder), end on the main thread after decode returned (the image,
    // or a null one when no picture could be had; the request is released).
    static void *beginImage();
    static void decodeImage(void *request);
    static QImage endImage(void *request);
    // The layer's crop function: posts kReadCropInfo on the main thread.
    static void readCropInfo();

    int itemCount() const { return count_; }
    const reelshift::MediaItem &item(int index) const { return items_[index]; }

private:
    reelshift::DECODER_INFO probe_{};
    QString currentPath_;
    // The preview's items (the preview half fills them); the layer reads
    // them while a preview plays, so they live as long as the bridge.
    std::unique_ptr<reelshift::MediaItem[]> items_;
    int count_ = 0;
    // Serialises pause, resume and the stop's abort.
    std::mutex lock_;
};
