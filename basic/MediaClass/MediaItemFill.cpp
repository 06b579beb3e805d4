/*
 * Turns a file node's edits, probe record and path into the fixed-size items the converter layer
 * reads. Preview and conversion both go through one shared fill, which clears the item first, and
 * then add their own span and picture flag. Live edits repeat only the edit step on items already
 * filled, so path, span and sound stay as they were. The crop can also travel back from an item to
 * its node.
 */
#include "MediaItemFill.h"

#include <cstring>

namespace {

// Step 4 of the shared fill, and the whole of a live edit.
void fillEdits(reelshift::MediaItem &item, const NodeInfo &node, const MediaItemFill::CropSink &cropSink)
{
    // The node must carry both an effect and a crop record here.
    const EffectSettingInfo &effect = *node.effectSettingInfo();
    const CropSettingInfo &crop = *node.cropSettingInfo();
    item.m_RotateAngle = effect.rotateAngle();
    if (cropSink)
        cropSink(crop.x(), crop.y(), crop.w(), crop.h());
    item.m_cropX = crop.x();
    item.m_cropY = crop.y();
    item.m_cropW = crop.w();
    item.m_cropH = crop.h();
    item.m_ViewType = crop.zoom();
    item.m_RotateFlip_X = effect.rotateFlipX();
    item.m_RotateFlip_Y = effect.rotateFlipY();
    item.m_brightness = effect.brightness();
    item.m_Contrast = effect.contrast();
    item.m_satruation = effect.saturation();
    item.m_EffectID = MediaItemFill::effectIdForModel(effect.effectModel());
}

}  // namespace

int MediaItemFill::effectIdForModel(int effectModel)
{
    switch (effectModel) {
    case 1:
        return 1036;
    case 2:
        return 1034;
    case 3:
        return 1035;
    // On a live edit, 0 also takes away an effect stored in the item before.
    default:
        return 0;
    }
}

bool MediaItemFill::isAudioFile(const std::string &path)
{
    // A dot before the last slash belongs to a folder, so "/a.mp3/take" has no extension.
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const std::string extension = path.substr(dot + 1);
    return extension == "mp3" || extension == "wma" || extension == "MP3" || extension == "WMA";
}

bool MediaItemFill::fillShared(reelshift::MediaItem &item, const NodeInfo &node, const CropSink &cropSink)
{
    std::memset(&item, 0, sizeof item);
    item.m_cbsize = reelshift::kMediaItemSize;
    const std::string &path = node.getInputFilename();
    // A path exactly as long as the field is refused too, because the copy below needs room for
    // the ending zero byte.
    if (!node.decoderInfo() || path.size() >= sizeof item.m_FileName)
        return false;
    std::memcpy(item.m_FileName, path.c_str(), path.size() + 1);
    item.m_MediaType = 0;
    std::memcpy(&item.m_Info, node.decoderInfo(), sizeof item.m_Info);
    fillEdits(item, node, cropSink);
    // With the sound off, the stream index keeps the 0 from the clearing.
    if (node.selectAudioStream() == -1 || item.m_Info.m_AudioSteamCnt == 0) {
        item.m_AudioDisable = 1;
    } else {
        item.m_AudioDisable = 0;
        item.m_audioStreamIndex = node.selectAudioStream();
    }
    return true;
}

bool MediaItemFill::fillPreview(reelshift::MediaItem *items, int *count, const NodeInfo &node,
                                const CropSink &cropSink)
{
    *count = 0;
    reelshift::MediaItem &item = items[0];
    if (!fillShared(item, node, cropSink))
        return false;
    item.m_MediaStartPos = 0;
    item.m_MediaEndPos = item.m_Info.m_Duration;
    // The extension alone turns the picture off, even when the probe found a picture stream in the
    // audio file.
    item.m_VideoDisable = isAudioFile(node.getInputFilename()) || item.m_Info.m_bVideoStream <= 0 ? 1 : 0;
    *count = 1;
    return true;
}

// With a trim from 3 to 12 of 12 seconds and a probe length of 12,700,000, the span is 3,000,000
// to 12,700,000; with the end at 10 it stops at 10,000,000. A probe length not past the start
// leaves the whole-second end in place.
bool MediaItemFill::conversionSpan(const NodeInfo &node, int64_t *start, int64_t *end)
{
    const TrimSettingInfo *trim = node.trimSettingInfo().get();
    if (!trim)
        return false;
    *start = int64_t(trim->startTime()) * 1000000;
    *end = int64_t(trim->endTime()) * 1000000;
    // The trim points are whole seconds, floored from the probe's length.
    if (trim->endTime() == trim->totalTime() && node.decoderInfo() && node.decoderInfo()->m_Duration > *start)
        *end = node.decoderInfo()->m_Duration;
    return true;
}

bool MediaItemFill::profileWithoutPicture(int profileType)
{
    return profileType == 1;
}

bool MediaItemFill::fillConversion(reelshift::MediaItem *items, int capacity, int *count, const NodeInfo &node)
{
    // The recursion shares one count, so nested groups append in tree order. A group with nothing
    // selected adds nothing and still succeeds.
    if (!node.getChildNode().empty()) {
        for (const NodeInfoPtr &child : node.getChildNode()) {
            if (child && child->getIsSelected() && !fillConversion(items, capacity, count, *child))
                return false;
        }
        return true;
    }
    if (*count >= capacity || !node.curProfileSetting())
        return false;
    reelshift::MediaItem &item = items[*count];
    int64_t start = 0, end = 0;
    if (!fillShared(item, node) || !conversionSpan(node, &start, &end))
        return false;
    item.m_MediaStartPos = start;
    item.m_MediaEndPos = end;
    item.m_VideoDisable = profileWithoutPicture(node.curProfileSetting()->type) ? 1 : 0;
    // Counted only once complete, so a failed fill leaves its slot outside the count.
    ++*count;
    return true;
}

void MediaItemFill::rewriteLiveEdits(reelshift::MediaItem *items, int count, const NodeInfo &node,
                                     const CropSink &cropSink)
{
    for (int i = 0; i < count; ++i)
        fillEdits(items[i], node, cropSink);
}

// Only the rectangle returns; the node's zoom is left alone.
void MediaItemFill::readCropBack(const reelshift::MediaItem &first, NodeInfo &node)
{
    CropSettingInfo &crop = *node.cropSettingInfo();
    crop.setX(first.m_cropX);
    crop.setY(first.m_cropY);
    crop.setW(first.m_cropW);
    crop.setH(first.m_cropH);
}
