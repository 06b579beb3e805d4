#pragma once
// One conversion job of the Basic editor: turns a file node (one output) or
// the tree's root (the selected files joined into one output) into one
// request of the converter layer: the items from the nodes, the options
// from the node's output profile, an output path not taken yet. It answers
// the queue's progress questions, stops the running conversion, and frees
// the layer's state when it is destroyed. The queue (ConverterFormAction)
// makes one per job and sends each request of the job through it, the next
// one only after the previous one's kConvertEnd. Main thread only; the
// layer's end function (enCodeEnd) may come on any thread.
#include "NodeInfo.h"
#include "Reelshift.h"
#include "SaveInfo.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QWidget;

class ConvertMedia {
public:
    // Posted without an object on the main thread when a request has ended
    // (finished, failed or cancelled).
    static inline const QString kConvertEnd = QStringLiteral("CONVERTEND");

    // Results of encode besides 0 (started) and the layer's own refusal.
    static constexpr int kNoNode = -1;
    // The job refused the request before the layer saw it: no items (or more
    // than the layer takes), a file without probe record or output profile,
    // an output path or a profile text too long for its field, or a picture
    // size text without "x".
    static constexpr int kRefused = -2;

    ConvertMedia();
    ~ConvertMedia();
    ConvertMedia(const ConvertMedia &) = delete;
    ConvertMedia &operator=(const ConvertMedia &) = delete;

    // Fills the items and the options from the node and starts the
    // conversion, showing it in previewView (null for none): 0 when it has
    // started (the end function is then registered and the preview flag
    // sent), kNoNode, kRefused, or the layer's non-zero result.
    int encode(const NodeInfoPtr &node, QWidget *previewView);
    // Appends the node's conversion items (a group's selected files in
    // order); 0, or kRefused when they do not fit or a file cannot be filled.
    int initMediaData(const NodeInfo &node);
    // The request's length in microseconds: the layer's while items are
    // filled, else the first item's span (0 on a fresh job).
    double getLength() const;
    double getCurrentTime() const;
    // Stops the layer; the ends of the requests stopped are not posted.
    void stopEnCode();
    // Stored for every later request and sent to the layer at once.
    void showConvertPreview(bool show);
    bool previewShown() const { return preview_; }
    // The layer's outcome of the last ended request: 0 finished, 1
    // cancelled, 2 incomplete (whole but shorter: a source ended early),
    // anything else failed; -1 before the first end.
    static int getConvertResult();
    // The layer's reason for the last request's failure (also a start it
    // refused) or for an incomplete one, naming the file; "" for none.
    static QString getConvertReason();

    // Why the layer refused the last request at its start, in its words;
    // "" when it started or the job itself refused it.
    const QString &startFailure() const { return startFailure_; }
    // The path of the last request (empty before one got so far).
    const QString &outputPath() const { return outputPath_; }
    int itemCount() const { return count_; }
    const reelshift::MediaItem &item(int index) const { return items_[index]; }

    // ---- The request's parts, for the job and its tests ----
    // "<folder>/<name>.<ext>" when nothing is there, else the first of
    // "<folder>/<name>(0).<ext>", "(1)", ... that is free (a link, dangling
    // or not, takes its name).
    static QString uniqueOutputPath(const QString &folder, const QString &name, const QString &extension);
    // One frame's duration as numerator / denominator seconds for a frame
    // rate, by exact comparisons: 23.97, 29.97 and 59.94 are the NTSC rates
    // (1001 / 24000 ...), 0 or less 1 / 30, any other 1 / the whole rate.
    static void frameTimeBase(double frameRate, int32_t *numerator, int32_t *denominator);
    // Width and height from "640x360"; 320 x 240 for an empty text; false
    // for a text without "x".
    static bool pictureSize(const QString &resolution, int32_t *width, int32_t *height);
    // Clears the options and fills them from the profile and the output path:
    // type 0 and 2 profiles carry the picture fields, type 1 turns the
    // picture off and type 2 the sound. False (options cleared) when a text
    // does not fit its field or the size text is unreadable.
    static bool fillConvertOpts(ConvertOpts &options, const ProfileSettingInfo &profile, const QByteArray &outputPath);

private:
    reelshift::MediaItem items_[reelshift::kMaxItems];
    int count_ = 0;
    bool preview_ = true;
    QString outputPath_;
    QString startFailure_;
};

// The layer's end function: carries the end to the main thread without
// waiting, where a ConvertCallBackObj posts kConvertEnd.
void enCodeEnd();

// Posts kConvertEnd unless the end belongs to a cancelled request.
class ConvertCallBackObj {
public:
    void convertEnd();
};
