// Stands in for the engine's export side in tests: creates the blocks of one
// encoder part, starts the built "ffenc" with the engine's command line, and
// writes frames and sound the way the export thread does.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ShareLayout.h"
#include "SharedBlock.h"
#include "TestSupport.h"
#include "cutengine/ConvertOpts.h"

// A private temporary folder, removed with its files.
using TempFolder = testsupport::TempDir;

// The folder of the running test executable, where "ffenc" is built.
std::string OutputFolder();

class EngineStandIn {
 public:
  // The record: settings as the test wants them; block names and sizes are
  // filled by Start.
  explicit EngineStandIn(const CodecOpts& codec, const std::string& workFolder);
  ~EngineStandIn();  // kills a child still running, releases the blocks

  // Creates the blocks the settings need and starts "ffenc" in the work
  // folder (its standard output and error go to the log). False when the
  // start itself failed.
  bool Start();
  // Polls the ready flags like the engine, up to `ms` milliseconds.
  bool WaitReady(int ms);
  bool Ready() const;

  // Writes one frame (width × height × 4 bytes, or the 4:2:0 planes when the
  // record's picture format says so), waiting for a free slot as long as a
  // hang guard. False when no slot came free or the child has ended.
  bool WriteFrame(const uint8_t* frame);
  // Cycles through only the first `count` slots (before Start), as the engine
  // does with large pictures: a slot is written again as soon as it is free.
  void UseSlots(int count) { slotsToUse_ = count; }
  // Adds sound, waiting up to 10 s for room. False when none came free or
  // the child has ended.
  bool WriteSound(const uint8_t* pcm, int bytes);
  // Raises the end flags of the blocks there are: the part is whole, or
  // (share::kEndStopped) the engine stops it.
  void End(int32_t how = share::kEndWhole);
  // Waits up to `ms` milliseconds for the child: its exit status, or -1 when it
  // is still running (it is then killed) or did not exit normally.
  int WaitExit(int ms);
  // True once the child has ended (it is left to WaitExit to collect).
  bool Ended() const;

  pid_t child() const { return child_; }
  // The head of the frame block, or null without one.
  const share::VideoShare* frameHead() const { return static_cast<const share::VideoShare*>(frames_.data); }
  const std::vector<std::string>& commandLine() const { return args_; }
  std::string Log() const;
  CodecOpts& codec() { return codec_; }

 private:
  CodecOpts codec_;
  std::string workFolder_;
  std::string logPath_;
  int logFd_ = -1;
  share::Block frames_;
  share::Block sound_;
  int64_t frameBytes_ = 0;
  int slot_ = 0;
  int slotsToUse_ = share::kSlotCount;
  int entry_ = 0;
  int pcmPosition_ = 0;
  pid_t child_ = 0;
  std::vector<std::string> args_;
};

using testsupport::SolidFrame;
// Interleaved signed 16-bit sine tone, `samples` per channel, starting at
// sample `first` so that chunks join up.
std::vector<uint8_t> Tone(int sampleRate, int channels, int64_t first, int samples);
