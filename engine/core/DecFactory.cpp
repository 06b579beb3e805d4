#include "DecFactory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "ChildProgress.h"
#include "ChildReaper.h"
#include "HelperExit.h"
#include "EngineState.h"
#include "HelperProcess.h"
#include "SpareDecoder.h"
#include "RingWait.h"
#include "XDebug.h"
#include "cutengine/CutEngine.h"

namespace {

using share::Atomic;
using Clock = std::chrono::steady_clock;

// An export's read waits for a child that delivers nothing as long as the
// child gets on with its work (ChildProgress): a busy machine may run it
// seldom. A child that is stopped or asleep that long is stuck; one that
// works that long without delivering a thing has hung.
constexpr auto kQuietLimit = std::chrono::seconds(30);
constexpr auto kWorkingLimit = std::chrono::seconds(180);
constexpr int kPreviewSoundWaits = 5;  // of 1 ms each
// An export's read sleeps on the ring's counter until the child delivers (it
// wakes us), for at most this long at a time; a preview's picture read for at
// most 1 ms at a time, ten times.
constexpr std::chrono::microseconds kRingWaitLimit{5000};
constexpr std::chrono::microseconds kPreviewPictureWait{1000};

void SleepMillis(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void CopyName(char (&dst)[64], const char* src) { std::snprintf(dst, sizeof dst, "%s", src); }

}  // namespace

DecFactory::DecFactory() {
  CopyName(optionsName_, "dec_shareOpt_share_name");
  CopyName(frameName_, "dec_video_share_name");
  CopyName(pcmName_, "dec_audio_share_name");
}

DecFactory::~DecFactory() {
  stop_.store(1);
  // The end flags are the stop request to the child. A child that has
  // delivered everything looks for its options block instead, so the name
  // goes before the child is woken: otherwise it would find it, sleep on,
  // and end (its picture pool with it) only at its next look, up to a second
  // later.
  if (frames()) share::MarkEnded(*frames());
  if (pcm()) share::MarkEnded(*pcm());
  share::RemoveBlockName(optionsBlock_);
  TellChild();
  std::scoped_lock guard(lock_, soundLock_);
  pid_t pid = child_.exchange(0);
  if (pid > 0 && !childGone_.load()) engine::ReapLater(pid);
  ReleaseBlocks();
}

void DecFactory::TellChild() {
  if (options()) share::RaiseAndWake(options()->engineActions);
}

void DecFactory::ReleaseBlocks() {
  share::ReleaseBlock(frameBlock_);
  share::ReleaseBlock(pcmBlock_);
  share::ReleaseBlock(optionsBlock_);
}

int DecFactory::Init(const DecodeArg* arg) {
  std::scoped_lock guard(lock_, soundLock_);
  if (arg == nullptr) return -1;
  request_ = *arg;
  if (request_.videoOff == 1 && request_.audioOff == 1) return -1;
  if (request_.path == nullptr || std::strlen(request_.path) >= sizeof share::ShareOpt::path) return -1;
  // The log exists before the first child, so the child inherits it.
  CreateLogFile();

  if (request_.videoOff != 1) {
    frameBytes_ = share::PictureBytes(request_.pictureFormat, request_.width, request_.height);
    slotSize_ = frameBytes_ > 0 ? frameBytes_ + share::kDecoderSlotExtra : -1;
    int64_t blockSize = share::FrameBlockSize(slotSize_);
    if (frameBytes_ <= 0 || blockSize <= 0) {
      WriteLog1(3, "Invalid frame size %dx%d for %s\n", request_.width, request_.height, request_.path);
      return -1;
    }
    frameBlock_ = share::CreateBlock(static_cast<size_t>(blockSize), i_name_count,
                                     static_cast<size_t>(share::FrameBlockUsedBytes(slotSize_)));
    if (!frameBlock_) {
      NoSharedMemory();
      return -1;
    }
    CopyName(frameName_, frameBlock_.name);
    if (request_.wantedWidth > 0 && request_.wantedHeight > 0) {
      Atomic(frames()->wantedWidth).store(std::min(request_.wantedWidth, request_.width));
      Atomic(frames()->wantedHeight).store(std::min(request_.wantedHeight, request_.height));
    }
  }
  if (request_.audioOff != 1) {
    pcmBlock_ = share::CreateBlock(sizeof(share::AudioShare), i_name_count);
    if (!pcmBlock_) {
      NoSharedMemory();
      ReleaseBlocks();
      return -1;
    }
    CopyName(pcmName_, pcmBlock_.name);
  }
  optionsBlock_ = share::CreateBlock(sizeof(share::ShareOpt), i_name_count);
  if (!optionsBlock_) {
    NoSharedMemory();
    ReleaseBlocks();
    return -1;
  }
  CopyName(optionsName_, optionsBlock_.name);

  share::ShareOpt& opt = *options();
  std::snprintf(opt.path, sizeof opt.path, "%s", request_.path);
  opt.start = request_.start;
  opt.logDescriptor = GetLogFileHandle();
  opt.constantMinusOne = -1;
  opt.command = share::kCommandDecode;
  opt.size = sizeof(share::ShareOpt);
  opt.videoOff = request_.videoOff;
  opt.audioOff = request_.audioOff;
  opt.noPlayer = engine::PreviewPlayerCount().load() == 0 ? 1 : 0;
  // Reads of a decoder started for a preview give up early from the first
  // read on (items without pictures never set it themselves).
  preview_.store(opt.noPlayer == 1 ? 0 : 1);
  if (frames() != nullptr) Atomic(frames()->readerKeepsTime).store(preview_.load() == 1 ? 1 : 0);
  CopyName(opt.frameBlockName, frameName_);
  CopyName(opt.pcmBlockName, pcmName_);
  opt.frameBlockSize = frameBlock_ ? static_cast<int32_t>(frameBlock_.size) : 0;
  opt.frameTimeNum = request_.frameTimeNum;
  opt.frameTimeDen = request_.frameTimeDen;
  if (request_.info != nullptr) std::memcpy(&opt.info, request_.info, sizeof opt.info);
  opt.bitsPerSample = request_.bitsPerSample;
  opt.sampleRate = request_.sampleRate;
  opt.channels = request_.channels;
  opt.audioStream = request_.audioStream;
  opt.frameWidth = request_.width;
  opt.frameHeight = request_.height;
  opt.pictureFormat = request_.pictureFormat;

  Delivered();
  started_.fetch_add(1);
  pid_t pid = StartChild();
  if (pid > 0) {
    child_.store(pid);
  } else if (pid < 0) {
    childGone_.store(true);  // reads behave as at the end of the file
    Fail("The decoder of " + std::string(request_.path) + " could not be started");
  }
  return 0;
}

pid_t DecFactory::StartChild() { return engine::StartDecoderHelper(optionsName_, GetLogFileHandle()); }

bool DecFactory::ChildGone() {
  if (childGone_.load()) return true;
  std::lock_guard<std::mutex> reaping(childLock_);
  if (childGone_.load()) return true;
  pid_t pid = child_.load();
  if (pid <= 0) return false;
  int status = 0;
  if (engine::ReapIfEnded(pid, &status)) {
    childGone_.store(true);
    child_.compare_exchange_strong(pid, 0);
    if (!stop_.load()) {
      WriteLog1(3, "The decoder of %s ended on its own\n", request_.path);
      Fail(EndedReason(status));
    }
    return true;
  }
  return false;
}

std::string DecFactory::EndedReason(int status) const {
  const std::string path = request_.path;
  struct stat st {};
  if (::stat(request_.path, &st) != 0) return path + " is missing: " + std::strerror(errno);
  if (status != -1 && WIFSIGNALED(status))
    return "The decoder of " + path + " was killed (signal " + std::to_string(WTERMSIG(status)) + ")";
  if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == kDecoderCannotRead) return path + " cannot be read";
  return "The decoder of " + path + " ended on its own";
}

