#include "TimeLineConverter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "HelperExit.h"
#include "HelperProcess.h"
#include "OutputPicture.h"
#include "PartName.h"
#include "PlanarPreview.h"
#include "RingWait.h"
#include "ShareLayout.h"
#include "VideoManager.h"
#include "VideoRender.h"
#include "XDebug.h"
#include "cutengine/CutEngine.h"
#include "ffenc_api.h"

CTimeLineConverter* g_TimeLineConverter = nullptr;
std::atomic<bool> CTimeLineConverter::allowPlanar_{true};
CTimeLineConverter::EncoderLimits CTimeLineConverter::nextLimits_ = CTimeLineConverter::DefaultEncoderLimits();

namespace {

using share::Atomic;
using Clock = std::chrono::steady_clock;

// The caller's wait for the first encoder to get ready: most get ready (or
// fail) well within it; a slower one, on a loaded machine or in a sanitizer
// build, is waited for on by the export thread.
constexpr auto kEncoderStartOnCaller = std::chrono::seconds(10);
// An encoder neither progressing nor working (stopped, asleep) this long is
// stuck; one working this long without taking a picture or writing a byte
// has hung. A busy machine runs an encoder seldom, never not at all.
constexpr auto kEncoderQuietLimit = std::chrono::seconds(60);
constexpr auto kEncoderWorkingLimit = std::chrono::seconds(600);
// The rings and the file are looked at this often while the export waits.
constexpr auto kProgressLookEvery = std::chrono::milliseconds(100);
// A full ring is slept on until the encoder takes from it, but no longer than
// this, so an abort or the encoder's end is seen soon.
constexpr std::chrono::microseconds kExportRingWaitLimit{5000};
constexpr auto kJoinGrace = std::chrono::seconds(15);  // abort: then the encoder is killed
constexpr int64_t kMinSplitLength = 1000000;
constexpr int kPreviewEvery = 20;
// A clip whose media runs out at least this long before the clip's end ends
// there; a shorter shortfall (a header's rounding) holds its last picture.
constexpr int64_t kMinMediaShortfall = 1000000;
// An export composes several times faster than real time, and a decoder takes
// a few tenths of a second to deliver: it starts this much timeline ahead.
constexpr int64_t kExportStartAhead = 3000000;

void SleepMillis(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int64_t FrameTime(int64_t frameIndex, int num, int den) {
  return static_cast<int64_t>(num) * frameIndex * 1000000 / den;
}

}  // namespace

CTimeLineConverter::CTimeLineConverter() = default;

CTimeLineConverter::EncoderLimits CTimeLineConverter::DefaultEncoderLimits() {
  return {kEncoderStartOnCaller, kEncoderQuietLimit, kEncoderWorkingLimit};
}

void CTimeLineConverter::SetEncoderLimits(const EncoderLimits& limits) { nextLimits_ = limits; }

CTimeLineConverter::~CTimeLineConverter() { abort(); }

void CTimeLineConverter::checkConvertOpt() {
  EncoderSettings& s = options_.settings;
  if (s.channels < 1) s.channels = 2;
  if (s.bitsPerSample < 1) s.bitsPerSample = 16;
  if (s.sampleRate < 1) s.sampleRate = 22050;
  if (s.frameTimeNum < 1 || s.frameTimeDen < 1) {
    s.frameTimeNum = 1;
    s.frameTimeDen = 10;
  }
}

bool CTimeLineConverter::PlainTimeline(int W, int H) const {
  if (overlayTrack && overlayTrack->count() > 0) return false;
  if (transitions && transitions->count() > 0) return false;
  if (captions && captions->count() > 0) return false;
  return mainTrack && mainTrack->ShowsPlainPictures(W, H);
}

int CTimeLineConverter::PartCount(int64_t duration, int64_t splitLength, int num, int den) {
  if (splitLength < kMinSplitLength || num < 1 || den < 1) return 1;
  // The export thread's own walk: a part starts at the first frame whose time
  // reaches the next split point.
  int parts = 1;
  int64_t next = splitLength;
  for (int64_t f = 0, t = 0; t < duration; t = FrameTime(++f, num, den)) {
    if (t >= next) {
      next += splitLength;
      ++parts;
    }
  }
  return parts;
}

int64_t CTimeLineConverter::SoundTarget(int64_t frameIndex, int64_t byteRate, int num, int den,
                                        int64_t sampleBytes) {
  int64_t target = (frameIndex + 1) * byteRate * num / den;
  return target - target % std::max<int64_t>(sampleBytes, 1);
}

int CTimeLineConverter::CheckPartNames() {
  if (splitLength_ == 0) return 0;
  const EncoderSettings& s = options_.settings;
  const int parts = PartCount(duration(), splitLength_, s.frameTimeNum, s.frameTimeDen);
  char name[sizeof s.outputPath];
  for (int i = 0; i < parts; ++i) {
    if (Split_OutFileName(basePath_, i, name, sizeof name) != 0) {
      WriteLog1(3, "Part %d of %s has no name that fits\n", i, basePath_);
      outcome_.Fail(engine::PartNameTooLongReason(basePath_, i));
      return -1;
    }
    struct stat st;
    if (::lstat(name, &st) == 0) {
      WriteLog1(3, "Part file %s already exists; nothing is overwritten\n", name);
      outcome_.Fail(engine::OutputTakenReason(name));
      return -1;
    }
  }
  return 0;
}

int CTimeLineConverter::TimeLineConverter_Convert(const CVideoManager& project, const ConvertOpts& options,
                                                  QWidget* view) {
  SetProject(project);
  view_ = view;
  limits_ = nextLimits_;
  std::memcpy(&options_, &options, sizeof options_);
  EncoderSettings& s = options_.settings;
  s.outputPath[sizeof s.outputPath - 1] = '\0';
  checkConvertOpt();

  const bool video = s.noVideo == 0;
  // Composed in square pixels at the displayed shape; the stream carries
  // the display aspect.
  const cutexport::OutputPicture picture = cutexport::OutputPictureFor(s.width, s.height, s.aspectNum, s.aspectDen);
  composeWidth_ = video ? picture.composeWidth : s.width;
  composeHeight_ = video ? picture.composeHeight : s.height;
  if (!video) {
    s.frameTimeNum = 1;  // one loop per second of sound
    s.frameTimeDen = 1;
  } else if (share::FrameBlockSize(share::FrameBytes(s.width, s.height)) < 0 ||
             share::FrameBlockSize(share::FrameBytes(composeWidth_, composeHeight_)) < 0) {
    WriteLog1(3, "Invalid export frame size %dx%d\n", s.width, s.height);
    return -1;
  } else {
    s.aspectNum = picture.aspectNum;
    s.aspectDen = picture.aspectDen;
  }

  // A plain timeline's pictures go to the encoder as their decoders deliver
  // them: 4:2:0, scaled to the output size by the decoder. Composing would
  // give the same picture, through 32-bit pixels and two colour conversions;
  // only a preview needs one 32-bit frame then.
  const bool planar = video && allowPlanar_.load() && composeWidth_ == s.width && composeHeight_ == s.height &&
                      share::PictureBytes(kPictureYuv420, s.width, s.height) > 0 && PlainTimeline(s.width, s.height);
  const int pictureFrames = !video ? 0 : !planar ? 3 : view_ != nullptr ? 1 : 0;
  if (!Init(s.frameTimeNum, s.frameTimeDen, s.sampleRate, s.channels, s.bitsPerSample, composeWidth_,
            composeHeight_, pictureFrames)) {
    outcome_.Fail("Not enough memory for the export's pictures");
    return -1;
  }
  pictureFormat_ = planar ? kPictureYuv420 : kPictureBgra;
  ringPictureBytes_ = share::PictureBytes(pictureFormat_, composeWidth_, composeHeight_);
  if (planar) mainTrack->SetPictureFormat(kPictureYuv420);
  WriteLog1(1, "Export of %dx%d: %s\n", s.width, s.height,
            planar ? "a plain timeline, 4:2:0 pictures from the decoders" : "composed pictures");
  SetStartAhead(kExportStartAhead);
  currentTime.store(0);

  if (options_.splitLength >= kMinSplitLength) {
    std::memcpy(basePath_, s.outputPath, sizeof basePath_);
    splitLength_ = nextSplit_ = options_.splitLength;
    if (CheckPartNames() != 0 || Split_OutFileName(basePath_, 0, s.outputPath, sizeof s.outputPath) != 0) {
      converter_UnInit(true);
      return -1;
    }
  }

  if (video && view_ != nullptr) {
    renderer_ = std::make_unique<render::VideoRender>();
    if (renderer_->VideoView_init(view_, composeWidth_, composeHeight_, 2) == 0)
      renderer_->StartTimer();
    else
      renderer_.reset();  // no GUI here: export without a preview
  }

  const int started = converter_init(true);
  if (started < 0) {
    converter_UnInit(true);
    RemoveOutputs();
    return -1;
  }
  starting_ = started > 0;
  if (starting_) WriteLog1(2, "The encoder is still starting; the export waits for it on its own thread\n");
  thread_ = std::thread([this] { ThreadEntry(); });
  return 0;
}

int CTimeLineConverter::converter_init(bool first) {
  converter_UnInit(false);
  const EncoderSettings& s = options_.settings;
  if (s.noVideo == 0) {
    const int64_t blockSize = share::FrameBlockSize(ringPictureBytes_);
    frameBlock_ = share::CreateBlock(static_cast<size_t>(blockSize), i_name_count,
                                     static_cast<size_t>(share::FrameBlockUsedBytes(ringPictureBytes_)));
    if (!frameBlock_) {
      const std::string error = std::strerror(errno);
      WriteLog1(3, "Faild to create shared memory: %s\n", error.c_str());
      outcome_.Fail("No shared memory for the encoder: " + error);
      return -1;
    }
    for (int i = 0; i < share::kSlotCount; ++i) slots_[i] = share::SlotAddress(frameBlock_.data, i, ringPictureBytes_);
  }
  if (s.noAudio == 0) {
    pcmBlock_ = share::CreateBlock(sizeof(share::AudioShare), i_name_count);
    if (!pcmBlock_) {
      const std::string error = std::strerror(errno);
      WriteLog1(3, "Faild to create shared memory: %s\n", error.c_str());
      outcome_.Fail("No shared memory for the encoder: " + error);
      converter_UnInit(false);
      return -1;
    }
  }

  std::memset(&codec_, 0, sizeof codec_);
  std::memcpy(&codec_, &options_, sizeof codec_);
  std::snprintf(codec_.frameBlockName, sizeof codec_.frameBlockName, "%s", frameBlock_.name);
  std::snprintf(codec_.pcmBlockName, sizeof codec_.pcmBlockName, "%s", pcmBlock_.name);
  codec_.frameBlockSize = static_cast<int32_t>(frameBlock_.size);
  codec_.pictureWidth = composeWidth_;
  codec_.pictureHeight = composeHeight_;
  codec_.pictureFormat = pictureFormat_;
  codec_.settings.size = kCodecOptsSize;

  // The part's name, for RemoveOutputs: what the encoder says it created
  // there is removed after a failure.
  const std::string output = s.outputPath;
  struct stat st {};
  if (::lstat(output.c_str(), &st) != 0 && errno == ENOENT) outputs_.push_back(output);

  if (ffenc_api::Instance(codec_, "") != 0) {
    outcome_.Fail("The encoder could not be started");
    ffenc_api::Abort(codec_);
    converter_UnInit(false);
    return -1;
  }

  // The decoders for the start load and open their files while the encoder
  // opens its own; it says it is ready once its file and encoders are open.
  WatchEncoder();
  if (first) StartDecodersAhead(0);
  return AwaitReady(first ? Clock::now() + limits_.startOnCaller : Clock::time_point::max());
}

int CTimeLineConverter::AwaitReady(Clock::time_point until) {
  auto* frames = static_cast<share::VideoShare*>(frameBlock_.data);
  auto* pcm = static_cast<share::AudioShare*>(pcmBlock_.data);
  for (;;) {
    if ((frames != nullptr && Atomic(frames->readerReady).load() == 1) ||
        (pcm != nullptr && Atomic(pcm->readerReady).load() > 0)) {
      RememberPart();
      return 0;
    }
    int status = 0;
    if (engine::ReapIfEnded(codec_.child, &status)) {
      const int exitCode = ffenc_api::ExitCode(status);
      WriteLog1(3, "The encoder ended with status %d before it was ready\n", exitCode);
      if (EncoderOutput().known()) RememberPart();
      EncoderEnded(exitCode);
      std::memset(&codec_, 0, sizeof codec_);
      converter_UnInit(false);
      return -1;
    }
    if (abort_.load() != 0) {
      WriteLog1(2, "The export is cancelled while its encoder starts\n");
      GiveUpEncoder();
      return -1;
    }
    if (EncoderStuck(codec_.child, "starting")) {
      GiveUpEncoder();
      return -1;
    }
    if (Clock::now() >= until) return 1;
    SleepMillis(1);
  }
}

void CTimeLineConverter::GiveUpEncoder() {
  ffenc_api::Abort(codec_);
  if (EncoderOutput().known()) RememberPart();
  converter_UnInit(false);
}

void CTimeLineConverter::WatchEncoder() {
  const auto now = Clock::now();
  encoderProgress_ = engine::ChildProgress();
  encoderProgress_.Delivered(now);
  progressMark_ = EncoderProgressMark();
  nextMark_ = now + kProgressLookEvery;
}

uint64_t CTimeLineConverter::EncoderProgressMark() const {
  uint64_t mark = 0;
  auto mix = [&mark](uint64_t value) { mark = (mark ^ value) * 0x100000001b3ULL; };
  if (frameBlock_) {
    auto* head = static_cast<share::VideoShare*>(frameBlock_.data);
    mix(static_cast<uint32_t>(Atomic(head->slotsInUse).load()));
    mix(static_cast<uint32_t>(Atomic(head->framesQueued).load()));
    mix(static_cast<uint32_t>(Atomic(head->readerReady).load()));
  }
  if (pcmBlock_) {
    auto* ring = static_cast<share::AudioShare*>(pcmBlock_.data);
    mix(static_cast<uint32_t>(Atomic(ring->bytesAvailable).load()));
    mix(static_cast<uint64_t>(Atomic(ring->readerReady).load()));
  }
  // Bytes written, and writes that do not grow the file (an index moved to
  // its front).
  struct stat st {};
  if (::stat(options_.settings.outputPath, &st) == 0) {
    mix(static_cast<uint64_t>(st.st_size));
    mix(static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000ULL + static_cast<uint64_t>(st.st_mtim.tv_nsec));
  }
  return mark;
}

bool CTimeLineConverter::EncoderStuck(pid_t pid, const char* doing) {
  const auto now = Clock::now();
  if (now >= nextMark_) {
    nextMark_ = now + kProgressLookEvery;
    const uint64_t mark = EncoderProgressMark();
    if (mark != progressMark_) {
      progressMark_ = mark;
      encoderProgress_.Delivered(now);
    }
  }
  std::string how;
  if (!encoderProgress_.Stuck(pid, {limits_.quiet, limits_.working}, &how, now)) return false;
  const bool working = how.rfind("working", 0) == 0;
  if (working) how = "working without writing";
  const double seconds = static_cast<double>((working ? limits_.working : limits_.quiet).count()) / 1000.0;
  WriteLog1(3, "The encoder made no progress for %g s (%s) while %s; it is ended\n", seconds, how.c_str(), doing);
  outcome_.Fail(engine::EncoderGivenUpReason(options_.settings.outputPath, seconds, how, doing));
  return true;
}

void CTimeLineConverter::converter_UnInit(bool composition) {
  if (composition) {
    renderer_.reset();
    UnInit();
  }
  share::ReleaseBlock(frameBlock_);
  share::ReleaseBlock(pcmBlock_);
  std::fill(std::begin(slots_), std::end(slots_), nullptr);
}

template <typename HasRoom>
bool CTimeLineConverter::WaitForRoom(HasRoom hasRoom, int32_t& word, const char* ring) {
  auto counter = [&word] { return Atomic(word).load(); };
  while (!hasRoom()) {
    if (abort_.load() != 0) return false;
    int status = 0;
    if (engine::ReapIfEnded(codec_.child, &status)) {
      codec_.child = 0;
      const int exitCode = ffenc_api::ExitCode(status);
      EncoderEnded(exitCode);
      WriteLog1(3, "The encoder ended (status %d) while the export was writing\n", exitCode);
      return false;
    }
    if (EncoderStuck(codec_.child, "writing")) {
      WriteLog1(3, "The encoder does not read the %s ring\n", ring);
      ffenc_api::Abort(codec_);
      return false;
    }
    share::WaitWhileEqual(word, counter(), kExportRingWaitLimit);
  }
  return true;
}

bool CTimeLineConverter::WriteSound(const uint8_t* pcm, int64_t bytes, int& position) {
  auto* ring = static_cast<share::AudioShare*>(pcmBlock_.data);
  while (bytes > 0) {
    const int32_t piece = static_cast<int32_t>(std::min<int64_t>(bytes, share::kPcmRingBytes));
    auto available = [ring] { return Atomic(ring->bytesAvailable).load(); };
    if (!WaitForRoom([&] { return available() + piece <= share::kPcmRingBytes; }, ring->bytesAvailable, "PCM"))
      return false;
    const int32_t first = std::min(piece, share::kPcmRingBytes - position);
    std::memcpy(ring->ring + position, pcm, static_cast<size_t>(first));
    if (piece > first) std::memcpy(ring->ring, pcm + first, static_cast<size_t>(piece - first));
    position = (position + piece) % share::kPcmRingBytes;
    Atomic(ring->bytesAvailable).fetch_add(piece);
    share::WakeWaiters(ring->bytesAvailable);  // the encoder's sound thread
    pcm += piece;
    bytes -= piece;
  }
  return true;
}

bool CTimeLineConverter::WaitForFreeSlot() {
  auto* head = static_cast<share::VideoShare*>(frameBlock_.data);
  auto inUse = [head] { return Atomic(head->slotsInUse).load(); };
  const int inRing = share::SlotsToUse(ringPictureBytes_);
  return WaitForRoom([&] { return inUse() < inRing; }, head->slotsInUse, "frame");
}

void CTimeLineConverter::QueueFrame(int slot, int entry) {
  auto* head = static_cast<share::VideoShare*>(frameBlock_.data);
  head->ring[entry] = static_cast<uint8_t>(slot);
  Atomic(head->slotsInUse).fetch_add(1);
  Atomic(head->framesQueued).fetch_add(1);
  share::WakeWaiters(head->framesQueued);  // the encoder's main thread
}

bool CTimeLineConverter::EndPart(bool check) {
  // A part that is not whole (cancelled, failed) is not finished as a file
  // either: its encoder removes it.
  const int32_t how = check && !outcome_.failed() ? share::kEndWhole : share::kEndStopped;
  if (frameBlock_) share::MarkEnded(*static_cast<share::VideoShare*>(frameBlock_.data), how);
  if (pcmBlock_) share::MarkEnded(*static_cast<share::AudioShare*>(pcmBlock_.data), how);
  if (codec_.child <= 0) return !outcome_.failed();
  // Waited for while it finishes its file, however long that takes it.
  const pid_t encoder = codec_.child;
  bool killed = false;
  const int exitCode = ffenc_api::Uninstance(
      codec_, [&] { return hurry_.load() != 0 || EncoderStuck(encoder, "finishing its file"); }, &killed);
  if (killed) {
    // Ended by the export itself: stuck (the reason says so), or an abort
    // that would wait no longer (a cancel, not a failure).
    WriteLog1(2, "The encoder of part %d was ended by the export\n", partIndex_.load());
  } else if (exitCode != 0) {
    WriteLog1(3, "The encoder of part %d ended with status %d\n", partIndex_.load(), exitCode);
    EncoderEnded(exitCode);
  } else if (check && !parts_.empty() && !outcome_.failed()) {
    // The size of a finished part is what its encoder wrote: taken now, for
    // the last look before the end.
    WrittenPart& part = parts_.back();
    if (CheckPart(part)) share::IdentityOf(part.path, nullptr, &part.bytes);
  }
  return !outcome_.failed();
}

void CTimeLineConverter::EncoderEnded(int exitCode) {
  const std::string output = options_.settings.outputPath;
  std::string reason;
  if (exitCode == kExitOutputLost && !parts_.empty() && parts_.back().path == output)
    reason = share::OutputLostReason(output, parts_.back().identity);
  if (reason.empty()) reason = engine::EncoderFailureReason(exitCode, output);
  outcome_.Fail(reason, exitCode);
}

share::FileIdentity CTimeLineConverter::EncoderOutput() const {
  if (frameBlock_) {
    const auto* head = static_cast<const share::VideoShare*>(frameBlock_.data);
    return {head->outputDevice, head->outputInode};
  }
  if (pcmBlock_) {
    const auto* ring = static_cast<const share::AudioShare*>(pcmBlock_.data);
    return {ring->outputDevice, ring->outputInode};
  }
  return {};
}

void CTimeLineConverter::RememberPart() {
  WrittenPart part;
  part.path = options_.settings.outputPath;
  part.identity = EncoderOutput();
  parts_.push_back(part);
}

bool CTimeLineConverter::CheckPart(const WrittenPart& part) {
  const std::string reason = share::OutputLostReason(part.path, part.identity, part.bytes);
  if (reason.empty()) return true;
  WriteLog1(3, "The export's output is lost: %s\n", reason.c_str());
  outcome_.Fail(reason, kExitOutputLost);
  return false;
}

bool CTimeLineConverter::CheckAllParts() {
  for (const WrittenPart& part : parts_)
    if (!CheckPart(part)) return false;
  return true;
}

int64_t CTimeLineConverter::NextFrameTime(int64_t frameTime, int64_t& skipped) {
  const int64_t t = frameTime + skipped;
  for (const std::string& note : EndClipsWithoutMedia(t, kMinMediaShortfall)) {
    WriteLog1(2, "%s: the clip ends there\n", note.c_str());
    outcome_.Shorten(note);
    mediaEnded_ = true;
  }
  // Only a clip ended short can leave a stretch to skip: until one has, the
  // tracks are not walked a second time for every frame.
  if (!mediaEnded_) return t;
  const int64_t resume = NextTimeWithMedia(t);
  if (resume <= t) return t;
  WriteLog1(2, "Nothing but clips past the end of their media from %.3f s to %.3f s: left out\n",
            static_cast<double>(t) / 1e6, static_cast<double>(resume) / 1e6);
  skipped += resume - t;
  return resume;
}

void CTimeLineConverter::RemoveOutputs(bool keepFinished) {
  std::vector<std::string> kept;
  for (const std::string& path : outputs_) {
    // Only a file its encoder said it created, still under its name, is the
    // export's: one put in its place, or one that took the name before the
    // encoder could (another export's), stays.
    auto written = std::find_if(parts_.begin(), parts_.end(), [&](const WrittenPart& p) { return p.path == path; });
    if (written == parts_.end() || !share::StillNames(path, written->identity)) {
      if (share::IdentityOf(path, nullptr)) WriteLog1(2, "%s is not the export's file; it stays\n", path.c_str());
      continue;
    }
    // A part whose encoder finished it well, still as it left it.
    if (keepFinished && written->bytes >= 0 &&
        share::OutputLostReason(path, written->identity, written->bytes).empty()) {
      WriteLog1(2, "%s is a finished part; it is kept\n", path.c_str());
      kept.push_back(path);
      continue;
    }
    if (::unlink(path.c_str()) == 0) WriteLog1(2, "Removed the unfinished output %s\n", path.c_str());
  }
  outputs_.clear();
  if (!kept.empty()) outcome_.Kept(kept);
}

void CTimeLineConverter::ThreadEntry() {
  const EncoderSettings& s = options_.settings;
  const bool video = s.noVideo == 0;
  const bool sound = s.noAudio == 0;
  const int num = s.frameTimeNum;
  const int den = s.frameTimeDen;
  const int64_t blockSize = std::max(1, s.channels * s.bitsPerSample / 8);
  // Without pictures a loop covers a whole second: the last one stops at the
  // timeline's end. With pictures the sound runs to the last picture's end.
  int64_t soundEnd = INT64_MAX;
  if (!video) {
    soundEnd = duration() * byteRate() / 1000000;
    soundEnd -= soundEnd % blockSize;
  }
  int64_t frameIndex = 0;
  int64_t soundSent = 0;
  int slot = 0, entry = 0, pcmPosition = 0;

  // The items under time 0 become active before the first frame.
  currentTime.store(0);
  NextTime();

  int64_t skipped = 0;  // timeline left out: clips past the end of their media
  mediaEnded_ = false;

  // The first encoder, still starting when the caller stopped waiting.
  const bool ready = !starting_ || AwaitReady(Clock::time_point::max()) == 0;

  while (ready && currentTime.load() < duration() && abort_.load() == 0 && !outcome_.failed()) {
    if (splitLength_ != 0 && currentTime.load() >= nextSplit_) {
      if (!EndPart(true)) break;
      while (nextSplit_ <= currentTime.load()) nextSplit_ += splitLength_;
      partIndex_.fetch_add(1);
      if (Split_OutFileName(basePath_, partIndex_.load(), options_.settings.outputPath,
                            sizeof options_.settings.outputPath) != 0 ||
          converter_init() != 0) {
        WriteLog1(3, "The encoder of part %d did not start; the export ends\n", partIndex_.load());
        outcome_.Fail("The encoder of part " + std::to_string(partIndex_.load()) + " did not start");
        break;
      }
      slot = entry = pcmPosition = 0;
    }

    // Sound up to the end of this frame, from the running total.
    int64_t target = soundSent;
    if (sound) {
      target = std::min(SoundTarget(frameIndex, byteRate(), num, den, blockSize), soundEnd);
      bool written = true;
      for (int64_t left = target - soundSent; left > 0 && written && chunkBytes() > 0;) {
        const int piece = static_cast<int>(std::min<int64_t>(left, chunkBytes()));
        ProcessAudio(piece);
        written = WriteSound(outputAudio(), piece, pcmPosition);
        left -= piece;
      }
      if (!written) break;
    }
    if (video) {
      // The encoder frees its slots in order: the next one is free once
      // fewer than all are in use. The picture is composed right there.
      if (!WaitForFreeSlot()) break;
      const bool previewed = renderer_ && previewFlag_.load() == 1 && frameIndex % kPreviewEvery == 0;
      if (UsesPlanarFrames()) {
        ProcessPlainFrame(slots_[slot], pictureFormat_);
        // The preview shows 32-bit pixels: the composition's frame is free.
        if (previewed) cutexport::Yuv420ToBgra(slots_[slot], composeWidth_, composeHeight_, outputFrame());
      } else {
        ProcessFrame(0, slots_[slot], false);
      }
      if (previewed) renderer_->PutFrame(outputFrame());
      QueueFrame(slot, entry);
      entry = (entry + 1) % share::kRingEntries;
      slot = (slot + 1) % share::SlotsToUse(ringPictureBytes_);
    }

    // Black pictures or silence in place of a clip are no export.
    const std::string failure = DecodingFailure();
    if (!failure.empty()) {
      WriteLog1(3, "The export ends: %s\n", failure.c_str());
      outcome_.Fail(failure);
      break;
    }

    ++frameIndex;
    currentTime.store(NextFrameTime(FrameTime(frameIndex, num, den), skipped));
    NextTime();
    soundSent = target;
  }

  const bool reachedEnd = currentTime.load() >= duration();
  abort_.store(1);
  // Only an export told as finished needs its files: a cancelled or failed
  // one removes them.
  if (EndPart(reachedEnd) && reachedEnd) CheckAllParts();
  const int argument = outcome_.Argument(reachedEnd);
  WriteLog1(1, "Export ended (%d) at %lld us of %lld\n", argument, static_cast<long long>(currentTime.load()),
            static_cast<long long>(duration()));
  const bool failed = (argument & CUTENGINE_CONVERT_FAILED) != 0;
  if (argument == CUTENGINE_CONVERT_CANCELLED || failed) RemoveOutputs(failed && splitLength_ != 0);
  messages_.Send(CUTENGINE_MSG_CONVERT_END, argument);
  threadDone_.store(true);
}

void CTimeLineConverter::abort() {
  abort_.store(1);
  // From the export thread itself (a callback that aborts): the thread is
  // ending anyway, and the main thread releases it later.
  if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) return;
  if (thread_.joinable()) {
    const auto deadline = Clock::now() + kJoinGrace;
    while (!threadDone_.load() && Clock::now() < deadline) SleepMillis(1);
    if (!threadDone_.load()) {
      WriteLog1(3, "The export does not stop; its encoder is killed\n");
      hurry_.store(1);
    }
    thread_.join();
  }
  converter_UnInit(true);
}
