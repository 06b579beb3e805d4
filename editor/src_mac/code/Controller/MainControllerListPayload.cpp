// MainController: the timeline record a drag out of a list carries. Every
// drag carries one fresh VRXtimeAxisDataInfo as a keyed archive under the
// pasteboard type of its kind; picture entries travel as video items (no
// timeline row takes the picture type).
#include "MainController.h"

#include "ImageInfo.h"
#include "ImageItemView.h"
#include "MediaImportRules.h"
#include "PictureLoad.h"
#include "TableItemView.h"
#include "VideoInfo.h"
#include "VRXtimeAxisDataInfo.h"

#include <QMimeData>

namespace {

// Lengths of a template's item on the timeline (seconds).
constexpr float kPictureSeconds = 30.0f;
// A transition is dropped with 3 seconds on the timeline out of a media length of 20.
constexpr float kTransitionMediaSeconds = 20.0f;
constexpr float kTransitionSeconds = 3.0f;
// A caption has a media length of 30 seconds, but its out point and its length on the timeline are
// both 10.
constexpr float kCaptionMediaSeconds = 30.0f;
constexpr float kCaptionSeconds = 10.0f;

void setLengths(VRXtimeAxisDataInfo &record, float media, float outPoint, float onTimeline)
{
    record.videoLen = media;
    record.endTime = outPoint;
    record.currTimeLen = onTimeline;
}

}  // namespace

// Builds the record for an entry of the list in front. Null means that the entry does not fit that
// list, and initTableViewPB then sends an empty payload.
std::shared_ptr<VRXtimeAxisDataInfo> MainController::initVRXtimeAxisDataInfo(const keyedarchive::ArchivablePtr &entry)
{
    auto record = std::make_shared<VRXtimeAxisDataInfo>();
    record->startTime = 0;
    record->currStartTime = 0;
    switch (selectedButtonIndex_) {
    case mediaimport::kVideo: {
        const auto clip = std::dynamic_pointer_cast<VideoInfo>(entry);
        if (!clip)
            return nullptr;
        record->nameStr = clip->videoName;
        setLengths(*record, float(clip->videoTime), float(clip->videoTime), float(clip->videoTime));
        record->image = pictureload::cachedFitting(clip->imageName, mediaimport::kThumbnailBox);
        // A copy, so the item on the timeline does not share its settings with the list entry.
        record->idTag = clip->copy();
        break;
    }
    case mediaimport::kAudio: {
        // Sound entries are VideoInfo objects too; the name and length come from their audioInfo,
        // without which there is no record.
        const auto clip = std::dynamic_pointer_cast<VideoInfo>(entry);
        if (!clip || !clip->audioInfo)
            return nullptr;
        record->nameStr = clip->audioInfo->audioName;
        const float seconds = float(clip->audioInfo->audioTime);
        setLengths(*record, seconds, seconds, seconds);
        record->idTag = clip->copy();
        break;
    }
    case mediaimport::kPicture: {
        const auto picture = std::dynamic_pointer_cast<ImageInfo>(entry);
        if (!picture || !picture->nodeInfo)
            return nullptr;
        record->nameStr = picture->imageName;
        setLengths(*record, kPictureSeconds, kPictureSeconds, kPictureSeconds);
        record->image = picture->image;
        // Must come before the copy, which would otherwise lack the picture's bookmark. The
        // assignment also changes the list entry's own node.
        picture->nodeInfo->videoPathBM = picture->pathBM;
        record->idTag = picture->nodeInfo->copy();
        break;
    }
    default:
        return nullptr;
    }
    // A picture keeps its own kind here; only the pasteboard type is switched to video.
    record->type = selectedButtonIndex_;
    return record;
}

// Unlike initVRXtimeAxisDataInfo this never returns null: a template that does not match the
// selected kind gives a record with nothing but its type filled in.
std::shared_ptr<VRXtimeAxisDataInfo> MainController::templateDataInfo(const QVariant &templateRecord) const
{
    auto record = std::make_shared<VRXtimeAxisDataInfo>();
    if (selectedButtonIndex_ == VRXtimeAxisDataInfo::kTransition) {
        if (const auto transition = templateRecord.value<std::shared_ptr<TransitionInfo>>()) {
            record->image = transition->image;
            setLengths(*record, kTransitionMediaSeconds, kTransitionMediaSeconds, kTransitionSeconds);
            record->transitionID = transition->effectID;
            record->transitionStartTime = 0;
            // The transition's own length equals its length on the timeline, 3 seconds.
            record->transitionTimeLen = kTransitionSeconds;
        }
    } else if (selectedButtonIndex_ == VRXtimeAxisDataInfo::kText) {
        if (const auto caption = templateRecord.value<std::shared_ptr<TextInfo>>()) {
            record->nameStr = caption->imageName;
            // The caption is referenced, not copied; the drag carries an archive of the record,
            // not this object.
            record->idTag = caption;
            record->image = caption->image;
            setLengths(*record, kCaptionMediaSeconds, kCaptionSeconds, kCaptionSeconds);
        }
    }
    record->type = selectedButtonIndex_;
    return record;
}

void MainController::initVRXViewListPB(QMimeData *data, ImageItemView *cell)
{
    stopButtonClick();
    // An index outside the table, such as the -1 set by the crop and effect tabs, becomes the text
    // kind. This has to happen before templateDataInfo, which reads the same member, and the new
    // value remains after the drag.
    if (selectedButtonIndex_ < 0 || selectedButtonIndex_ >= int(kButtonTypes.size()))
        selectedButtonIndex_ = VRXtimeAxisDataInfo::kText;
    if (!data || !cell)
        return;
    const std::shared_ptr<VRXtimeAxisDataInfo> record = templateDataInfo(cell->nodeInfo());
    // The record is turned into bytes at once, so it need not outlive this call.
    data->setData(kButtonTypes[selectedButtonIndex_], VRXtimeAxisDataInfo::objectToData(record.get()));
}

void MainController::initTableViewPB(QMimeData *data, TableItemView *cell)
{
    stopButtonClick();
    if (!data)
        return;
    // Only the local index changes. selectedButtonIndex_ still says picture, so
    // initVRXtimeAxisDataInfo takes its picture branch.
    const int typeIndex = selectedButtonIndex_ == mediaimport::kPicture ? int(mediaimport::kVideo) : selectedButtonIndex_;
    if (typeIndex < 0 || typeIndex >= int(kButtonTypes.size()))
        return;
    const QString type = kButtonTypes[typeIndex];
    const std::shared_ptr<VRXtimeAxisDataInfo> record = cell ? initVRXtimeAxisDataInfo(cell->nodeInfo()) : nullptr;
    // A drag from another tab declares its type and carries no record.
    data->setData(type, record ? VRXtimeAxisDataInfo::objectToData(record.get()) : QByteArray());
}
