/*
 * Builds a node with its default settings and guards changes to its path, children and probe
 * record.
 */
#include "NodeInfo.h"

#include <cstring>

NodeInfo::NodeInfo()
    : trimSettingInfo_(std::make_shared<TrimSettingInfo>()),
      effectSettingInfo_(std::make_shared<EffectSettingInfo>()),
      cropSettingInfo_(std::make_shared<CropSettingInfo>())
{
}

void NodeInfo::setInputFilename(const std::string &path)
{
    if (!path.empty())
        inputFilename_ = path;
}

void NodeInfo::addChildNode(const NodeInfoPtr &child)
{
    // The child's parent link is not set here; that takes a separate setParentNode call.
    if (child)
        childNode_.push_back(child);
}

bool NodeInfo::removeChildNode(int index)
{
    if (index < 0 || index >= static_cast<int>(childNode_.size()))
        return false;
    childNode_.erase(childNode_.begin() + index);
    return true;
}

void NodeInfo::setDecoderInfo(const reelshift::DECODER_INFO *info)
{
    if (!info) {
        decoderInfo_.reset();
        return;
    }
    // An existing record is overwritten in place, so a pointer from decoderInfo() survives updates
    // until a null drops the record.
    if (!decoderInfo_)
        decoderInfo_ = std::make_unique<reelshift::DECODER_INFO>();
    std::memcpy(decoderInfo_.get(), info, sizeof(reelshift::DECODER_INFO));
}