void DecFactory::NoSharedMemory() {
  const std::string error = std::strerror(errno);
  WriteLog1(3, "Faild to create shared memory: %s\n", error.c_str());
  Fail("No shared memory for the decoder of " + std::string(request_.path) + ": " + error);
}

void DecFactory::Fail(const std::string& reason) {
  {
    std::lock_guard<std::mutex> hold(reasonLock_);
    if (failureReason_.empty()) failureReason_ = reason;
  }
  failed_.store(true);
}

std::string DecFactory::FailureReason() {
  Failed();
  std::lock_guard<std::mutex> hold(reasonLock_);
  return failed_.load() ? failureReason_ : std::string();
}

bool DecFactory::Failed() {
  if (!failed_.load() && !stop_.load()) ChildGone();  // one that marked its rings ended and left
  return failed_.load();
}

DecFactory::StallLimits DecFactory::Limits() const { return {kQuietLimit, kWorkingLimit}; }

void DecFactory::Delivered() {
  std::lock_guard<std::mutex> hold(progressLock_);
  progress_.Delivered();
}

bool DecFactory::Stalled(const char* what) {
  const StallLimits limits = Limits();
  std::string how;
  {
    std::lock_guard<std::mutex> hold(progressLock_);
    if (!progress_.Stuck(child_.load(), limits, &how)) return false;
  }
  WriteLog1(3, "Decoder of %s delivers no %s (%s); it is given up\n", request_.path, what, how.c_str());
  Fail("The decoder of " + std::string(request_.path) + " stopped delivering");
  childGone_.store(true);
  const pid_t pid = child_.exchange(0);
  if (pid > 0) engine::WaitOrKill(pid, 0);
  return true;
}

