#pragma once
// The export target chosen in the export settings (SaveInfo) and the output
// profile's settings (ProfileSettingInfo, also used by the Basic editor).
// Main thread.
#include "KeyedArchive.h"

#include <memory>

class ProfileSettingInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("ProfileSettingInfo");
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;
    // All sixteen fields.
    std::shared_ptr<ProfileSettingInfo> copy() const { return std::make_shared<ProfileSettingInfo>(*this); }

    QString profileName;
    QString format;             // container format name for the encoder
    QString extName;            // output file extension, without the dot
    int32_t type = 0;           // 0 video and audio, 1 without video, 2 without audio settings
    int32_t device = 0;         // target device code
    QString videoEncoder;
    QString videoResolution;    // "640x480"
    QString curVideoEncoder;
    QString curVideoResolution;
    double videoFrameRate = 0;  // frames per second
    int32_t videoBitrate = 0;
    QString audioEncoder;
    QString imageName;          // profile icon
    int32_t audioBitrate = 0;
    int32_t audioSampleRate = 0;
    int32_t audioChannels = 0;
};

class SaveInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("SaveInfo");
    SaveInfo() = default;
    SaveInfo(const SaveInfo &) = delete;
    SaveInfo &operator=(const SaveInfo &) = delete;
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;

    QString fileName = QStringLiteral("Video One");  // output file name without extension
    QString outputPath;                               // output folder
    double splitTime = 0;                             // minutes per output part; 0 no split
    QByteArray outputPathBM;                          // bookmark data; always null here
    std::shared_ptr<ProfileSettingInfo> profileInfo;
};
