/*
 * Turns the command line into an EncoderArgs and then judges whether it describes a workable job.
 * ParseEncoderArgs looks each word up in one table of options, whose readers store the values
 * without weighing them against each other. CheckEncoderArgs has to run afterwards, since it
 * compares fields from several options and fills in the default frame time.
 */
#include "EncoderArgs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "ShareLayout.h"

namespace {

// A whole decimal int, optionally followed by blanks.
bool ReadInt(const char* text, int& value) {
  // strtol sets errno only on failure, so an old value has to be cleared for the range test below
  // to mean anything.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // `end == text` catches text without digits. The int limits matter where long is wider:
  // 3000000000 fits a 64-bit long but not an int.
  if (end == text || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
  while (*end == ' ') ++end;
  // Only blanks may follow the number: "25 " gives 25, while "25x" fails and leaves `value`
  // untouched.
  if (*end != '\0') return false;
  value = static_cast<int>(v);
  return true;
}

// `values` is how many arguments follow the name. `read` may index just that many, which
// ParseEncoderArgs makes sure exist before calling it.
struct Option {
  const char* name;
  int values;
  std::function<bool(EncoderArgs&, const char* const*)> read;  // false: malformed value
};

// Returns true for any text, even an empty one, so that it can end a reader; emptiness is judged
// later where it matters.
bool Text(std::string& field, const char* value) {
  field = value;
  return true;
}

const Option kOptions[] = {
    {"-logfile", 1, [](EncoderArgs& a, const char* const* v) { return ReadInt(v[0], a.logDescriptor); }},
    {"-vshare", 2,
     [](EncoderArgs& a, const char* const* v) {
       int size = 0;
       // The size is read before the name is stored, so a malformed size leaves both fields as
       // they were.
       if (!ReadInt(v[1], size)) return false;
       a.frameBlockSize = size;
       return Text(a.frameBlockName, v[0]);
     }},
    {"-ashare", 1, [](EncoderArgs& a, const char* const* v) { return Text(a.pcmBlockName, v[0]); }},
    {"-o", 1, [](EncoderArgs& a, const char* const* v) { return Text(a.output, v[0]); }},
    {"-f", 1, [](EncoderArgs& a, const char* const* v) { return Text(a.format, v[0]); }},
    {"-target", 1, [](EncoderArgs& a, const char* const* v) { return Text(a.target, v[0]); }},
    {"-vcodec", 1, [](EncoderArgs& a, const char* const* v) { return Text(a.videoCodec, v[0]); }},
    {"-b", 1, [](EncoderArgs& a, const char* const* v) { return ReadInt(v[0], a.videoBitRate); }},
    {"-r", 2,
     [](EncoderArgs& a, const char* const* v) {
       return ReadInt(v[0], a.frameTimeNum) && ReadInt(v[1], a.frameTimeDen);
     }},
    {"-s", 2,
     [](EncoderArgs& a, const char* const* v) { return ReadInt(v[0], a.width) && ReadInt(v[1], a.height); }},
    {"-picture", 2,
     [](EncoderArgs& a, const char* const* v) {
       return ReadInt(v[0], a.pictureWidth) && ReadInt(v[1], a.pictureHeight);
     }},
    {"-pixfmt", 1,
     [](EncoderArgs& a, const char* const* v) {
       // An unknown format is refused rather than taken as BGRA, since the format decides how many
       // bytes a picture in the ring has.
       if (std::strcmp(v[0], "yuv420p") != 0 && std::strcmp(v[0], "bgra") != 0) return false;
       a.planarPictures = std::strcmp(v[0], "yuv420p") == 0;
       return true;
     }},
    {"-aspect", 2,
     [](EncoderArgs& a, const char* const* v) {
       return ReadInt(v[0], a.aspectNum) && ReadInt(v[1], a.aspectDen);
     }},
    {"-vn", 0,
     [](EncoderArgs& a, const char* const*) {
       a.noVideo = true;
       return true;
     }},
    {"-acodec", 1, [](EncoderArgs& a, const char* const* v) { return Text(a.audioCodec, v[0]); }},
    {"-ab", 1, [](EncoderArgs& a, const char* const* v) { return ReadInt(v[0], a.audioBitRate); }},
    {"-ar", 1, [](EncoderArgs& a, const char* const* v) { return ReadInt(v[0], a.sampleRate); }},
    {"-ac", 1, [](EncoderArgs& a, const char* const* v) { return ReadInt(v[0], a.channels); }},
    {"-an", 0,
     [](EncoderArgs& a, const char* const*) {
       a.noAudio = true;
       return true;
     }},
    {"-device", 1, [](EncoderArgs& a, const char* const* v) { return ReadInt(v[0], a.device); }},
};

constexpr int kMaxChannels = 8;

}  // namespace

int64_t EncoderArgs::ringPictureBytes() const {
  return share::PictureBytes(planarPictures ? kPictureYuv420 : kPictureBgra, ringWidth(), ringHeight());
}

bool ParseEncoderArgs(int argc, const char* const* argv, EncoderArgs& out, std::string& error) {
  // There is no step here because each pass moves on by the length of its own option. A repeated
  // option overwrites the earlier value.
  for (int i = 1; i < argc;) {
    const Option* option = nullptr;
    for (const Option& candidate : kOptions) {
      if (std::strcmp(candidate.name, argv[i]) == 0) option = &candidate;
    }
    if (option == nullptr) {
      error = std::string("unknown option \"") + argv[i] + "\"";
      return false;
    }
    // With argc 4 and the name at index 3, 4 - 3 - 1 = 0 values remain, so a one-value option
    // fails here instead of reading past the end.
    if (argc - i - 1 < option->values) {
      error = std::string("option ") + option->name + " needs " + std::to_string(option->values) + " value(s)";
      return false;
    }
    if (!option->read(out, argv + i + 1)) {
      error = std::string("bad value for option ") + option->name;
      return false;
    }
    // Skips the name and its values: "-s 640 480" advances by 3. Values are never looked up as
    // options, so "-o -an" names a file "-an".
    i += 1 + option->values;
  }
  return true;
}

bool CheckEncoderArgs(EncoderArgs& args, std::string& error) {
  if (args.output.empty()) {
    error = "no output file (-o)";
    return false;
  }
  if (args.noVideo && args.noAudio) {
    error = "nothing to encode (-vn and -an)";
    return false;
  }
  if (args.videoBitRate < 0 || args.audioBitRate < 0) {
    error = "negative bit rate";
    return false;
  }
  // Picture settings are checked only when pictures are wanted; with "-vn" they may be missing or
  // wrong.
  if (args.wantsVideo()) {
    if (args.frameBlockName.empty()) {
      error = "no frame block (-vshare)";
      return false;
    }
    if (share::FrameBytes(args.width, args.height) < 0) {
      error = "bad frame size " + std::to_string(args.width) + "x" + std::to_string(args.height);
      return false;
    }
    // Both zero means the stored size. Giving just one, such as 640 and 0, is refused, as
    // ringWidth() and ringHeight() would otherwise mix 640 with the stored height.
    if ((args.pictureWidth != 0 || args.pictureHeight != 0) &&
        (args.pictureWidth <= 0 || args.pictureHeight <= 0)) {
      error = "bad picture size (-picture)";
      return false;
    }
    const int64_t frameBytes = args.ringPictureBytes();
    if (frameBytes < 0) {
      error = std::string("bad picture size ") + (args.planarPictures ? "for 4:2:0 " : "") +
              std::to_string(args.ringWidth()) + "x" + std::to_string(args.ringHeight());
      return false;
    }
    // The size must match exactly: a difference means the given block was laid out for other
    // picture dimensions or another pixel format.
    if (share::FrameBlockSize(frameBytes) != args.frameBlockSize) {
      error = "frame block size " + std::to_string(args.frameBlockSize) + " does not match the frame size";
      return false;
    }
    // Only a wholly absent frame time gets the default of 1/10 second; a half-zero pair such as
    // 0/25 is rejected just below.
    if (args.frameTimeNum == 0 && args.frameTimeDen == 0) {
      args.frameTimeNum = 1;
      args.frameTimeDen = 10;
    }
    if (args.frameTimeNum <= 0 || args.frameTimeDen <= 0) {
      error = "bad frame time (-r)";
      return false;
    }
    if ((args.aspectNum != 0 || args.aspectDen != 0) && (args.aspectNum <= 0 || args.aspectDen <= 0)) {
      error = "bad aspect ratio (-aspect)";
      return false;
    }
  }
  if (args.wantsAudio()) {
    if (args.pcmBlockName.empty()) {
      error = "no PCM block (-ashare)";
      return false;
    }
    if (args.sampleRate <= 0) {
      error = "bad sample rate (-ar)";
      return false;
    }
    if (args.channels < 1 || args.channels > kMaxChannels) {
      error = "bad channel count (-ac)";
      return false;
    }
  }
  return true;
}
