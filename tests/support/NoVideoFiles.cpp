/*
 * Makes small still pictures and a damaged sound file on demand by running the ffmpeg tool from a
 * table of recipes. Each tool-made file is probed for its codec before its path is returned, and
 * an empty path reports a failure at any step. The sound file without a length starts as the
 * table's tone, whose header fields are then overwritten in memory and saved under another name,
 * so the tone stays in the folder too.
 */
#include "NoVideoFiles.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "TestSupport.h"

namespace testsupport {
namespace {

// Offsets in the "fmt " chunk's body of a canonical WAV header.
constexpr size_t kByteRate = 8, kBlockAlign = 12, kBitsPerSample = 14;

struct Recipe {
  const char* name;
  std::vector<std::string> arguments;  // the ffmpeg tool's, before the output
  const char* codec;                   // what ffprobe must report
};

// The tone must stay the last entry, because WithoutSampleSize picks it by position.
const Recipe kRecipes[] = {
    {"photo.jpg", {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=1", "-frames:v", "1", "-c:v", "mjpeg"}, "mjpeg"},
    {"deep.png",
     {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=1", "-frames:v", "1", "-pix_fmt", "rgb48be", "-c:v", "png"},
     "png"},
    {"photo.webp", {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=1", "-frames:v", "1", "-c:v", "libwebp"}, "webp"},
    {"huge.png", {"-f", "lavfi", "-i", "color=c=0x3366CC:size=8192x8192", "-frames:v", "1", "-c:v", "png"}, "png"},
    {"tone.wav", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=1", "-c:a", "pcm_s16le"},
     "pcm_s16le"},
};

std::string Made(const std::string& folder, const Recipe& recipe) {
  const std::string path = folder + "/" + recipe.name;
  std::vector<std::string> command = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
  command.insert(command.end(), recipe.arguments.begin(), recipe.arguments.end());
  command.push_back(path);
  if (Run(command).status != 0) return "";
  // These options make ffprobe print the bare codec name, so the expected name must stand at the
  // very start of the output.
  const CommandResult probe = Run({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of",
                                   "default=noprint_wrappers=1:nokey=1", path});
  return probe.status == 0 && probe.output.find(recipe.codec) == 0 ? path : "";
}

// WAV headers are little-endian, so the low byte goes first: 0x1234 is stored as 34 12.
void Put16(std::vector<char>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xff);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// The tone with its header's sample size, block size and byte rate set to 0.
std::string WithoutSampleSize(const std::string& folder) {
  const std::string tone = Made(folder, kRecipes[std::size(kRecipes) - 1]);
  if (tone.empty()) return "";
  std::ifstream in(tone, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string text(bytes.begin(), bytes.end());
  const size_t chunk = text.find("fmt ");
  // The body follows 8 bytes of chunk name and size, and the last field written ends 16 bytes into
  // it. With the chunk at offset 12, the file needs at least 36 bytes.
  if (chunk == std::string::npos || chunk + 8 + kBitsPerSample + 2 > bytes.size()) return "";
  const size_t body = chunk + 8;
  // The byte rate is a 32-bit field, hence two writes.
  Put16(bytes, body + kByteRate, 0);
  Put16(bytes, body + kByteRate + 2, 0);
  Put16(bytes, body + kBlockAlign, 0);
  Put16(bytes, body + kBitsPerSample, 0);
  const std::string path = folder + "/no-sample-size.wav";
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good() ? path : "";
}

}  // namespace

std::string MakeNoVideoFile(const std::string& folder, const std::string& name) {
  // This name has no recipe of its own, so it is handled before the table is searched; an unknown
  // name ends in an empty path.
  if (name == "no-sample-size.wav") return WithoutSampleSize(folder);
  for (const Recipe& recipe : kRecipes)
    if (name == recipe.name) return Made(folder, recipe);
  return "";
}

}  // namespace testsupport
