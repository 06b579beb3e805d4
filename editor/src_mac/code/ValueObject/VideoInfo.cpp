/*
 * Copies a clip and moves it to and from a keyed archive. The two differ in reach: the archive
 * holds the whole clip, including its timeline record, sound, crop, transition and effects, while
 * a copy starts those five afresh and takes over only the rest. A new field therefore needs a line
 * in both archive methods, and one in the copy constructor if copies are to inherit it.
 */
#include "VideoInfo.h"

#include "VRXtimeAxisDataInfo.h"

using keyedarchive::Decoder;
using keyedarchive::Encoder;

// Members left out here get their header initialisers: new AudioInfo and CropInfo objects, a null
// transition, an empty effect list and no record. The file properties are copied as an object of
// their own, so changing them in the copy leaves the source alone; a null stays null. The itemId
// comes along too, so a copy of a clip on the timeline holds the same engine id until it is given
// its own.
VideoInfo::VideoInfo(const VideoInfo &o, CopyTag)
    : effect(o.effect),
      videoName(o.videoName),
      videoPath(o.videoPath),
      videoPathBM(o.videoPathBM),
      imageName(o.imageName),
      videoSize(o.videoSize),
      videoTime(o.videoTime),
      ratioColumn(o.ratioColumn),
      levelValue(o.levelValue),
      sensitivityValue(o.sensitivityValue),
      selectedColor(o.selectedColor),
      color(o.color),
      brightnessValue(o.brightnessValue),
      hueValue(o.hueValue),
      saturationValue(o.saturationValue),
      grayscale(o.grayscale),
      oldFilm(o.oldFilm),
      filmGrain(o.filmGrain),
      fileInfo(o.fileInfo ? o.fileInfo->copy() : nullptr),
      itemId(o.itemId),
      timeAxisLine(o.timeAxisLine),
      inVideoX(o.inVideoX),
      inVideoY(o.inVideoY),
      inVideoW(o.inVideoW),
      inVideoH(o.inVideoH)
{
}

std::shared_ptr<VideoInfo> VideoInfo::copy() const
{
    // Plain new, because make_shared has no access to the private constructor.
    return std::shared_ptr<VideoInfo>(new VideoInfo(*this, CopyTag{}));
}

void VideoInfo::encodeWithCoder(Encoder &c) const
{
    // The temporary from lock() keeps the record alive until the call returns. If the record is
    // gone or was never set, null is passed.
    c.encodeObject("timeAxisDataInfo", timeAxisDataInfo.lock().get());
    c.encodeObject("audioInfo", audioInfo.get());
    c.encodeObject("cropInfo", cropInfo.get());
    c.encodeObject("transitionInfo", transitionInfo.get());
    // The vector's order is the order of application, so it must survive the archive.
    c.encodeObjects("effectData", effectData);
    c.encodeString("effect", effect);
    c.encodeString("videoName", videoName);
    c.encodeString("videoPath", videoPath);
    c.encodeData("videoPathBM", videoPathBM);
    c.encodeString("imageName", imageName);
    c.encodeDouble("videoSize", videoSize);
    c.encodeDouble("videoTime", videoTime);
    c.encodeInt32("ratioColumn", ratioColumn);
    c.encodeInt32("levelValue", levelValue);
    c.encodeInt32("sensitivityValue", sensitivityValue);
    c.encodeColor("selectedColor", selectedColor);
    c.encodeColor("color", color);
    c.encodeInt32("brightnessValue", brightnessValue);
    c.encodeInt32("hueValue", hueValue);
    c.encodeInt32("saturationValue", saturationValue);
    c.encodeInt32("grayscale", grayscale);
    c.encodeInt32("oldFilm", oldFilm);
    c.encodeInt32("filmGrain", filmGrain);
    c.encodeObject("fileInfo", fileInfo.get());
    c.encodeInt32("itemId", itemId);
    c.encodeInt32("timeAxisLine", timeAxisLine);
    c.encodeInt32("inVideoX", inVideoX);
    c.encodeInt32("inVideoY", inVideoY);
    c.encodeInt32("inVideoW", inVideoW);
    c.encodeInt32("inVideoH", inVideoH);
}

void VideoInfo::initWithCoder(Decoder &c)
{
    // Only a weak reference is kept: the record lives on only if something else holds it,
    // otherwise this link is empty again. The template needs the full record class, which the
    // header merely declares.
    timeAxisDataInfo = c.decodeObjectOfClass<VRXtimeAxisDataInfo>("timeAxisDataInfo");
    // The objects made by the member initialisers are replaced by what the decoder returns. These
    // pointers can then be null, which is why clipTimesAreSane tests audioInfo and fileInfo before
    // using them.
    audioInfo = c.decodeObjectOfClass<AudioInfo>("audioInfo");
    cropInfo = c.decodeObjectOfClass<CropInfo>("cropInfo");
    transitionInfo = c.decodeObjectOfClass<TransitionInfo>("transitionInfo");
    effectData = c.decodeObjectsOfClass<EffectInfo>("effectData");
    effect = c.decodeString("effect");
    videoName = c.decodeString("videoName");
    videoPath = c.decodeString("videoPath");
    videoPathBM = c.decodeData("videoPathBM");
    imageName = c.decodeString("imageName");
    videoSize = c.decodeDouble("videoSize");
    // Seconds, accepted as they stand; the range is tested later by firstTimeOutOfRange, for clips
    // in the media lists and for those carried by row records.
    videoTime = c.decodeDouble("videoTime");
    ratioColumn = c.decodeInt32("ratioColumn");
    levelValue = c.decodeInt32("levelValue");
    sensitivityValue = c.decodeInt32("sensitivityValue");
    selectedColor = c.decodeColor("selectedColor");
    color = c.decodeColor("color");
    brightnessValue = c.decodeInt32("brightnessValue");
    hueValue = c.decodeInt32("hueValue");
    saturationValue = c.decodeInt32("saturationValue");
    grayscale = c.decodeInt32("grayscale");
    oldFilm = c.decodeInt32("oldFilm");
    filmGrain = c.decodeInt32("filmGrain");
    fileInfo = c.decodeObjectOfClass<MediaFileInfo>("fileInfo");
    itemId = c.decodeInt32("itemId");
    timeAxisLine = c.decodeInt32("timeAxisLine");
    inVideoX = c.decodeInt32("inVideoX");
    inVideoY = c.decodeInt32("inVideoY");
    inVideoW = c.decodeInt32("inVideoW");
    inVideoH = c.decodeInt32("inVideoH");
}
