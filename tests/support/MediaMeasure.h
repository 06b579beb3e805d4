// Looks at a written media file as a player presents it, through the FFmpeg
// libraries: every picture and every sound frame with its presentation time
// (the decoder's own skipping of priming samples and the container's edit
// lists applied), for loudness, lengths, frame numbers and sync offsets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AVFrame;

namespace testsupport {

// Calls `picture` for each picture of the first picture stream as the
// decoder gives it (its own pixel format, colour tags and side data; valid
// during the call), in presentation order, with its time in seconds. False
// when the file cannot be read.
bool ForEachDecodedPicture(const std::string& path,
                           const std::function<void(double seconds, const AVFrame& picture)>& picture);

// Calls `picture` for each picture of the first picture stream, in
// presentation order, converted to BGRA at its stored size (rows of
// width × 4 bytes), with its time in seconds. False when the file cannot be
// read.
bool ForEachPicture(const std::string& path,
                    const std::function<void(double seconds, const uint8_t* bgra, int width, int height)>& picture);

// Calls `sound` for each decoded frame of the first sound stream as 32-bit
// float samples interleaved over its channels, with the frame's time in
// seconds. False when the file cannot be read.
bool ForEachSoundFrame(const std::string& path,
                       const std::function<void(double seconds, const float* samples, int count, int channels,
                                                int rate)>& sound);

// The whole sound of a file: its length and levels over all channels.
struct SoundMeasure {
  bool readable = false;
  int channels = 0;
  double seconds = 0;      // decoded samples per channel ÷ rate
  double startSeconds = 0; // time of the first decoded sample
  double peakDb = -200;    // of the largest sample, full scale 0 dB
  double rmsDb = -200;     // over every sample of every channel
};
SoundMeasure MeasureSound(const std::string& path);

// Times (s) at which a picture turns bright (mean luma above half scale)
// after a dark one; the first picture counts when it is bright.
std::vector<double> FlashTimes(const std::string& path);

// Times (s) at which the sound turns loud (a sample above a quarter of full
// scale) after at least 0.2 s of quiet; the start counts as quiet.
std::vector<double> ClickTimes(const std::string& path);

// The number a numbered picture carries in its colour at its centre (red:
// N mod 16, green: N div 16, in steps of 16 and 32, as the fixtures make
// them), from BGRA rows of width × 4 bytes.
int NumberOfPicture(const uint8_t* bgra, int width, int height);

// Makes a file with the ffmpeg tool from its arguments (output last).
// False, with the tool's message in the test's output, when it fails.
bool MakeMedia(const std::vector<std::string>& ffmpegArguments);

}  // namespace testsupport
