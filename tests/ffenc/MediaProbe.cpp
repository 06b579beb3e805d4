/*
 * Runs ffprobe and ffmpeg as child processes and turns their standard output into stream maps or
 * raw pixels. A failed run gives empty text, which the callers pass on as an empty result.
 */
#include "MediaProbe.h"

#include <sstream>

#include "TestSupport.h"

std::string RunAndCapture(const std::vector<std::string>& args, bool* ok) {
  testsupport::CommandResult result = testsupport::Run(args);
  const bool good = result.status == 0;
  if (ok != nullptr) *ok = good;
  return good ? result.output : std::string();
}

std::vector<ProbedStream> ProbeStreams(const std::string& path) {
  std::string text = RunAndCapture({"ffprobe", "-v", "error", "-count_frames", "-show_streams", "-of",
                                    "default=noprint_wrappers=0", path});
  std::vector<ProbedStream> streams;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line == "[STREAM]") {
      streams.emplace_back();
    } else if (!streams.empty() && line != "[/STREAM]") {
      // Splits at the first equals sign, so "width=32" becomes key "width" with value "32", and a
      // value may contain further signs. Lines without one are skipped.
      auto eq = line.find('=');
      if (eq != std::string::npos) streams.back()[line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return streams;
}

std::vector<ProbedStream> StreamsOfType(const std::vector<ProbedStream>& streams, const std::string& type) {
  std::vector<ProbedStream> found;
  for (const ProbedStream& s : streams) {
    auto it = s.find("codec_type");
    if (it != s.end() && it->second == type) found.push_back(s);
  }
  return found;
}

std::vector<uint8_t> DecodeBgra(const std::string& path) {
  // Passthrough keeps ffmpeg from repeating or dropping pictures to even out the frame rate. They
  // arrive back to back without headers: a 32 × 16 picture takes 2048 bytes.
  std::string raw = RunAndCapture({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough", "-f",
                                   "rawvideo", "-pix_fmt", "bgra", "pipe:1"});
  return std::vector<uint8_t>(raw.begin(), raw.end());
}
