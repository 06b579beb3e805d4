/*
 * Turns one encoder record into an argument vector, reading the record without changing it. Groups
 * are appended in a fixed order, each flag and each of its values as a separate element, so no
 * quoting is needed. A zero number or an empty text drops most optional groups, leaving the choice
 * to the encoder. ffenc_api::Instance removes argument 0 and passes the rest to the helper's
 * starter.
 */
#include "EncoderCommandLine.h"

#include <cstdio>
#include <cstring>

namespace cutexport {
namespace {

// The longest result, "-2147483648 ", takes 13 bytes with its NUL, so the buffer holds any 32-bit
// value.
std::string Number(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d ", value);
  return text;
}

template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, ::strnlen(field, N));
}

template <size_t N>
bool Empty(const char (&field)[N]) {
  return field[0] == '\0';
}

}  // namespace

std::vector<std::string> BuildEncoderCommandLine(const CodecOpts& codec, const std::string& ffencPath,
                                                 int logDescriptor) {
  const EncoderSettings& s = codec.settings;
  std::vector<std::string> args{ffencPath, "-logfile", Number(logDescriptor)};
  auto add = [&args](std::initializer_list<std::string> group) { args.insert(args.end(), group); };

  if (s.noVideo == 0) add({"-vshare", Text(codec.frameBlockName), Number(codec.frameBlockSize)});
  if (s.noAudio == 0) add({"-ashare", Text(codec.pcmBlockName)});
  add({"-o", Text(s.outputPath)});
  add({"-f", Text(s.format)});
  if (!Empty(s.target)) add({"-target", Text(s.target)});
  if (!Empty(s.videoCodec)) add({"-vcodec", Text(s.videoCodec)});
  if (s.videoBitRate != 0) add({"-b", Number(s.videoBitRate)});
  // These are the terms of a frame's duration, not of a rate: 25 frames per second goes out as "1
  // " and "25 ".
  if (s.frameTimeNum != 0 && s.frameTimeDen != 0) add({"-r", Number(s.frameTimeNum), Number(s.frameTimeDen)});
  add({"-s", Number(s.width), Number(s.height)});
  // Zero sizes in the record mean the pictures already have the stored size.
  if (s.noVideo == 0 && codec.pictureWidth > 0 && codec.pictureHeight > 0 &&
      (codec.pictureWidth != s.width || codec.pictureHeight != s.height))
    add({"-picture", Number(codec.pictureWidth), Number(codec.pictureHeight)});
  if (s.noVideo == 0 && codec.pictureFormat == kPictureYuv420) add({"-pixfmt", "yuv420p"});
  if (s.aspectNum != 0 && s.aspectDen != 0) add({"-aspect", Number(s.aspectNum), Number(s.aspectDen)});
  if (s.noVideo != 0) add({"-vn"});
  if (!Empty(s.audioCodec)) add({"-acodec", Text(s.audioCodec)});
  if (s.audioBitRate != 0) add({"-ab", Number(s.audioBitRate)});
  add({"-ar", Number(s.sampleRate)});
  add({"-ac", Number(s.channels)});
  if (s.noAudio != 0) add({"-an"});
  if (s.device != 0) add({"-device", Number(s.device)});
  return args;
}

}  // namespace cutexport
