/*
 * Gives tests their surroundings: fixtures and temporary folders, programs run to the end or
 * beside the test, pixel checks, process and memory figures, and limits on what the process may
 * do. Run is the base of several others: the picture readers parse the output of ffprobe and
 * ffmpeg through it, and the fresh-process check starts this test binary again with it. Changes to
 * the environment, working folder and file size limit are held by objects that undo them in their
 * destructors, so they last as long as the scope. Most failures come back as empty or -1 results,
 * which the caller has to check.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/capability.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <filesystem>

extern char** environ;

namespace testsupport {

// Without CUTDESK_FIXTURES the path is relative, so it then depends on the working folder.
std::string Fixture(const std::string& name) {
  const char* dir = std::getenv("CUTDESK_FIXTURES");
  return std::string(dir != nullptr ? dir : "fixtures") + "/" + name;
}

TempDir::TempDir() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/cutdesk-test-XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a null
  // byte. On failure path_ stays empty, and the destructor then removes nothing.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
}

TempDir::~TempDir() {
  // The error_code form reports a failed removal here instead of throwing out of a destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

namespace {

// This process's environment with `overrides` ("NAME=value") set on top.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
  // The part before the first '='; an entry without one counts as a name as a whole.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // Inherited entries that an override names are left out, as a name standing twice would leave
    // it to the program which value it sees.
    for (const std::string& o : overrides) replaced = replaced || nameOf(o) == nameOf(entry);
    if (!replaced) entries.push_back(entry);
  }
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  return entries;
}

// The null-ended array that posix_spawn wants. The pointers lead into `strings`, which must
// outlive them and not be changed meanwhile.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// Spawns the program with its output in pipes, reads them until they end, then collects the exit
// status. There is no timeout: a program that never closes its output holds the caller here. An
// empty argv or a failed pipe or spawn returns the default result with status -1.
CommandResult Run(const std::vector<std::string>& argv, const RunOptions& options) {
  CommandResult result;
  int outFds[2], errFds[2] = {-1, -1};
  if (argv.empty() || ::pipe(outFds) != 0) return result;
  if (options.captureErrors && ::pipe(errFds) != 0) {
    ::close(outFds[0]);
    ::close(outFds[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, outFds[0]);
  if (options.captureErrors) {
    posix_spawn_file_actions_adddup2(&actions, errFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, errFds[0]);
  }
  // Standard input is empty, so a program that asks a question gets an end of file instead of
  // waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> args(argv);
  std::vector<char*> argPointers = Pointers(args);
  std::vector<std::string> env = EnvironmentWith(options.environment);
  std::vector<char*> envPointers = Pointers(env);
  pid_t pid = -1;
  int err = ::posix_spawnp(&pid, argPointers[0], &actions, nullptr, argPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(outFds[1]);
  // This process's copies of the write ends must be closed before reading: while one is open, the
  // pipe never reports its end.
  if (options.captureErrors) ::close(errFds[1]);
  if (err != 0) {
    ::close(outFds[0]);
    if (options.captureErrors) ::close(errFds[0]);
    return result;
  }
  // Both pipes are drained together, so a program filling one never waits on
  // the other.
  struct Stream {
    int fd;
    std::string* text;
  };
  std::vector<Stream> open{{outFds[0], &result.output}};
  if (options.captureErrors) open.push_back({errFds[0], &result.errors});
  while (!open.empty()) {
    std::vector<pollfd> fds;
    for (const Stream& s : open) fds.push_back({s.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Backwards, because erasing entry i shifts those after it; the entries still to visit keep
    // the same index in fds and open.
    for (size_t i = fds.size(); i-- > 0;) {
      // Not tested for POLLIN alone: a closed pipe may report just POLLHUP, and the read below
      // must still see its end.
      if (fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = ::read(open[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        open[i].text->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(open[i].fd);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  // Streams are left here only when poll itself failed.
  for (const Stream& s : open) ::close(s.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit with 3 gives 3; an end by a signal gives -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string PictureSize(const std::string& path) {
  CommandResult result = Run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                              "stream=width,height", "-of", "csv=p=0", path});
  if (result.status != 0) return "unreadable";
  // ffprobe ends its line with a break; "320,180\n" becomes "320,180".
  while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == '\r'))
    result.output.pop_back();
  return result.output;
}

// Asks ffprobe for the size first, as raw video carries none. The picture is filled in only after
// all checks pass, so a failure leaves it 0 x 0 and empty.
Picture ReadPicture(const std::string& path) {
  Picture picture;
  const std::string size = PictureSize(path);
  const size_t comma = size.find(',');
  if (comma == std::string::npos) return picture;
  const int width = std::atoi(size.c_str()), height = std::atoi(size.c_str() + comma + 1);
  // Without -noautorotate ffmpeg would turn a picture by its rotation note, and its rows would no
  // longer fit the stored width and height.
  CommandResult result = Run({"ffmpeg", "-nostdin", "-v", "error", "-noautorotate", "-i", path, "-frames:v", "1", "-f",
                              "rawvideo", "-pix_fmt", "bgra", "-"});
  if (result.status != 0 || width <= 0 || height <= 0) return picture;
  // A 320 x 180 picture must give exactly 230400 bytes.
  if (result.output.size() != static_cast<size_t>(width) * height * 4) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels = std::move(result.output);
  return picture;
}

char ColourName(const unsigned char* bgra) {
  struct Named {
    char name;
    int b, g, r;
  };
  static const Named kColours[] = {{'R', 0, 0, 255},     {'G', 0, 255, 0}, {'B', 255, 0, 0},
                                   {'W', 255, 255, 255}, {'K', 0, 0, 0},   {'g', 128, 128, 128}};
  // The named values 0, 128 and 255 lie at least 127 apart, more than twice this reach, so no
  // pixel fits two names and the table's order does not matter. Blue 10, green 20, red 240 is 'R'.
  constexpr int kReach = 60;  // largest difference of one byte from the named colour
  for (const Named& c : kColours)
    if (std::abs(bgra[0] - c.b) <= kReach && std::abs(bgra[1] - c.g) <= kReach && std::abs(bgra[2] - c.r) <= kReach)
      return c.name;
  return '?';
}

// For a 320 x 180 rectangle at 0,0 it samples rows 45 and 135 at columns 80 and 240. One pixel
// stands for a quarter, and nothing checks that the rectangle lies within the picture.
std::string QuadrantColours(const unsigned char* bgra, int stride, int x, int y, int w, int h) {
  std::string names;
  for (int row : {y + h / 4, y + h * 3 / 4})
    for (int column : {x + w / 4, x + w * 3 / 4})
      names.push_back(ColourName(bgra + static_cast<size_t>(row) * stride + static_cast<size_t>(column) * 4));
  return names;
}

// Walks from the point in four directions until a pixel is not light. It measures one row and one
// column, not the bounding box: an uneven shape may be wider elsewhere.
RunSize LightRunsThrough(const unsigned char* bgra, int width, int height, int stride, int x, int y, int level) {
  auto light = [&](int px, int py) {
    // Points outside count as dark, which stops the walks at the picture's edges.
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    const unsigned char* p = bgra + static_cast<size_t>(py) * stride + static_cast<size_t>(px) * 4;
    return p[0] > level && p[1] > level && p[2] > level;
  };
  RunSize size;
  if (!light(x, y)) return size;
  int left = x, right = x, top = y, bottom = y;
  while (light(left - 1, y)) --left;
  while (light(right + 1, y)) ++right;
  while (light(x, top - 1)) --top;
  while (light(x, bottom + 1)) ++bottom;
  // Both ends are light pixels, hence the + 1: columns 10 to 14 are 5 wide.
  size.width = right - left + 1;
  size.height = bottom - top + 1;
  return size;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // Copied until the stream ends, not by a size asked beforehand: files in /proc, read through
  // here too, report size 0.
  content << in.rdbuf();
  return content.str();
}

long long PeakResidentBytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<long long>(usage.ru_maxrss) * 1024;  // reported in KiB
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

// Goes through /proc and compares each process's parent and name. Linux keeps 15 characters of a
// program's name there, so a longer `name` finds nothing.
std::vector<pid_t> ChildrenNamed(const std::string& name) {
  std::vector<pid_t> found;
  const pid_t self = ::getpid();
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    // Skips entries that are not process numbers, such as "self" or "meminfo".
    if (pid <= 0 || *end != '\0') continue;
    // A process that ended since the listing reads as empty and is dropped by the bracket check
    // below.
    std::string stat = ReadFile("/proc/" + std::string(entry->d_name) + "/stat");
    // pid (comm) state ppid ...
    size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::string comm = stat.substr(open + 1, close - open - 1);
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    long ppid = 0;
    rest >> state >> ppid;
    if (ppid == self && comm == name) found.push_back(static_cast<pid_t>(pid));
  }
  ::closedir(proc);
  return found;
}

std::vector<std::string> ShmNames() {
  std::vector<std::string> found;
  DIR* dir = ::opendir("/dev/shm");
  if (dir == nullptr) return found;
  while (dirent* entry = ::readdir(dir))
    if (entry->d_name[0] != '.') found.push_back(entry->d_name);
  ::closedir(dir);
  return found;
}

std::vector<std::string> OwnSharedBlocks() {
  std::vector<std::string> found;
  // The closing dash keeps process 12 from claiming the blocks of process 123.
  const std::string prefix = "share-" + std::to_string(::getpid()) + "-";
  for (const std::string& name : ShmNames())
    if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(name);
  return found;
}

long PeakMemoryKb(pid_t pid) {
  std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    // strtol skips the blanks and stops at the unit: "VmHWM:    5120 kB" gives 5120.
    if (line.compare(0, 6, "VmHWM:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

long CollectedChildrenPeakKb() {
  rusage usage{};
  if (::getrusage(RUSAGE_CHILDREN, &usage) != 0) return -1;
  return usage.ru_maxrss;
}

// The check runs before the clock is looked at, so it is made at least once, even with a timeout
// of 0. A check that blocks is not cut short.
bool WaitUntil(int timeoutMs, const std::function<bool()>& check) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (check()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

FileSizeLimit::FileSizeLimit(long bytes) {
  // Ignored before the limit is lowered, so that no write in between can end the process. Programs
  // started meanwhile inherit both the limit and the ignored signal.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  oldLimit_ = limit.rlim_cur;
  // Just the soft limit moves; a lowered hard limit could not be raised again without privilege.
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(oldLimit_);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // Handled again only after the old limit is back.
  std::signal(SIGXFSZ, oldHandler_);
}

// Clears the two capabilities from the bounding set and then from this thread's own sets. A false
// result may leave some of them already dropped.
bool HoldToFilePermissions() {
  constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct sets[2]{};
  if (::syscall(SYS_capget, &header, sets) != 0) return false;
  // Version 3 splits the capabilities over two 32-bit words: capability 1 is bit 1 of word 0,
  // capability 33 would be bit 1 of word 1.
  const auto has = [&sets](int cap) { return (sets[cap / 32].permitted & (1u << (cap % 32))) != 0; };
  // Without them and without root, nothing started later can have them.
  if (::geteuid() != 0 && !has(CAP_DAC_OVERRIDE) && !has(CAP_DAC_READ_SEARCH)) return true;
  for (int cap : kOverrides) {
    // The bounding set comes first: it limits what root gains when it starts a program, so
    // clearing this process's sets alone would not hold for its children.
    if (::prctl(PR_CAPBSET_READ, cap) == 1 && ::prctl(PR_CAPBSET_DROP, cap) != 0) return false;
    const __u32 bit = 1u << (cap % 32);
    sets[cap / 32].effective &= ~bit;
    sets[cap / 32].permitted &= ~bit;
    sets[cap / 32].inheritable &= ~bit;
  }
  return ::syscall(SYS_capset, &header, sets) == 0;
}

bool LimitChildFileSize(pid_t child, long bytes) {
  rlimit limit{};
  // Read first, so that the child's hard limit is passed back unchanged.
  if (::prlimit(child, RLIMIT_FSIZE, nullptr, &limit) != 0) return false;
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  return ::prlimit(child, RLIMIT_FSIZE, &limit, nullptr) == 0;
}

}  // namespace testsupport

namespace testsupport {

// A failed start leaves pid_ and out_ at -1, which the other methods take as no program and no
// output.
Background::Background(const std::vector<std::string>& argv) {
  int fds[2];
  // Close-on-exec keeps programs started later from holding this pipe open, which would delay its
  // end. The copy made as the child's descriptor 1 does not carry the flag.
  if (argv.empty() || ::pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> args(argv);
  std::vector<char*> pointers = Pointers(args);
  const int err = ::posix_spawnp(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (err != 0) {
    // posix_spawnp leaves the number undefined when it fails.
    pid_ = -1;
    ::close(fds[0]);
    return;
  }
  out_ = fds[0];
}

Background::~Background() {
  // Wait(0) looks once and collects a program that has ended. Otherwise its number is still
  // reserved, so the signal cannot reach another process, and the wait after SIGKILL leaves no
  // zombie.
  if (pid_ > 0 && Wait(0) == -1) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
}

// Bytes after a line break stay in pending_ for the next call, so a line already read is returned
// even with a timeout of 0. A last piece without a line break is not returned.
bool Background::ReadLine(std::string* line, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      *line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (out_ < 0 || left.count() <= 0) return false;
    pollfd fd{out_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the deadline decides.
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[512];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

void Background::Signal(int signal) {
  // The check matters: kill with -1 would signal all processes this one may reach.
  if (pid_ > 0) ::kill(pid_, signal);
}

int Background::Wait(int timeoutMs) {
  if (pid_ <= 0) return -1;
  // A child can be collected once, so later calls answer from the kept status. It is the raw wait
  // status: an exit with 3 is 768 and needs WEXITSTATUS.
  if (status_ != -1) return status_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) return status_ = status;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace testsupport

namespace testsupport {

void ScopedEnvironment::Set(const std::string& name, const std::string& value) {
  const char* was = std::getenv(name.c_str());
  // Unset and set-but-empty are kept apart, since getenv tells them apart too.
  saved_.push_back({name, was != nullptr, was != nullptr ? was : ""});
  ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
  // Newest first, so that a name set twice ends at its first state: unset, then "1", then "2" goes
  // back to "1" and then to unset.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->wasSet)
      ::setenv(it->name.c_str(), it->value.c_str(), 1);
    else
      ::unsetenv(it->name.c_str());
  }
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder) {
  std::error_code error;
  before_ = std::filesystem::current_path(error).string();
  // When the old folder cannot be read, the change is not made, as there would be no way back.
  changed_ = !error && ::chdir(folder.c_str()) == 0;
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
  if (changed_) (void)::chdir(before_.c_str());
}

bool PassesInAFreshProcess() {
  constexpr const char* kMark = "CUTDESK_TEST_FRESH_PROCESS";
  // The mark set for the child below is found here if the child calls this again, which ends what
  // would be an endless chain of processes.
  if (std::getenv(kMark) != nullptr) {
    ADD_FAILURE() << "the fresh process is not fresh either";
    return false;
  }
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) return false;
  const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  RunOptions options;
  options.environment.push_back(std::string(kMark) + "=1");
  options.captureErrors = true;
  // The link names the running program itself, whatever the working folder or PATH.
  const CommandResult done = Run({"/proc/self/exe", filter}, options);
  if (done.status != 0) ADD_FAILURE() << "alone in a fresh process:\n" << done.output << done.errors;
  return done.status == 0;
}

bool FirstCaseOfTheProcess() {
  // In the order the cases run (shuffled or not): no case to run comes before
  // the current one. (The counts of passed cases will not do: a case not run
  // yet has no failure and counts as passed.)
  const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
  const ::testing::TestInfo* current = unit->current_test_info();
  for (int i = 0; i < unit->total_test_suite_count(); ++i) {
    const ::testing::TestSuite* suite = unit->GetTestSuite(i);
    for (int j = 0; j < suite->total_test_count(); ++j) {
      const ::testing::TestInfo* info = suite->GetTestInfo(j);
      if (info == current) return true;
      // Cases left out by the filter do not count: if it picks only the third case, that one is
      // the first.
      if (info->should_run()) return false;
    }
  }
  return true;
}

// Rows follow each other without padding, so the stride is width x 4; a 2 x 2 frame has 16 bytes.
std::vector<uint8_t> SolidFrame(int width, int height, uint8_t b, uint8_t g, uint8_t r) {
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < frame.size(); i += 4) {
    frame[i] = b;
    frame[i + 1] = g;
    frame[i + 2] = r;
    frame[i + 3] = 255;
  }
  return frame;
}

}  // namespace testsupport
