// "ffdec": the engine's media reader. Started by the engine with the name of
// an options block in shared memory as its one argument; probes a file
// (command 111) or decodes it into the engine's rings (command 112). Started
// as a spare ("--spare"), it forks a reader for each block name that comes on
// its standard input (SpareFork.h). Started as a probe server
// ("--probe-server LOG-DESCRIPTOR"), or forked as one by the spare for that
// line with the server's channel sent along, it answers probe requests on its
// standard input and output (the channel) until the engine closes them.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

#include "DecodeSession.h"
#include "Ffmpeg.h"
#include "HelperExit.h"
#include "Probe.h"
#include "ProbeExchange.h"
#include "ProbeServer.h"
#include "ShareLayout.h"
#include "ParentWatch.h"
#include "SharedBlock.h"
#include "SpareFork.h"
#include "XDebug.h"

CUTDESK_DEFINE_LOG_PATH("/tmp/reelshift_logfile.log");

namespace {

void LogFromFfmpeg(void* context, int level, const char* format, va_list args) {
  if (level > av_log_get_level()) return;
  char line[1024];
  int prefix = 1;
  av_log_format_line2(context, level, format, args, line, sizeof line, &prefix);
  WriteLog1(level <= AV_LOG_ERROR ? 3 : 1, "ffdec: %s", line);
}

// Uses the engine's log descriptor when it really is an open descriptor.
void AttachEngineLog(int fd) {
  if (fd > 0 && ::fcntl(fd, F_GETFD) != -1)
    AttachLogFile(fd);
  else
    AttachLogFile(0);
}

int RunProbe(share::ShareOpt& options) {
  std::string path(options.path, ::strnlen(options.path, sizeof options.path));
  std::string thumbnail(options.info.m_Thumbnail, ::strnlen(options.info.m_Thumbnail, sizeof options.info.m_Thumbnail));
  DECODER_INFO info{};
  std::memcpy(info.m_Thumbnail, thumbnail.data(), thumbnail.size());
  if (!ffdec::ProbeFile(path.c_str(), thumbnail.c_str(), options.start, info)) return 1;
  std::memcpy(&options.info, &info, sizeof info);
  return 0;
}

// A start's words: one line on the spare's standard input, a block name or
// a probe server's arguments, and the descriptor that came with them in
// `passed`. False when the engine closes it first (the spare is not needed
// any more).
bool ReadStartLine(std::string& line, int& passed) {
  line.clear();
  char c = 0;
  for (;;) {
    const ssize_t n = share::ReadStart(&c, 1, passed);
    if (n <= 0 || c == '\n' || line.size() >= share::kBlockNameSize) break;
    line.push_back(c);
  }
  return c == '\n' && !line.empty();
}

// Answers probes on `requests` and `replies` (the engine's channel) until the
// engine closes it.
int ServeProbes(int requests, int replies, const char* logDescriptor) {
  if (!share::DieWithEngine(0)) return 2;
  ::prctl(PR_SET_NAME, share::kProbeServerName);
  AttachEngineLog(std::atoi(logDescriptor));
  av_log_set_level(AV_LOG_ERROR);
  av_log_set_callback(LogFromFfmpeg);
  return ffdec::RunProbeServer(requests, replies);
}

// A started server: the channel is its standard input and output. Takes the
// exchange's descriptors away from the standard ones, so nothing a library
// prints can reach the engine as an answer.
int ServeProbesOnStandardStreams(const char* logDescriptor) {
  const int requests = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
  const int replies = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
  if (requests < 0 || replies < 0) return 2;
  const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nothing >= 0) {
    ::dup2(nothing, 0);
    ::dup2(nothing, 1);
    ::close(nothing);
  }
  return ServeProbes(requests, replies, logDescriptor);
}

// The log descriptor of a spare's start line that asks for a probe server
// ("--probe-server LOG-DESCRIPTOR"), or null for any other line.
const char* ProbeServerLog(const std::string& line) {
  const std::string prefix = std::string(share::kProbeServerArgument) + " ";
  if (line.size() <= prefix.size() || line.compare(0, prefix.size(), prefix) != 0) return nullptr;
  return line.c_str() + prefix.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], share::kProbeServerArgument) == 0)
    return ServeProbesOnStandardStreams(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: ffdec OPTIONS-BLOCK\n");
    return 2;
  }
  std::string blockName = argv[1];
  if (blockName == share::kSpareArgument) {
    int passed = -1;
    const bool working = share::ServeStartsAsSpare([&] {
      // The last start's descriptor went with its fork: the spare keeps no
      // copy, or the engine would not see that helper's end of it close.
      if (passed >= 0) ::close(passed);
      passed = -1;
      return ReadStartLine(blockName, passed);
    });
    if (!working) return 0;
    // A forked server's channel came with its line; its standard streams are
    // not the engine's.
    if (const char* log = ProbeServerLog(blockName)) return passed >= 0 ? ServeProbes(passed, passed, log) : 2;
    if (passed >= 0) ::close(passed);  // a probe or a decoder has no use for one
    ::prctl(PR_SET_NAME, "ffdec");     // a working decoder from now on
  }
  if (!share::DieWithEngine(share::BlockCreator(blockName.c_str()))) return 2;  // the engine is gone
  share::Block block = share::OpenBlock(blockName.c_str(), sizeof(share::ShareOpt));
  if (!block) {
    std::fprintf(stderr, "ffdec: cannot open options block %s\n", blockName.c_str());
    return 2;
  }
  auto* options = static_cast<share::ShareOpt*>(block.data);
  AttachEngineLog(options->logDescriptor);
  av_log_set_level(AV_LOG_ERROR);
  av_log_set_callback(LogFromFfmpeg);

  int status = 2;
  if (options->command == share::kCommandProbe) {
    status = RunProbe(*options);
  } else if (options->command == share::kCommandDecode) {
    ffdec::DecodeSession session(options, blockName.c_str());
    status = session.Run();
  } else {
    WriteLog1(3, "ffdec: unknown command %d\n", options->command);
  }
  share::UnmapBlock(block);
  EndHelper(status);
}
