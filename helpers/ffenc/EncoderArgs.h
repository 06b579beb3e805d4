// The command line of "ffenc", read and checked.
//
//   ffenc -logfile FD [-vshare NAME SIZE] [-ashare NAME] -o PATH -f FORMAT
//         [-target T] [-vcodec NAME] [-b BITS] [-r NUM DEN] -s W H
//         [-picture W H] [-pixfmt yuv420p] [-aspect NUM DEN] [-vn] [-acodec NAME] [-ab BITS] -ar RATE -ac CH
//         [-an] [-device N]
//
// Numbers may carry trailing blanks (the engine writes them "%d ").
#pragma once

#include <cstdint>
#include <string>

struct EncoderArgs {
  int logDescriptor = 0;
  std::string frameBlockName;  // empty without "-vshare"
  int64_t frameBlockSize = 0;
  std::string pcmBlockName;    // empty without "-ashare"
  std::string output;
  std::string format;          // container; empty: guessed from the output name
  std::string target;          // accepted, not applied
  std::string videoCodec;      // empty: the container's default
  int videoBitRate = 0;        // bits per second, 0: encoder default
  int frameTimeNum = 0;        // one frame lasts num / den seconds; 0/0: 1/10
  int frameTimeDen = 0;
  int width = 0;               // stored picture size
  int height = 0;
  int pictureWidth = 0;        // the frame ring's pictures, 0: the stored size
  int pictureHeight = 0;
  bool planarPictures = false; // "-pixfmt yuv420p": the ring holds 4:2:0 pictures (ConvertOpts.h), else BGRA
  int aspectNum = 0;           // display aspect ratio, 0/0: square pixels
  int aspectDen = 0;
  bool noVideo = false;
  std::string audioCodec;      // empty: the container's default
  int audioBitRate = 0;
  int sampleRate = 0;
  int channels = 0;
  bool noAudio = false;
  int device = 0;              // accepted, not applied

  bool wantsVideo() const { return !noVideo; }
  // The size of the pictures in the frame ring (scaled to the stored size).
  int ringWidth() const { return pictureWidth > 0 ? pictureWidth : width; }
  int ringHeight() const { return pictureHeight > 0 ? pictureHeight : height; }
  // Bytes of one picture in the frame ring (-1 for a bad size).
  int64_t ringPictureBytes() const;
  bool wantsAudio() const { return !noAudio; }
};

// Reads argv[1..argc-1]. False with a message in `error` for an unknown
// option, a missing value or a malformed number; `out` keeps what was read
// before the fault (the log descriptor comes first, so it is usually there).
bool ParseEncoderArgs(int argc, const char* const* argv, EncoderArgs& out, std::string& error);

// Checks that the arguments describe something to encode: an output name, a
// stream to write, the blocks each stream reads from, a frame size whose ring
// matches the frame block size, a positive frame time and sound format. Fills
// the default frame time 1/10. False with a message in `error`.
bool CheckEncoderArgs(EncoderArgs& args, std::string& error);
