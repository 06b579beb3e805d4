#pragma once
// The small value objects of a clip: its audio settings, crop and rotation,
// the properties of its media file, and the effect and transition templates.
// Each is archived under keys equal to its field names; copies are plain
// value copies (copy()). Main thread.
#include "KeyedArchive.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

// Volume and fades of a clip (for an audio-list entry: the audio file).
class AudioInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("AudioInfo");
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;
    std::shared_ptr<AudioInfo> copy() const { return std::make_shared<AudioInfo>(*this); }

    QString audioName;                    // display name of the audio file
    QString audioPath = QStringLiteral("");
    int32_t muteAudio = 0;                // 1 muted
    int32_t volumeValue = 100;            // 0 to 100, passed to the engine
    int32_t fadeInRadio = 0;              // state of the fade-in choice
    int32_t fadeInValue = 0;              // fade-in length for the engine
    int32_t fadeOutRadio = 0;
    int32_t fadeOutValue = 0;
    double audioSize = 0;                 // bytes
    double audioTime = 0;                 // seconds
};

// Crop rectangle in source pixels, flips, rotation and aspect mode.
class CropInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("CropInfo");
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;
    std::shared_ptr<CropInfo> copy() const { return std::make_shared<CropInfo>(*this); }

    int32_t x = 0, y = 0, w = 0, h = 0;  // reaches the engine only when w and h exceed 1
    int32_t flipx = 0, flipy = 0;        // 1 mirrored
    int32_t degrees = 0;                 // 0, 90, 180 or 270
    int32_t aspect = 0;                  // 0 Original, 1 16:9, 2 4:3, 3 Full
};

// Properties of a media file as the import found them.
class MediaFileInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("MediaFileInfo");
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;
    std::shared_ptr<MediaFileInfo> copy() const { return std::make_shared<MediaFileInfo>(*this); }

    QString fileName;     // full path
    QString formatName;   // container
    double totalTime = 0; // seconds
    double size = 0;      // bytes
    int32_t frameWidth = 0, frameHeight = 0;
    QString vcodecName, acodecName;
    int32_t audioStream = 0, bitrate = 0, videoStream = 0;
    int32_t audioBitrate = 0, audioChannels = 0, audioRate = 0;
    QString title, author, album, genre, copyright, track, year;
    QString imageName;    // thumbnail path
    QString source;       // the file's path
    // The file as the editor last probed it (MediaProbeCache): its size, its
    // modification time (ns since the epoch; 0 never probed) and the probe's
    // record, so an unchanged file is not probed again when the project opens.
    int64_t fileBytes = 0;
    int64_t fileModified = 0;
    QByteArray probeInfo;
};

// An effect template, or an effect applied to a clip.
class EffectInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("EffectInfo");
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;
    std::shared_ptr<EffectInfo> copy() const { return std::make_shared<EffectInfo>(*this); }

    QString title;
    QString imageName;      // the template picture's file name
    QString path;           // that picture's path
    QImage image;
    int32_t effectID = 0;   // template id, 1001 to 1067
    int32_t instanceID = 0; // engine instance on the clip; 0 when not in the engine
};

// A transition template.
class TransitionInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("TransitionInfo");
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;
    std::shared_ptr<TransitionInfo> copy() const { return std::make_shared<TransitionInfo>(*this); }

    QImage image;
    QString imageName;      // the template's title
    QString path;           // its picture file
    QString videoPath;      // sample video
    int32_t effectID = 0;   // template id, 90000 to 90041
    int32_t instanceID = 0;
};
