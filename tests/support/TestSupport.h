// Small helpers for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// A media fixture made by scripts/make-fixtures.sh (CTest fixture "media").
std::string Fixture(const std::string& name);

// A fresh temporary folder, removed with its content when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct CommandResult {
  int status = -1;  // exit status, -1 when it could not run or was killed
  std::string output;
  std::string errors;  // standard error, when RunOptions::captureErrors is set
};

struct RunOptions {
  // "NAME=value" entries set for the program on top of this process's
  // environment (an entry replaces a variable of the same name).
  std::vector<std::string> environment;
  // Collect the program's standard error in CommandResult::errors instead of
  // letting it through to this process's.
  bool captureErrors = false;
};

// Runs a program found on PATH (or named by a path with a slash) with an
// argument vector (no shell) and returns its standard output.
CommandResult Run(const std::vector<std::string>& argv, const RunOptions& options = {});

// A program running beside the test, its standard output in a pipe. It is
// killed and collected when the object goes, unless it ended before.
class Background {
 public:
  explicit Background(const std::vector<std::string>& argv);
  ~Background();
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  pid_t pid() const { return pid_; }
  // The next line of its output (without the line break); false when none
  // came within `timeoutMs` or the output ended.
  bool ReadLine(std::string* line, int timeoutMs);
  void Signal(int signal);
  // Waits up to `timeoutMs` for it to end: its wait status, or -1 while it
  // still runs.
  int Wait(int timeoutMs);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = -1;  // once collected
  std::string pending_;
};
// "WIDTH,HEIGHT" of the first picture stream of a media or image file, as
// ffprobe reads it; "unreadable" when it cannot.
std::string PictureSize(const std::string& path);

// A picture file's first picture as 32-bit pixels (bytes blue, green, red,
// alpha; rows of width × 4 bytes) as it is stored, read by the ffmpeg tool;
// empty when it cannot be read.
struct Picture {
  int width = 0, height = 0;
  std::string pixels;
};
Picture ReadPicture(const std::string& path);

// The plain colour nearest a 32-bit pixel (blue, green, red, ...): 'R' red,
// 'G' green, 'B' blue, 'W' white, 'K' black, 'g' mid-grey, '?' none within
// reach.
char ColourName(const unsigned char* bgra);
// The colours at the middles of the four quarters of the rectangle (x, y,
// w, h) of a 32-bit picture with rows `stride` bytes apart, in the order top
// left, top right, bottom left, bottom right ("RGBW" for red, green / blue,
// white).
std::string QuadrantColours(const unsigned char* bgra, int stride, int x, int y, int w, int h);

// The size of the light shape that covers (x, y) in a 32-bit picture of
// `width` x `height` with rows `stride` bytes apart: the run of pixels whose
// blue, green and red are all above `level` along the row and along the column
// through that point (0 x 0 where the point itself is not light).
struct RunSize {
  int width = 0, height = 0;
};
RunSize LightRunsThrough(const unsigned char* bgra, int width, int height, int stride, int x, int y, int level = 160);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Child processes of this process (zombies included) whose name is `name`.
std::vector<pid_t> ChildrenNamed(const std::string& name);
// Shared-memory blocks named "share-<this pid>-*".
std::vector<std::string> OwnSharedBlocks();
// Every name in /dev/shm.
std::vector<std::string> ShmNames();
// The peak resident memory of a running process, in kB (its VmHWM); -1 when
// it cannot be read (the process is gone).
long PeakMemoryKb(pid_t pid);
// The largest peak resident memory among this process's children collected
// so far, in kB. Each child's figure also covers what it shared with this
// process before it started its program, so it is never below this process's
// own peak when the child started: an upper bound for the child's own.
long CollectedChildrenPeakKb();

// The bound of a wait for something the code does by itself: it only tells
// a hang from a loaded machine, which is slow but never wrong.
inline constexpr int kHangMs = 30000;

// Waits until `check` holds, up to `timeoutMs`. Returns whether it held.
bool WaitUntil(int timeoutMs, const std::function<bool()>& check);

// Environment variables set for as long as the object lives, then as they
// were (unset when they were not set), so that a case leaves no variable
// behind for the cases after it in the same process.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  void Set(const std::string& name, const std::string& value);

 private:
  struct Saved {
    std::string name;
    bool wasSet = false;
    std::string value;
  };
  std::vector<Saved> saved_;
};

// This process's working folder changed for as long as the object lives,
// then back to what it was.
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const std::string& folder);
  ~ScopedWorkingFolder();
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;
  bool changed() const { return changed_; }

 private:
  std::string before_;
  bool changed_ = false;
};

// For a case about what a process does only once (a registration, names
// built at the start): runs the current test case again alone in a fresh
// process of this test program, and says whether it passed there (its output
// is reported when it did not). A case calls it when it finds the process
// not fresh, as when the whole program runs; the fresh process never calls
// it again.
bool PassesInAFreshProcess();
// Whether no case ran before the current one in this process.
bool FirstCaseOfTheProcess();

// The most memory this process has had resident so far, in bytes.
long long PeakResidentBytes();

// A full disk for this process's file writes while the object lives: no
// file may grow past `bytes`, and a write past it fails (EFBIG) instead of
// raising SIGXFSZ. The limit and the signal's handling come back after.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long oldLimit_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

// A full disk for a child process: its files may not grow past `bytes` (a
// write past it fails with EFBIG where SIGXFSZ is ignored). False when the
// limit could not be set.
bool LimitChildFileSize(pid_t child, long bytes);

// For a case that needs a folder it may not write: from now on this process
// and every program it starts are held to files' permission bits, root as
// any other user (root's overrides of them, CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH, are given up for good, from the bounding set too, so
// a program started later cannot take them back). Call it first thing in a
// fresh process (FirstCaseOfTheProcess, PassesInAFreshProcess), before any
// helper is started. False when they could not be given up.
bool HoldToFilePermissions();

// A frame of the given size in one colour (B, G, R, then alpha 255).
std::vector<uint8_t> SolidFrame(int width, int height, uint8_t b, uint8_t g, uint8_t r);

}  // namespace testsupport