bool DecFactory::SeekPending() const { return options() && Atomic(options()->seekRequest).load() != 0; }

void DecFactory::WriteBlack(uint8_t* dst) const {
  if (frameBytes_ > 0) share::FillBlack(request_.pictureFormat, dst, request_.width, request_.height);
}

void DecFactory::GetVideoFrame(uint8_t* dst) {
  if (dst == nullptr) return;
  ReadVideoFrame([&](const uint8_t* picture, int, int) {
    if (picture != nullptr)
      std::memcpy(dst, picture, static_cast<size_t>(frameBytes_));
    else if (!stop_.load())
      WriteBlack(dst);  // a stopped decoder leaves `dst` as it was
  });
}

void DecFactory::ReadVideoFrame(const PictureRead& read) {
  { std::lock_guard<std::mutex> once(lock_); }
  if (stop_.load()) {
    read(nullptr, request_.width, request_.height);
    return;
  }
  std::lock_guard<std::mutex> guard(lock_);
  int width = request_.width, height = request_.height;
  const uint8_t* picture = PictureAtReadPosition(&width, &height);
  read(picture, width, height);
}

void DecFactory::SetPreview(int preview) {
  preview_.store(preview);
  share::VideoShare* head = frames();
  if (head != nullptr && !stop_.load()) Atomic(head->readerKeepsTime).store(preview == 1 ? 1 : 0);
}

void DecFactory::WantPictureSize(int width, int height) {
  share::VideoShare* head = frames();
  if (head == nullptr || stop_.load()) return;
  Atomic(head->wantedWidth).store(std::clamp(width, 1, request_.width));
  Atomic(head->wantedHeight).store(std::clamp(height, 1, request_.height));
  TellChild();
}

