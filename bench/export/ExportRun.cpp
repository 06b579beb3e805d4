/*
 * Runs an export as a blocking call and starts command-line tools for the benchmarks. The engine
 * reports the end through a callback on its own thread, which stores the argument and wakes the
 * waiting caller. That result lives in one set of globals shared by all calls, so exports must run
 * one after another.
 */
#include "ExportRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "cutengine/CutEngine.h"

extern char** environ;

namespace exportrun {
namespace {

// The end message arrives on an engine thread; the benchmark sleeps until
// then instead of polling, so it takes no CPU from the export it measures.
std::mutex g_lock;
std::condition_variable g_endSeen;
bool g_ended = false;
int g_argument = -1;

void OnMessage(int code, int argument) {
  if (code != CUTENGINE_MSG_CONVERT_END) return;
  std::lock_guard<std::mutex> hold(g_lock);
  g_argument = argument;
  g_ended = true;
  g_endSeen.notify_all();
}

}  // namespace

ConvertOpts Options(const std::string& path, const char* format, const char* videoCodec, const char* audioCodec,
                    int width, int height) {
  ConvertOpts options{};
  EncoderSettings& s = options.settings;
  s.size = kConvertOptsSize;
  std::snprintf(s.outputPath, sizeof s.outputPath, "%s", path.c_str());
  std::snprintf(s.format, sizeof s.format, "%s", format);
  std::snprintf(s.videoCodec, sizeof s.videoCodec, "%s", videoCodec);
  std::snprintf(s.audioCodec, sizeof s.audioCodec, "%s", audioCodec);
  // One frame lasts 1/25 s; a caller wanting 30 fps changes only frameTimeDen.
  s.frameTimeNum = 1;
  s.frameTimeDen = 25;
  s.width = width;
  s.height = height;
  s.sampleRate = 44100;
  s.bitsPerSample = 16;
  return options;
}

int ExportAndWait(ConvertOpts& options) {
  return ExportAndWaitFor(options, std::chrono::hours(24 * 365));
}

int ExportAndWaitFor(ConvertOpts& options, std::chrono::duration<double> limit) {
  {
    // Clears the previous export's result before starting, or the wait below would return at once
    // with the old argument.
    std::lock_guard<std::mutex> hold(g_lock);
    g_ended = false;
    g_argument = -1;
  }
  if (CutEngineConvert(&options, nullptr) != 0) return -1000;
  CutEngineSetMsgCallback(OnMessage);
  std::unique_lock<std::mutex> hold(g_lock);
  // The predicate catches an end that came before the wait began, and ignores spurious wakeups.
  if (!g_endSeen.wait_for(hold, limit, [] { return g_ended; })) return -2000;
  return g_argument;
}

bool RunTool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // posix_spawnp wants mutable char pointers; they point into this copy, which must outlive the
  // call and not be resized.
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A tool killed by a signal counts as failed too.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace exportrun
