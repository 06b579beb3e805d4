// "ffenc": encodes what the engine composes into one output file.
//
// Started by the engine (one process per export part) with the command line of
// EncoderArgs.h, or forked by a spare ("--spare") for each such command line
// that comes on the spare's standard input (SpareFork.h). Opens
// the engine's frame and PCM blocks, the container and the encoders; only
// then marks itself ready in the blocks. Then drains both
// rings until the engine raises the end flags: for a whole part it finishes
// the file and exits 0; told to stop, it removes the file and exits 0. It
// exits with a non-zero EncoderExit status on any failure (logged into the
// descriptor passed with -logfile), the unfinished file removed. A file left
// unfinished because "ffenc" was killed is removed by its watcher
// (UnfinishedOutput.h).
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EncodeLoop.h"
#include "EncoderArgs.h"
#include "HelperExit.h"
#include "OutputFile.h"
#include "RingReaders.h"
#include "ShareLayout.h"
#include "ParentWatch.h"
#include "SpareFork.h"
#include "SharedBlock.h"
#include "UnfinishedOutput.h"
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

// Why the output file could not be created (OutputFile::createError), as
// the exit status by which the engine names the cause.
EncoderExit CreateFailure(int error) {
  switch (error) {
    case EEXIST:
      return kExitOutputTaken;
    case EACCES:
    case EPERM:
      return kExitFolderNoRights;
    case EROFS:
      return kExitFolderReadOnly;
    case ENOSPC:
    case EDQUOT:
      return kExitDiskFull;
    default:
      return kExitCannotStart;
  }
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

  // From the file's creation on, it goes unless it is finished whole,
  // however this process ends.
  UnfinishedOutput unfinished;
  if (!unfinished.Watch(args.output, error)) WriteLog1(2, "ffenc: %s\n", error.c_str());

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
  // A slow start on a busy machine, for the engine's tests: the encoder
  // waits this many milliseconds before it opens its file.
  if (const char* delay = std::getenv("CUTDESK_FFENC_START_DELAY_MS"))
    ::usleep(static_cast<useconds_t>(std::clamp(std::atol(delay), 0L, 60000L) * 1000));
  OutputFile output;
  if (!output.Open(args, error)) return Refuse(error, CreateFailure(output.createError()));
  unfinished.Created(output.identity());
  if (!args.target.empty()) WriteLog1(1, "ffenc: target \"%s\" is not applied\n", args.target.c_str());

  std::unique_ptr<FrameRingReader> frames;
  std::unique_ptr<PcmRingReader> sound;
  if (blocks.frames)
    frames = std::make_unique<FrameRingReader>(blocks.frames.data, args.ringPictureBytes());
  if (blocks.sound) sound = std::make_unique<PcmRingReader>(blocks.sound.data);
  // The engine checks at the end that the file at the output path is still
  // this one.
  const share::FileIdentity& created = output.identity();
  if (blocks.frames) {
    auto* head = static_cast<share::VideoShare*>(blocks.frames.data);
    head->outputDevice = created.device;
    head->outputInode = created.inode;
  }
  if (blocks.sound) {
    auto* ring = static_cast<share::AudioShare*>(blocks.sound.data);
    ring->outputDevice = created.device;
    ring->outputInode = created.inode;
  }
  // Ready only now that the file and the encoders are open.
  if (frames) frames->SetReady();
  if (sound) sound->SetReady();
  WriteLog1(1, "ffenc: ready, writing \"%s\"\n", args.output.c_str());

  return RunEncodeLoop(frames.get(), sound.get(), args.channels, output, unfinished, parent);
}

// A start's command line, on the spare's standard input: the count of
// arguments on a line, then each argument ended by a zero byte. False when
// the engine closes it first (the spare is not needed any more) or sends
// something else.
bool ReadCommandLine(std::vector<std::string>& args) {
  constexpr size_t kMostBytes = 1 << 20;
  constexpr size_t kMostArguments = 4096;
  args.clear();
  std::string words;
  size_t count = 0;
  bool counted = false;
  char buffer[4096];
  for (;;) {
    if (counted && static_cast<size_t>(std::count(words.begin(), words.end(), '\0')) >= count) break;
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || words.size() + static_cast<size_t>(n) > kMostBytes) return false;
    words.append(buffer, static_cast<size_t>(n));
    const size_t line = words.find('\n');
    if (!counted && line != std::string::npos) {
      const std::string number = words.substr(0, line);
      if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
      count = std::stoul(number);
      if (count == 0 || count > kMostArguments) return false;
      words.erase(0, line + 1);
      counted = true;
    }
  }
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t end = words.find('\0', start);
    args.push_back(words.substr(start, end - start));
    start = end + 1;
  }
  return start == words.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], share::kSpareArgument) != 0) EndHelper(Run(argc, argv));
  std::vector<std::string> args;
  if (!share::ServeStartsAsSpare([&] { return ReadCommandLine(args); })) return 0;
  ::prctl(PR_SET_NAME, "ffenc");  // a working encoder from now on
  std::vector<char*> argvFromEngine{argv[0]};
  for (std::string& arg : args) argvFromEngine.push_back(arg.data());
  argvFromEngine.push_back(nullptr);
  EndHelper(Run(static_cast<int>(argvFromEngine.size()) - 1, argvFromEngine.data()));
}
