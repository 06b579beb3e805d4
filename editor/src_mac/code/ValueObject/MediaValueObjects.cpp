/*
 * Writes the small value objects of a clip to a keyed archive and reads them back. Each class
 * pairs an encodeWithCoder() with an initWithCoder() that asks for the same keys with the same
 * value types, so a changed key or type must change in both, and files saved earlier still carry
 * the old one. The methods share no state and pass numbers through unchanged. A field added to a
 * class needs a line in both methods, while copy() picks it up through the copy constructor.
 */
#include "MediaValueObjects.h"

using keyedarchive::Decoder;
using keyedarchive::Encoder;

// Key names such as muteAudio, path and imageName recur in several classes; they do not clash,
// because the keys belong to the object being written.
void AudioInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeString("audioName", audioName);
    c.encodeString("audioPath", audioPath);
    c.encodeInt32("muteAudio", muteAudio);
    c.encodeInt32("volumeValue", volumeValue);
    c.encodeInt32("fadeInRadio", fadeInRadio);
    c.encodeInt32("fadeInValue", fadeInValue);
    c.encodeInt32("fadeOutRadio", fadeOutRadio);
    c.encodeInt32("fadeOutValue", fadeOutValue);
    // The size in bytes is a double, which holds whole numbers exactly up to 2^53, so a 3 GiB file
    // (3221225472 bytes) fits although it is past the int32 limit of 2147483647.
    c.encodeDouble("audioSize", audioSize);
    c.encodeDouble("audioTime", audioTime);
}

void AudioInfo::initWithCoder(Decoder &c)
{
    audioName = c.decodeString("audioName");
    audioPath = c.decodeString("audioPath");
    muteAudio = c.decodeInt32("muteAudio");
    volumeValue = c.decodeInt32("volumeValue");
    fadeInRadio = c.decodeInt32("fadeInRadio");
    fadeInValue = c.decodeInt32("fadeInValue");
    fadeOutRadio = c.decodeInt32("fadeOutRadio");
    fadeOutValue = c.decodeInt32("fadeOutValue");
    audioSize = c.decodeDouble("audioSize");
    audioTime = c.decodeDouble("audioTime");
}

void CropInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeInt32("x", x);
    c.encodeInt32("y", y);
    c.encodeInt32("w", w);
    c.encodeInt32("h", h);
    c.encodeInt32("flipx", flipx);
    c.encodeInt32("flipy", flipy);
    c.encodeInt32("degrees", degrees);
    c.encodeInt32("aspect", aspect);
}

// Restores the rectangle as it was saved: a w or h of 0 or 1, which means no crop for the engine,
// comes back as that same number and is not replaced by the frame size.
void CropInfo::initWithCoder(Decoder &c)
{
    x = c.decodeInt32("x");
    y = c.decodeInt32("y");
    w = c.decodeInt32("w");
    h = c.decodeInt32("h");
    flipx = c.decodeInt32("flipx");
    flipy = c.decodeInt32("flipy");
    degrees = c.decodeInt32("degrees");
    aspect = c.decodeInt32("aspect");
}

void MediaFileInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeString("fileName", fileName);
    c.encodeString("formatName", formatName);
    c.encodeDouble("totalTime", totalTime);
    c.encodeDouble("size", size);
    c.encodeInt32("frameWidth", frameWidth);
    c.encodeInt32("frameHeight", frameHeight);
    c.encodeString("vcodecName", vcodecName);
    c.encodeString("acodecName", acodecName);
    c.encodeInt32("audioStream", audioStream);
    c.encodeInt32("bitrate", bitrate);
    c.encodeInt32("videoStream", videoStream);
    c.encodeInt32("audioBitrate", audioBitrate);
    c.encodeInt32("audioChannels", audioChannels);
    c.encodeInt32("audioRate", audioRate);
    c.encodeString("title", title);
    c.encodeString("author", author);
    c.encodeString("album", album);
    c.encodeString("genre", genre);
    c.encodeString("copyright", copyright);
    c.encodeString("track", track);
    c.encodeString("year", year);
    c.encodeString("imageName", imageName);
    c.encodeString("source", source);
    // Written only for a probed file, so other files keep the usual keys.
    if (fileModified != 0) {
        // The two values travel as a pair decided by fileModified alone: with fileBytes 5000 and
        // fileModified 0 neither is written, while a negative time, from a file dated before 1970,
        // still counts as probed.
        c.encodeInt64("fileBytes", fileBytes);
        // Nanoseconds since the epoch need all of int64: near 1.7e18 neighbouring doubles are 256
        // apart, so encodeDouble would alter the time.
        c.encodeInt64("fileModified", fileModified);
    }
    // Tested apart from fileModified, so a record can be written without the pair or the pair
    // without a record. Null and empty arrays are both left out.
    if (!probeInfo.isEmpty())
        c.encodeData("probeInfo", probeInfo);
}

void MediaFileInfo::initWithCoder(Decoder &c)
{
    fileName = c.decodeString("fileName");
    formatName = c.decodeString("formatName");
    totalTime = c.decodeDouble("totalTime");
    size = c.decodeDouble("size");
    frameWidth = c.decodeInt32("frameWidth");
    frameHeight = c.decodeInt32("frameHeight");
    vcodecName = c.decodeString("vcodecName");
    acodecName = c.decodeString("acodecName");
    audioStream = c.decodeInt32("audioStream");
    bitrate = c.decodeInt32("bitrate");
    videoStream = c.decodeInt32("videoStream");
    audioBitrate = c.decodeInt32("audioBitrate");
    audioChannels = c.decodeInt32("audioChannels");
    audioRate = c.decodeInt32("audioRate");
    title = c.decodeString("title");
    author = c.decodeString("author");
    album = c.decodeString("album");
    genre = c.decodeString("genre");
    copyright = c.decodeString("copyright");
    track = c.decodeString("track");
    year = c.decodeString("year");
    imageName = c.decodeString("imageName");
    source = c.decodeString("source");
    // These three keys can be absent, since the encoder leaves them out for a file that was not
    // probed; reading them must therefore not be made a condition for opening a project.
    fileBytes = c.decodeInt64("fileBytes");
    fileModified = c.decodeInt64("fileModified");
    probeInfo = c.decodeData("probeInfo");
}

void EffectInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeString("title", title);
    c.encodeString("imageName", imageName);
    c.encodeString("path", path);
    c.encodeImage("image", image);
    c.encodeInt32("effectID", effectID);
    // Written as it stands, 0 included, so the number read back is the one the effect had at
    // saving.
    c.encodeInt32("instanceID", instanceID);
}

void EffectInfo::initWithCoder(Decoder &c)
{
    title = c.decodeString("title");
    imageName = c.decodeString("imageName");
    path = c.decodeString("path");
    image = c.decodeImage("image");
    effectID = c.decodeInt32("effectID");
    instanceID = c.decodeInt32("instanceID");
}

// Unlike an effect, a transition has no title key: its title is stored under imageName, so
// renaming that key would lose the title of saved transitions.
void TransitionInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeImage("image", image);
    c.encodeString("imageName", imageName);
    c.encodeString("path", path);
    c.encodeString("videoPath", videoPath);
    c.encodeInt32("effectID", effectID);
    c.encodeInt32("instanceID", instanceID);
}

void TransitionInfo::initWithCoder(Decoder &c)
{
    image = c.decodeImage("image");
    imageName = c.decodeString("imageName");
    path = c.decodeString("path");
    videoPath = c.decodeString("videoPath");
    effectID = c.decodeInt32("effectID");
    instanceID = c.decodeInt32("instanceID");
}
