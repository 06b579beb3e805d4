#pragma once
// One caption, as template and as timeline item. Refers to its timeline
// record without owning it and without archiving it. Main thread.
#include "KeyedArchive.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <optional>

class VRXtimeAxisDataInfo;

class TextInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("TextInfo");
    TextInfo() = default;
    TextInfo(const TextInfo &) = delete;
    TextInfo &operator=(const TextInfo &) = delete;
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;
    // Every field but the timeline record.
    std::shared_ptr<TextInfo> copy() const;

    std::weak_ptr<VRXtimeAxisDataInfo> timeAxisDataInfo;  // not owned, not archived
    QImage image;          // the template's picture
    QString imageName;     // the template's title
    QString path;          // the template's picture file
    int32_t fontSize = 12;
    std::optional<keyedarchive::ArchivedFont> font = keyedarchive::ArchivedFont{QStringLiteral("Helvetica"), 12.0};
    QColor color = QColor(0, 255, 0);
    int32_t alignment = 0;  // 0 left, 1 centre, 2 right
    QString context = QStringLiteral("Sample Text");
    int32_t direction = 0;
    int32_t effectID = 0;   // caption template id, 99000 to 99017
    int32_t instanceID = 0; // engine caption id
    int32_t fontStyle = 0;  // bStype + iStype + underlineStype + strikeOut
    int32_t bStype = 0, iStype = 0, underlineStype = 0, strikeOut = 0;
    int32_t postion = 11;   // position preset: column x 10 + row

private:
    struct CopyTag {};
    TextInfo(const TextInfo &other, CopyTag);
};
