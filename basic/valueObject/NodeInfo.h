#pragma once
// One node of the Basic editor's job model: the root (type 0), first entry
// of the info table "winKstMain.otlvMain", or one source file (type 1) with
// its probe record, trim, colour, effect, crop and output settings. The root
// owns its children; a child knows its root without owning it. Main thread.
#include "InfoTable.h"
#include "Reelshift.h"
#include "SaveInfo.h"
#include "SettingInfos.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class NodeInfo;
using NodeInfoPtr = std::shared_ptr<NodeInfo>;

class NodeInfo : public VRXInfo {
public:
    NodeInfo();
    // Nodes are never found by key.
    QString getKey() const override { return QString(); }

    // The source's full path (UTF-8); an empty text leaves it unchanged.
    const std::string &getInputFilename() const { return inputFilename_; }
    void setInputFilename(const std::string &path);

    const QString &outputFilename() const { return outputFilename_; }
    void setOutputFilename(const QString &name) { outputFilename_ = name; }
    const QString &outputPath() const { return outputPath_; }
    void setOutputPath(const QString &path) { outputPath_ = path; }
    const QString &imageName() const { return imageName_; }
    void setImageName(const QString &path) { imageName_ = path; }

    NodeInfoPtr getParentNode() const { return parentNode_.lock(); }
    void setParentNode(const NodeInfoPtr &parent) { parentNode_ = parent; }
    // The children in order (empty for a file node).
    const std::vector<NodeInfoPtr> &getChildNode() const { return childNode_; }
    // Appends; a null node is ignored.
    void addChildNode(const NodeInfoPtr &child);
    // Removes the child at the index; false outside the list.
    bool removeChildNode(int index);

    bool getIsSelected() const { return isSelected_; }
    void setIsSelected(bool selected) { isSelected_ = selected; }
    int32_t getType() const { return type_; }
    void setType(int32_t type) { type_ = type; }

    // The node's own copy of the converter's probe record; null until set.
    const reelshift::DECODER_INFO *decoderInfo() const { return decoderInfo_.get(); }
    // Copies the record (null drops it).
    void setDecoderInfo(const reelshift::DECODER_INFO *info);

    int32_t selectAudioStream() const { return selectAudioStream_; }
    void setSelectAudioStream(int32_t stream) { selectAudioStream_ = stream; }

    const std::shared_ptr<TrimSettingInfo> &trimSettingInfo() const { return trimSettingInfo_; }
    void setTrimSettingInfo(std::shared_ptr<TrimSettingInfo> info) { trimSettingInfo_ = std::move(info); }
    const std::shared_ptr<ProfileSettingInfo> &curProfileSetting() const { return curProfileSetting_; }
    void setCurProfileSetting(std::shared_ptr<ProfileSettingInfo> info) { curProfileSetting_ = std::move(info); }
    const std::shared_ptr<EffectSettingInfo> &effectSettingInfo() const { return effectSettingInfo_; }
    void setEffectSettingInfo(std::shared_ptr<EffectSettingInfo> info) { effectSettingInfo_ = std::move(info); }
    const std::shared_ptr<CropSettingInfo> &cropSettingInfo() const { return cropSettingInfo_; }
    void setCropSettingInfo(std::shared_ptr<CropSettingInfo> info) { cropSettingInfo_ = std::move(info); }
    DisplayInfo &displayInfo() { return displayInfo_; }
    const DisplayInfo &displayInfo() const { return displayInfo_; }

private:
    std::string inputFilename_;
    QString outputFilename_;
    QString outputPath_;
    QString imageName_;
    std::weak_ptr<NodeInfo> parentNode_;
    std::vector<NodeInfoPtr> childNode_;
    bool isSelected_ = true;
    int32_t type_ = 0;
    std::shared_ptr<TrimSettingInfo> trimSettingInfo_;
    std::unique_ptr<reelshift::DECODER_INFO> decoderInfo_;
    int32_t selectAudioStream_ = 0;
    std::shared_ptr<ProfileSettingInfo> curProfileSetting_;
    std::shared_ptr<EffectSettingInfo> effectSettingInfo_;
    std::shared_ptr<CropSettingInfo> cropSettingInfo_;
    DisplayInfo displayInfo_;
};