const uint8_t* DecFactory::PictureAtReadPosition(int* width, int* height) {
  for (int count = 0; SeekPending(); ++count) {
    if (count > 1000 || stop_.load() || ChildGone() || IsEof()) return nullptr;
    std::this_thread::sleep_for(std::chrono::microseconds(10));
  }
  share::VideoShare* head = frames();
  if (head == nullptr) return nullptr;

  // Pictures that came late are passed over: the one due now, or the newest.
  ConsumeDue();
  int waits = 0;
  while (!stop_.load() && Atomic(head->framesQueued).load() <= 0 && Atomic(head->end).load() == 0) {
    if (ChildGone()) break;
    if (preview_.load() == 1) {
      if (++waits > 10) break;
    } else if (Stalled("picture")) {
      break;
    }
    share::WaitWhileEqual(head->framesQueued, 0, preview_.load() == 1 ? kPreviewPictureWait : kRingWaitLimit);
    ConsumeDue();
  }
  if (Atomic(head->framesQueued).load() > 0) Delivered();

  int slot = -1;
  if (Atomic(head->framesQueued).load() > 0) {
    if (ringPosition_ >= 0 && ringPosition_ < share::kRingEntries) slot = head->ring[ringPosition_];
  } else if (consumedAny_) {
    // Nothing queued (the next picture is late, the file has ended, or the
    // child is gone): the picture consumed last is still ours and stays on
    // screen.
    slot = currentSlot_;
  }
  if (slot < 0 || slot >= share::kSlotCount) return nullptr;
  const uint8_t* picture = share::SlotAddress(head, slot, slotSize_);
  // The child says the size of each picture; one it cannot have written is
  // read as the full size.
  const share::SlotTrailer trailer = share::ReadSlotTrailer(picture, frameBytes_);
  if (trailer.width >= 1 && trailer.width <= request_.width && trailer.height >= 1 &&
      trailer.height <= request_.height &&
      share::PictureBytes(request_.pictureFormat, trailer.width, trailer.height) > 0) {
    *width = trailer.width;
    *height = trailer.height;
  }
  return picture;
}

void DecFactory::NextVideoFrame() {
  share::VideoShare* head = frames();
  if (stop_.load() || head == nullptr || SeekPending()) return;
  const int64_t due = due_.fetch_add(1) + 1;
  Atomic(head->readerDue).store(static_cast<int32_t>(std::min<int64_t>(due, INT32_MAX)));
  // A read in progress consumes it when it next reads.
  std::unique_lock<std::mutex> guard(lock_, std::try_to_lock);
  if (guard.owns_lock() && !stop_.load() && !SeekPending()) ConsumeDue();
}

void DecFactory::ConsumeDue() {
  share::VideoShare* head = frames();
  if (head == nullptr) return;
  bool consumed = false;
  while (consumed_ < due_.load() && Atomic(head->framesQueued).load() > 0) {
    ConsumeOne();
    consumed = true;
  }
  if (consumed) TellChild();  // a child waiting for room
}

void DecFactory::ConsumeOne() {
  share::VideoShare* head = frames();
  Atomic(head->framesQueued).fetch_sub(1);
  int slot = head->ring[ringPosition_];
  if (slot >= share::kSlotCount) slot = 0;
  currentSlot_ = slot;
  consumedAny_ = true;
  if (slot != lastReleasedSlot_) {
    // Moving on to another slot frees the one consumed before it.
    lastReleasedSlot_ = slot;
    Atomic(head->slotsInUse).fetch_sub(1);
  }
  ringPosition_ = (ringPosition_ + 1) % share::kRingEntries;
  ++consumed_;
}

