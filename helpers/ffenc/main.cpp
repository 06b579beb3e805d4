// "ffenc": encodes what the engine composes into one output file.
//
// Started by the engine (one process per export part) with the command line of
// EncoderArgs.h. Opens the engine's frame and PCM blocks, the container and
// the encoders; only then marks itself ready in the blocks. Then drains both
// rings until the engine raises the end flags, finishes the file and exits 0,
// or exits with a non-zero EncoderExit status on any failure (logged into the
// descriptor passed with -logfile).
#include <fcntl.h>
#include <csignal>
#include <unistd.h>

#include <string>

#include "EncodeLoop.h"
#include "EncoderArgs.h"
#include "OutputFile.h"
#include "RingReaders.h"
#include "ParentWatch.h"
#include "SharedBlock.h"
#include "XDebug.h"

CUTDESK_DEFINE_LOG_PATH("/tmp/ffenc.log");

namespace {

// Our log is the engine's, inherited; never a file of our own.
void AttachInheritedLog(int fd) {
  bool open = fd > 0 && ::fcntl(fd, F_GETFD) != -1;
  AttachLogFile(open ? fd : 0);
}

EncoderExit Refuse(const std::string& error, EncoderExit status) {
  if (GetLogFileHandle() > 0) {
    WriteLog1(3, "ffenc: %s\n", error.c_str());
  } else {
    ::dprintf(2, "ffenc: %s\n", error.c_str());
  }
  return status;
}

// Holds the blocks for the life of the process.
struct Blocks {
  share::Block frames;
  share::Block sound;
  ~Blocks() {
    share::UnmapBlock(frames);
    share::UnmapBlock(sound);
  }
};

int Run(int argc, char** argv) {
  const pid_t parent = ::getppid();
  // A write past the file-size limit fails (EFBIG) and ends the export as a
  // full disk does, instead of killing the encoder without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  AttachLogFile(0);  // nothing is logged before the engine's descriptor is known

  EncoderArgs args;
  std::string error;
  bool parsed = ParseEncoderArgs(argc, argv, args, error);
  AttachInheritedLog(args.logDescriptor);
  if (!parsed || !CheckEncoderArgs(args, error)) return Refuse(error, kExitBadArguments);
  const std::string& block = args.wantsVideo() ? args.frameBlockName : args.pcmBlockName;
  if (!share::DieWithEngine(share::BlockCreator(block.c_str()))) return Refuse("the engine is gone", kExitCannotStart);

  Blocks blocks;
  if (args.wantsVideo()) {
    const int64_t used = share::FrameBlockUsedBytes(args.ringPictureBytes());
    blocks.frames = share::OpenBlock(args.frameBlockName.c_str(), static_cast<size_t>(args.frameBlockSize),
                                     used > 0 ? static_cast<size_t>(used) : SIZE_MAX);
    if (!blocks.frames) return Refuse("cannot open frame block \"" + args.frameBlockName + "\"", kExitCannotStart);
  }
  if (args.wantsAudio()) {
    blocks.sound = share::OpenBlock(args.pcmBlockName.c_str(), sizeof(share::AudioShare));
    if (!blocks.sound) return Refuse("cannot open PCM block \"" + args.pcmBlockName + "\"", kExitCannotStart);
  }

  RouteFFmpegLog();
  OutputFile output;
  if (!output.Open(args, error)) return Refuse(error, kExitCannotStart);
  if (!args.target.empty()) WriteLog1(1, "ffenc: target \"%s\" is not applied\n", args.target.c_str());

  std::unique_ptr<FrameRingReader> frames;
  std::unique_ptr<PcmRingReader> sound;
  if (blocks.frames)
    frames = std::make_unique<FrameRingReader>(blocks.frames.data, args.ringPictureBytes());
  if (blocks.sound) sound = std::make_unique<PcmRingReader>(blocks.sound.data);
  // Ready only now that the file and the encoders are open.
  if (frames) frames->SetReady();
  if (sound) sound->SetReady();
  WriteLog1(1, "ffenc: ready, writing \"%s\"\n", args.output.c_str());

  return RunEncodeLoop(frames.get(), sound.get(), args.channels, output, parent);
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
