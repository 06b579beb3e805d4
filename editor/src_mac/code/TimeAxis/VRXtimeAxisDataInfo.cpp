/*
 * Copies timeline records and turns them into keyed archives and back. The field list stands three
 * times, in copy, encodeWithCoder and initWithCoder, and the last two have to agree on key and
 * type for each field. The clip or caption behind the item travels in the archive but is left out
 * of a copy.
 */
#include "VRXtimeAxisDataInfo.h"

#include "CutDeskInfo.h"
#include "TextInfo.h"
#include "VideoInfo.h"

using keyedarchive::Decoder;
using keyedarchive::Encoder;

std::shared_ptr<VRXtimeAxisDataInfo> VRXtimeAxisDataInfo::copy() const
{
    // A field missing from this list silently keeps its default in the copy, such as 30 for
    // currTimeLen.
    auto c = std::make_shared<VRXtimeAxisDataInfo>();
    c->nameStr = nameStr;
    c->image = image;
    c->dragimage = dragimage;
    c->videoLen = videoLen;
    c->currStartTime = currStartTime;
    c->currTimeLen = currTimeLen;
    c->startTime = startTime;
    c->endTime = endTime;
    c->type = type;
    c->transitionID = transitionID;
    c->transitionInstanceID = transitionInstanceID;
    c->transitionStartTime = transitionStartTime;
    c->transitionTimeLen = transitionTimeLen;
    return c;
}

QByteArray VRXtimeAxisDataInfo::objectToData(const VRXtimeAxisDataInfo *record)
{
    return keyedarchive::archivedDataWithRootObject(record);
}

keyedarchive::ArchivablePtr VRXtimeAxisDataInfo::DatatoObj(const QByteArray &data)
{
    // Registered before decoding, so that the classes named in the archive can be found.
    registerProjectClasses();
    return keyedarchive::unarchiveObjectWithData(data);
}

std::shared_ptr<VideoInfo> VRXtimeAxisDataInfo::videoInfo() const
{
    // Null when idTag is empty or holds a caption; otherwise the result shares ownership with the
    // record.
    return std::dynamic_pointer_cast<VideoInfo>(idTag);
}

std::shared_ptr<TextInfo> VRXtimeAxisDataInfo::textInfo() const
{
    return std::dynamic_pointer_cast<TextInfo>(idTag);
}

void VRXtimeAxisDataInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeObject("idTag", idTag.get());
    c.encodeString("nameStr", nameStr);
    c.encodeImage("image", image);
    c.encodeImage("dragimage", dragimage);
    c.encodeFloat("videoLen", videoLen);
    c.encodeFloat("currStartTime", currStartTime);
    c.encodeFloat("currTimeLen", currTimeLen);
    c.encodeFloat("startTime", startTime);
    c.encodeFloat("endTime", endTime);
    c.encodeInt32("type", type);
    c.encodeInt32("transitionID", transitionID);
    c.encodeInt32("transitionInstanceID", transitionInstanceID);
    c.encodeFloat("transitionStartTime", transitionStartTime);
    c.encodeFloat("transitionTimeLen", transitionTimeLen);
}

void VRXtimeAxisDataInfo::initWithCoder(Decoder &c)
{
    // Only a clip or a caption can stand behind an item.
    keyedarchive::ArchivablePtr tag = c.decodeObject("idTag");
    // The || binds tighter than the ?:, so tag is kept if either cast succeeds. Any other object,
    // or none, leaves idTag null, and videoInfo and textInfo then both return null.
    idTag = std::dynamic_pointer_cast<VideoInfo>(tag) || std::dynamic_pointer_cast<TextInfo>(tag) ? tag : nullptr;
    nameStr = c.decodeString("nameStr");
    image = c.decodeImage("image");
    dragimage = c.decodeImage("dragimage");
    videoLen = c.decodeFloat("videoLen");
    currStartTime = c.decodeFloat("currStartTime");
    currTimeLen = c.decodeFloat("currTimeLen");
    startTime = c.decodeFloat("startTime");
    endTime = c.decodeFloat("endTime");
    type = c.decodeInt32("type");
    transitionID = c.decodeInt32("transitionID");
    transitionInstanceID = c.decodeInt32("transitionInstanceID");
    transitionStartTime = c.decodeFloat("transitionStartTime");
    transitionTimeLen = c.decodeFloat("transitionTimeLen");
    // The archive has no key for this, and a record decoded over older values would otherwise keep
    // its former index.
    viewIndex = 0;
}