void DecFactory::GetAudioFrames(uint8_t* dst, int bytes) {
  if (dst == nullptr || bytes <= 0) return;
  std::lock_guard<std::mutex> guard(soundLock_);
  share::AudioShare* ring = pcm();
  if (ring == nullptr || SeekPending()) {
    std::memset(dst, 0, static_cast<size_t>(bytes));
    return;
  }
  // A preview read waits a few milliseconds at most, so that a child that is
  // still starting (or stalls) gives silence instead of stopping the player's
  // clock; what was missing is dropped when it arrives, keeping the sound in
  // step with the timeline.
  const bool preview = preview_.load() == 1;
  const int64_t wanted = bytes + (preview ? soundOwed_ : 0);
  int waits = 0;
  int32_t lastAvailable = Atomic(ring->bytesAvailable).load();
  while (!stop_.load() && Atomic(ring->bytesAvailable).load() < wanted && Atomic(ring->end).load() == 0) {
    if (ChildGone()) break;
    if (preview && ++waits > kPreviewSoundWaits) break;
    const int32_t available = Atomic(ring->bytesAvailable).load();
    if (available != lastAvailable) {
      lastAvailable = available;
      Delivered();
    } else if (!preview && Stalled("sound")) {
      break;
    }
    // A preview counts its waits: it sleeps its millisecond whatever arrives.
    if (preview)
      SleepMillis(1);
    else
      share::WaitWhileEqual(ring->bytesAvailable, available, kRingWaitLimit);
  }
  if (Atomic(ring->bytesAvailable).load() > 0) Delivered();
  int64_t available = std::clamp<int64_t>(Atomic(ring->bytesAvailable).load(), 0, share::kPcmRingBytes);
  if (soundOwed_ > 0) {
    const int64_t drop = std::min(soundOwed_, available);
    pcmPosition_ = (pcmPosition_ + drop) % share::kPcmRingBytes;
    Atomic(ring->bytesAvailable).fetch_sub(static_cast<int32_t>(drop));
    soundOwed_ -= drop;
    available -= drop;
  }
  int64_t take = std::min<int64_t>(bytes, available);
  int64_t first = std::min<int64_t>(take, share::kPcmRingBytes - pcmPosition_);
  std::memcpy(dst, ring->ring + pcmPosition_, static_cast<size_t>(first));
  if (take > first) std::memcpy(dst + first, ring->ring, static_cast<size_t>(take - first));
  pcmPosition_ = (pcmPosition_ + take) % share::kPcmRingBytes;
  if (take < bytes) std::memset(dst + take, 0, static_cast<size_t>(bytes - take));
  Atomic(ring->bytesAvailable).fetch_sub(static_cast<int32_t>(take));
  TellChild();  // a child waiting for room
  if (preview && take < bytes && Atomic(ring->end).load() == 0) soundOwed_ += bytes - take;
}

int DecFactory::Seek(int64_t position) {
  if (stop_.load()) return -1;
  { std::lock_guard<std::mutex> once(lock_); }
  if (stop_.load() || options() == nullptr) return -1;
  std::scoped_lock guard(lock_, soundLock_);
  // Counted anew from the seek; the child's reading of it may lag behind,
  // which only decides which of its pictures it converts.
  due_.store(0);
  consumed_ = 0;
  if (frames() != nullptr) Atomic(frames()->readerDue).store(0);
  options()->seekTime = position;
  Atomic(options()->seekRequest).store(1);
  TellChild();
  currentSlot_ = 0;
  lastReleasedSlot_ = 0;
  consumedAny_ = false;
  ringPosition_ = 0;
  pcmPosition_ = 0;
  soundOwed_ = 0;
  return 0;
}

int DecFactory::IsEof() {
  if (stop_.load()) return 1;
  if (ChildGone()) return 1;
  share::VideoShare* head = frames();
  share::AudioShare* ring = pcm();
  if (head == nullptr && ring == nullptr) return 1;
  if (head != nullptr && Atomic(head->end).load() == 0) return 0;
  if (ring != nullptr && Atomic(ring->end).load() == 0) return 0;
  return 1;
}

bool DecFactory::DeliveredAll() {
  std::lock_guard<std::mutex> guard(lock_);
  if (stop_.load() || failed_.load() || SeekPending()) return false;
  share::VideoShare* head = frames();
  share::AudioShare* ring = pcm();
  if (head == nullptr && ring == nullptr) return false;
  if (head != nullptr && (Atomic(head->end).load() == 0 || Atomic(head->framesQueued).load() > 1)) return false;
  if (ring != nullptr && (Atomic(ring->end).load() == 0 || Atomic(ring->bytesAvailable).load() > 0)) return false;
  return true;
}

bool DecFactory::HasFirstDelivery(int soundBytes) {
  std::lock_guard<std::mutex> guard(lock_);
  if (stop_.load() || ChildGone()) return true;
  if (SeekPending()) return false;
  share::VideoShare* head = frames();
  if (head != nullptr && Atomic(head->framesQueued).load() <= 0 && Atomic(head->end).load() == 0) return false;
  share::AudioShare* ring = pcm();
  if (ring != nullptr && Atomic(ring->bytesAvailable).load() < soundBytes && Atomic(ring->end).load() == 0)
    return false;
  return true;
}
