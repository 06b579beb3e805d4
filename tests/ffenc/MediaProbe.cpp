#include "MediaProbe.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

extern char** environ;

std::string RunAndCapture(const std::vector<std::string>& args, bool* ok) {
  if (ok != nullptr) *ok = false;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int err = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string out;
  if (err == 0) {
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  if (err != 0) return {};
  int status = 0;
  ::waitpid(pid, &status, 0);
  bool good = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (ok != nullptr) *ok = good;
  return good ? out : std::string();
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
  std::string raw = RunAndCapture({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough", "-f",
                                   "rawvideo", "-pix_fmt", "bgra", "pipe:1"});
  return std::vector<uint8_t>(raw.begin(), raw.end());
}
