#pragma once
// One entry of the picture list, with the clip that stands for it on the
// timeline. Main thread.
#include "KeyedArchive.h"

#include <QImage>

#include <memory>

class VideoInfo;

class ImageInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("ImageInfo");
    ImageInfo() = default;
    ImageInfo(const ImageInfo &) = delete;
    ImageInfo &operator=(const ImageInfo &) = delete;
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;
    // Every field but nodeInfo.
    std::shared_ptr<ImageInfo> copy() const;

    QString imageName;                   // the picture's file name
    QString path;                        // the picture's path
    QByteArray pathBM;                   // bookmark data; always null here
    std::shared_ptr<VideoInfo> nodeInfo; // the clip standing for the picture
    QImage image;                        // 400 x 300 rendering
    QImage image2;                       // the same, drawn flipped
};
