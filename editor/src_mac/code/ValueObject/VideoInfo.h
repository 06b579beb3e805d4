#pragma once
// One clip: a media-list entry or, as a copy, a timeline clip. Owns its audio
// settings, crop, effects and file properties; refers to its timeline record
// without owning it (the record owns the clip through its idTag). Main thread.
#include "MediaValueObjects.h"

#include <QColor>

#include <vector>

class VRXtimeAxisDataInfo;

class VideoInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("VideoInfo");
    VideoInfo() = default;
    VideoInfo(const VideoInfo &) = delete;
    VideoInfo &operator=(const VideoInfo &) = delete;
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;

    // A new clip with default audio, crop, effects, no transition and no
    // timeline record, holding every other field of this one and a copy of
    // its file properties. The timeline takes such copies of list entries.
    std::shared_ptr<VideoInfo> copy() const;

    std::weak_ptr<VRXtimeAxisDataInfo> timeAxisDataInfo;  // not owned
    std::shared_ptr<AudioInfo> audioInfo = std::make_shared<AudioInfo>();
    std::shared_ptr<CropInfo> cropInfo = std::make_shared<CropInfo>();
    std::shared_ptr<TransitionInfo> transitionInfo;
    std::vector<std::shared_ptr<EffectInfo>> effectData;  // in order of application
    QString effect = QStringLiteral("");
    QString videoName = QStringLiteral("");
    QString videoPath = QStringLiteral("");
    QByteArray videoPathBM;                 // bookmark data; always null here
    QString imageName = QStringLiteral("");  // thumbnail path
    double videoSize = 0;                    // bytes
    double videoTime = 0;                    // seconds
    int32_t ratioColumn = 0;
    int32_t levelValue = 0;                  // contrast
    int32_t sensitivityValue = 0;
    QColor selectedColor;
    QColor color;
    int32_t brightnessValue = 0;
    int32_t hueValue = 0;
    int32_t saturationValue = 0;
    int32_t grayscale = 0;
    int32_t oldFilm = 0;
    int32_t filmGrain = 0;
    std::shared_ptr<MediaFileInfo> fileInfo = std::make_shared<MediaFileInfo>();
    int32_t itemId = 0;                      // engine item id while on the timeline
    int32_t timeAxisLine = 0;                // 0 main video, 1 overlay, 2 audio
    int32_t inVideoX = 0, inVideoY = 0, inVideoW = 0, inVideoH = 0;  // overlay rectangle

private:
    struct CopyTag {};
    VideoInfo(const VideoInfo &other, CopyTag);
};
