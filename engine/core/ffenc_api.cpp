#include "ffenc_api.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "EncoderCommandLine.h"
#include "HelperProcess.h"
#include "SpareEncoder.h"
#include "XDebug.h"

namespace ffenc_api {
namespace {

void Clear(CodecOpts& codec) { std::memset(&codec, 0, sizeof codec); }

// Collects the child; the wait status, or -1 (logged) when the wait failed.
int Collect(pid_t pid) {
  int status = 0;
  pid_t r;
  while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (r != pid) {
    WriteLog1(3, "%s:%s\n", "waitpid", std::strerror(errno));
    return -1;
  }
  return status;
}

}  // namespace

int ExitCode(int waitStatus) {
  if (waitStatus < 0) return 255;
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 255;
}

int Instance(CodecOpts& codec, const char* namePrefix) {
  if (codec.settings.size != kCodecOptsSize) {
    WriteLog1(3, "Invalid This Codec Parameter:%d(%d)\n", codec.settings.size, kCodecOptsSize);
    return -1;
  }
  CreateLogFile();  // the child inherits the log, so it must exist first
  const int logFd = GetLogFileHandle();
  const std::string name = std::string(namePrefix != nullptr ? namePrefix : "") + "ffenc";
  // Argument 0 is filled in by the starter; the rest is the record's command line.
  std::vector<std::string> args = cutexport::BuildEncoderCommandLine(codec, name, logFd);
  args.erase(args.begin());
  // The usual encoder starts through a spare, its libraries already loaded.
  const pid_t pid = name == "ffenc" ? engine::StartEncoderHelper(args, logFd)
                                    : engine::StartHelper(name.c_str(), args, logFd);
  if (pid <= 0) return -1;
  codec.child = pid;
  return 0;
}

int Uninstance(CodecOpts& codec, const std::function<bool()>& giveUp, bool* killed) {
  const pid_t pid = codec.child;
  Clear(codec);
  if (killed != nullptr) *killed = false;
  if (pid <= 0) return -1;
  WriteLog1(1, "Wait for child process!\n");
  int status = 0;
  for (;;) {
    if (engine::ReapIfEnded(pid, &status)) {
      WriteLog1(1, "Wait OK!\n");
      return ExitCode(status);
    }
    if (giveUp && giveUp()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  WriteLog1(3, "The encoder is given up; killing it\n");
  ::kill(pid, SIGKILL);
  if (killed != nullptr) *killed = true;
  status = Collect(pid);
  return ExitCode(status);
}

void Abort(CodecOpts& codec) {
  const pid_t pid = codec.child;
  Clear(codec);
  if (pid <= 0) return;
  WriteLog1(2, "Kill child process!\n");
  ::kill(pid, SIGKILL);
  Collect(pid);
}

}  // namespace ffenc_api
