/*
 * Plays the writing side of a shared-memory hand-over to a child process. Start creates the blocks
 * first, because their names and sizes go into the record from which the command line is built.
 * WriteFrame and WriteSound then wait for room, copy the data in and only afterwards raise the
 * shared counters. End stores the end value in the blocks, and WaitExit collects the child. The
 * write positions are kept on this side only, while the fill counts live in shared memory.
 */
#include "EngineStandIn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "EncoderCommandLine.h"
#include "ShareLayout.h"
#include "TextField.h"

extern char** environ;

namespace {

// Handed to each CreateBlock call and shared by all instances in this test process.
int32_t g_blockCounter = 0;

using Clock = std::chrono::steady_clock;

// Polls about once a millisecond. The condition is tested before the deadline, so it runs at least
// once even with 0 ms.
bool WaitUntil(int ms, auto condition) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}


}  // namespace

std::string OutputFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

EngineStandIn::EngineStandIn(const CodecOpts& codec, const std::string& workFolder)
    : codec_(codec), workFolder_(workFolder), logPath_(workFolder + "/ffenc.log") {}

EngineStandIn::~EngineStandIn() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  share::ReleaseBlock(frames_);
  share::ReleaseBlock(sound_);
  if (logFd_ >= 0) ::close(logFd_);
}

bool EngineStandIn::Start() {
  EncoderSettings& s = codec_.settings;
  s.size = kCodecOptsSize;
  if (s.noVideo == 0) {
    frameBytes_ = share::PictureBytes(codec_.pictureFormat, s.width, s.height);
    int64_t blockSize = share::FrameBlockSize(frameBytes_);
    // A negative size means the picture has no valid block size, so it must be caught before the
    // cast to size_t turns it into a huge number.
    if (blockSize < 0) return false;
    frames_ = share::CreateBlock(static_cast<size_t>(blockSize), g_blockCounter);
    if (!frames_) return false;
    SetText(codec_.frameBlockName, frames_.name);
    codec_.frameBlockSize = static_cast<int32_t>(blockSize);
  }
  if (s.noAudio == 0) {
    sound_ = share::CreateBlock(sizeof(share::AudioShare), g_blockCounter);
    if (!sound_) return false;
    SetText(codec_.pcmBlockName, sound_.name);
  }

  // The child inherits the log descriptor under the same number.
  logFd_ = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
  if (logFd_ < 0) return false;
  args_ = cutexport::BuildEncoderCommandLine(codec_, OutputFolder() + "/ffenc", logFd_);
  // The pointers refer to the strings inside args_, so args_ must stay unchanged until the spawn;
  // the list has to end in a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args_) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workFolder_.c_str());
  posix_spawn_file_actions_adddup2(&actions, logFd_, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, logFd_, STDERR_FILENO);
  pid_t pid = 0;
  int err = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return false;
  child_ = pid;
  codec_.child = pid;
  return true;
}

bool EngineStandIn::Ready() const {
  // With a frame block present its flag alone decides; the sound flag counts only for a part
  // without video.
  if (frames_) return share::Atomic(static_cast<share::VideoShare*>(frames_.data)->readerReady).load() == 1;
  if (sound_) return share::Atomic(static_cast<share::AudioShare*>(sound_.data)->readerReady).load() > 0;
  return false;
}

bool EngineStandIn::WaitReady(int ms) { return WaitUntil(ms, [this] { return Ready(); }); }

bool EngineStandIn::WriteFrame(const uint8_t* frame) {
  auto* head = static_cast<share::VideoShare*>(frames_.data);
  // Being woken is not enough: the wait also stops when the child ends, so Ended is asked again
  // before anything is written.
  if (!WaitUntil(testsupport::kHangMs,
                 [this, head] { return share::Atomic(head->slotsInUse).load() < slotsToUse_ || Ended(); }) ||
      Ended()) {
    return false;
  }
  std::memcpy(share::SlotAddress(frames_.data, slot_, frameBytes_), frame, static_cast<size_t>(frameBytes_));
  // The ring entry names the slot, since the two indexes wrap separately: with two slots in use,
  // entries 0, 1, 2, 3 hold slots 0, 1, 0, 1. Both counters rise last, so a reader going by them
  // finds the picture complete.
  head->ring[entry_] = static_cast<uint8_t>(slot_);
  share::Atomic(head->slotsInUse).fetch_add(1);
  share::Atomic(head->framesQueued).fetch_add(1);
  entry_ = (entry_ + 1) % share::kRingEntries;
  slot_ = (slot_ + 1) % slotsToUse_;
  return true;
}

bool EngineStandIn::WriteSound(const uint8_t* pcm, int bytes) {
  auto* ring = static_cast<share::AudioShare*>(sound_.data);
  if (!WaitUntil(testsupport::kHangMs, [this, ring, bytes] {
        return share::Atomic(ring->bytesAvailable).load() + bytes <= share::kPcmRingBytes || Ended();
      }) ||
      Ended()) {
    return false;
  }
  // Splits the copy where the ring ends: with 100 bytes left before the end and 300 to write, 100
  // go there and 200 to the start. The second copy is empty when everything fits.
  int first = std::min(bytes, share::kPcmRingBytes - pcmPosition_);
  std::memcpy(ring->ring + pcmPosition_, pcm, static_cast<size_t>(first));
  std::memcpy(ring->ring, pcm + first, static_cast<size_t>(bytes - first));
  pcmPosition_ = (pcmPosition_ + bytes) % share::kPcmRingBytes;
  share::Atomic(ring->bytesAvailable).fetch_add(bytes);
  return true;
}

void EngineStandIn::End(int32_t how) {
  if (frames_) share::Atomic(static_cast<share::VideoShare*>(frames_.data)->end).store(how);
  if (sound_) share::Atomic(static_cast<share::AudioShare*>(sound_.data)->end).store(how);
}

bool EngineStandIn::Ended() const {
  if (child_ <= 0) return true;
  // Zeroed because waitid also returns 0 when the child is still running, and si_pid then stays 0.
  // WNOWAIT leaves the exit status for WaitExit.
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child_;
}

int EngineStandIn::WaitExit(int ms) {
  if (child_ <= 0) return -1;
  int status = 0;
  bool exited = WaitUntil(ms, [this, &status] { return ::waitpid(child_, &status, WNOHANG) == child_; });
  if (!exited) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    // Once collected, the process id may be reused, so it is cleared to keep the destructor from
    // killing a stranger.
    child_ = 0;
    return -1;
  }
  child_ = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string EngineStandIn::Log() const {
  std::ifstream in(logPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<uint8_t> Tone(int sampleRate, int channels, int64_t first, int samples) {
  std::vector<uint8_t> pcm(static_cast<size_t>(samples) * channels * 2);
  auto* out = reinterpret_cast<int16_t*>(pcm.data());
  for (int i = 0; i < samples; ++i) {
    // Time counts from the absolute sample: at 48000 Hz, first = 480 starts at 0.01 s, so the
    // phase carries on from the chunk before.
    double t = static_cast<double>(first + i) / sampleRate;
    auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * t));
    for (int c = 0; c < channels; ++c) out[i * channels + c] = v;
  }
  return pcm;
}
