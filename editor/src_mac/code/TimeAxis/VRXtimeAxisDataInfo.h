#pragma once
// The record of one timeline item: a clip, a caption or (as a drag payload
// only) a transition. Lives in its timeline row and in drag payloads; owns
// the clip or caption it stands for (idTag), which refers back to it without
// owning it. Times are seconds. Main thread.
#include "KeyedArchive.h"

#include <QImage>

#include <memory>

class TextInfo;
class VideoInfo;

class VRXtimeAxisDataInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("VRXtimeAxisDataInfo");
    VRXtimeAxisDataInfo() = default;
    VRXtimeAxisDataInfo(const VRXtimeAxisDataInfo &) = delete;
    VRXtimeAxisDataInfo &operator=(const VRXtimeAxisDataInfo &) = delete;
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;

    // Every archived field; no idTag and viewIndex 0.
    std::shared_ptr<VRXtimeAxisDataInfo> copy() const;

    // The keyed archive of one record (a drag payload).
    static QByteArray objectToData(const VRXtimeAxisDataInfo *record);
    // The root object of such an archive, whatever its registered class: new
    // objects, a deep copy of what was archived. Null for anything else.
    static keyedarchive::ArchivablePtr DatatoObj(const QByteArray &data);

    // The clip or the caption of the item, when idTag is one.
    std::shared_ptr<VideoInfo> videoInfo() const;
    std::shared_ptr<TextInfo> textInfo() const;

    enum Type : int32_t { kVideo = 1, kAudio = 2, kPicture = 3, kTransition = 4, kText = 5 };

    keyedarchive::ArchivablePtr idTag;  // VideoInfo (types 1 to 3) or TextInfo (5); null for 4
    QString nameStr;
    QImage image;
    QImage dragimage;
    float videoLen = 0;        // length of the whole media
    float currStartTime = 0;   // start on the timeline
    float currTimeLen = 30.0f; // length on the timeline
    float startTime = 0;       // in-point within the media
    float endTime = 30.0f;     // out-point within the media
    int32_t type = 0;
    int32_t transitionID = 0;          // template id of the attached transition; 0 none
    int32_t transitionInstanceID = 0;  // engine id of that transition
    float transitionStartTime = 0;
    float transitionTimeLen = 0;
    int32_t viewIndex = 0;             // index of the item's view in its row; not archived
};
