/*
 * Writes export targets and their output profiles to a keyed archive and reads them back. A
 * SaveInfo stores its profile as a nested object, which the archive handles through that class's
 * own pair of methods. Each pair must agree on key and value type for every field, since the key
 * is the only link between what is written and what is read.
 */
#include "SaveInfo.h"

using keyedarchive::Decoder;
using keyedarchive::Encoder;

// A new field needs a line here and one in initWithCoder; copy() takes it along by itself, as it
// uses the implicit copy constructor.
void ProfileSettingInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeString("profileName", profileName);
    c.encodeString("format", format);
    c.encodeString("extName", extName);
    c.encodeInt32("type", type);
    c.encodeInt32("device", device);
    c.encodeString("videoEncoder", videoEncoder);
    c.encodeString("videoResolution", videoResolution);
    c.encodeString("curVideoEncoder", curVideoEncoder);
    c.encodeString("curVideoResolution", curVideoResolution);
    c.encodeDouble("videoFrameRate", videoFrameRate);
    c.encodeInt32("videoBitrate", videoBitrate);
    c.encodeString("audioEncoder", audioEncoder);
    c.encodeString("imageName", imageName);
    c.encodeInt32("audioBitrate", audioBitrate);
    c.encodeInt32("audioSampleRate", audioSampleRate);
    c.encodeInt32("audioChannels", audioChannels);
}

// Every field is overwritten, so the defaults from the header do not outlast a read.
void ProfileSettingInfo::initWithCoder(Decoder &c)
{
    profileName = c.decodeString("profileName");
    format = c.decodeString("format");
    extName = c.decodeString("extName");
    type = c.decodeInt32("type");
    device = c.decodeInt32("device");
    videoEncoder = c.decodeString("videoEncoder");
    videoResolution = c.decodeString("videoResolution");
    curVideoEncoder = c.decodeString("curVideoEncoder");
    curVideoResolution = c.decodeString("curVideoResolution");
    videoFrameRate = c.decodeDouble("videoFrameRate");
    videoBitrate = c.decodeInt32("videoBitrate");
    audioEncoder = c.decodeString("audioEncoder");
    imageName = c.decodeString("imageName");
    audioBitrate = c.decodeInt32("audioBitrate");
    audioSampleRate = c.decodeInt32("audioSampleRate");
    audioChannels = c.decodeInt32("audioChannels");
}

void SaveInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeString("fileName", fileName);
    c.encodeString("outputPath", outputPath);
    // Stored in minutes, the unit in which firstTimeOutOfRange expects it before multiplying by
    // 60.
    c.encodeDouble("splitTime", splitTime);
    c.encodeData("outputPathBM", outputPathBM);
    // Without a profile this passes a null pointer.
    c.encodeObject("profileInfo", profileInfo.get());
}

void SaveInfo::initWithCoder(Decoder &c)
{
    fileName = c.decodeString("fileName");
    outputPath = c.decodeString("outputPath");
    // Taken as read, with no range check here; firstTimeOutOfRange tests it on the whole project.
    splitTime = c.decodeDouble("splitTime");
    outputPathBM = c.decodeData("outputPathBM");
    profileInfo = c.decodeObjectOfClass<ProfileSettingInfo>("profileInfo");
}
