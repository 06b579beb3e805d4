/*
 * Composes one picture and one chunk of sound per tick from the project's three tracks,
 * transitions and captions. SetProject attaches the lists, Init sizes the buffers, and UnInit
 * frees them and lets the lists go, so another run starts with SetProject again. Pictures pass
 * through f0 and f1 and sound through three chunk buffers, each reused within a tick, so the order
 * of the reads matters. The current time is read once at the start of a pass, which keeps the
 * tracks at the same moment.
 */
#include "TimeLineBase.h"

#include <algorithm>
#include <cstring>

#include "ShareLayout.h"
#include "Utils.h"
#include "VideoManager.h"
#include "XDebug.h"

CTimeLineBase::~CTimeLineBase() { UnInit(); }

void CTimeLineBase::SetProject(const CVideoManager& project) {
  mainTrack = project.mainTrack;
  overlayTrack = project.overlayTrack;
  audioTrack = project.audioTrack;
  transitions = project.transitions;
  captions = project.captions;
}

bool CTimeLineBase::Init(int num, int den, int sampleRate, int channels, int bits, int width, int height,
                         int pictureFrames) {
  // Lowered first and raised last, so a tick method called in between returns at once instead of
  // using half-made buffers.
  initialised_.store(0);
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
    if (track) track->Init(num, den, sampleRate, channels, bits, width, height);
  if (transitions) transitions->Init(width, height);
  if (captions) captions->Init(width, height);

  frameBytes_ = width * height * 4;
  width_ = width;
  height_ = height;
  byteRate_ = static_cast<int64_t>(sampleRate) * channels * bits / 8;
  const int64_t sampleFrame = static_cast<int64_t>(channels) * bits / 8;
  int64_t chunk = den > 0 ? byteRate_ * num * 2 / den : 0;
  // The chunk holds 2 * num / den seconds of sound. With 44100 Hz, 2 channels, 16 bits and
  // 1001/30000, 176400 * 1001 * 2 / 30000 gives 11771 bytes; a sample frame is 4 bytes, so 3 are
  // dropped, leaving 11768.
  if (sampleFrame > 0) chunk -= chunk % sampleFrame;  // whole sample frames
  chunkBytes_ = static_cast<int>(chunk);

  // Comes after the lists' own Init, since the captions work out their duration there.
  duration_ = 0;
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
    if (track) duration_ = std::max(duration_, track->duration());
  if (captions) duration_ = std::max(duration_, captions->duration());

  // Fresh pages, black until drawn on: an export composes into the encoder's
  // ring and touches the second frame only for a transition, so writing
  // zeros to all three first only delayed its start.
  for (int i = 0; i < 3; ++i) {
    frames_[i] = i < pictureFrames ? share::PageBuffer(static_cast<size_t>(frameBytes_)) : share::PageBuffer();
    if (i < pictureFrames && frames_[i].empty()) {
      WriteLog1(3, "No memory for %d frames of %dx%d\n", pictureFrames, width, height);
      // This also releases the lists, so SetProject is needed before Init is tried again.
      UnInit();
      return false;
    }
  }
  for (auto& chunkBuffer : audio_) chunkBuffer.assign(static_cast<size_t>(std::max(chunkBytes_, 0)), 0);
  outputFrame_ = frames_[0].empty() ? nullptr : frames_[0].data();
  secondFrame_ = frames_[1].empty() ? nullptr : frames_[1].data();
  outputAudio_ = audio_[0].data();
  channels_ = channels;
  bits_ = bits;
  initialised_.store(1);
  return true;
}

void CTimeLineBase::NextTime() {
  if (!initialised()) return;
  const int64_t t = currentTime.load();
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
    if (track) track->NextTime(t);
  SayItemsLeftOut(t);
}

void CTimeLineBase::SayItemsLeftOut(int64_t t) {
  int leftOut[3] = {}, total = 0, index = 0;
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()}) {
    // A missing track still takes its place in the array, so the counts stay matched to the track
    // names in the message.
    leftOut[index] = track ? track->LeftOut() : 0;
    total += leftOut[index++];
  }
  if (total == 0) {
    leftOutSaid_.store(false);
    return;
  }
  // The exchange lets one line through until a pass with nothing left out clears the flag: totals
  // of 2, 3, 0 and 1 log at the 2 and at the 1.
  if (leftOutSaid_.exchange(true)) return;
  WriteLog1(2,
            "At %.3f s more items are on at once than a track composes (%d): %d of the main track, %d of the overlay "
            "track and %d of the sound track are left out of the pictures and the sound while so many are on\n",
            static_cast<double>(t) / 1e6, CVideolist::kComposedItems, leftOut[0], leftOut[1], leftOut[2]);
}

void CTimeLineBase::SetStartAhead(int64_t micros) {
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
    if (track) track->SetStartAhead(micros);
}

void CTimeLineBase::StartDecodersAhead(int waitMode) {
  if (!initialised()) return;
  const int64_t t = currentTime.load();
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()}) {
    if (track == nullptr) continue;
    track->SetWaitMode(waitMode);
    track->StartAheadFrom(t);
  }
}

void CTimeLineBase::ProcessFrame(int waitMode, unsigned char* target, bool secondPicture) {
  // Initialised without the frames to compose in (an export that passes its
  // decoders' pictures on): nothing is composed.
  if (!initialised() || frames_[2].empty()) return;
  const int64_t t = currentTime.load();
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
    if (track) track->SetWaitMode(waitMode);
  unsigned char* f0 = frames_[0].data();
  unsigned char* f1 = frames_[1].data();
  unsigned char* f2 = frames_[2].data();
  // The frame that becomes the output below is the target.
  if (target != nullptr) (mainTrack || !overlayTrack ? f0 : f1) = target;
  outputFrame_ = f0;
  if (mainTrack) {
    // The main track draws its second picture into f1 only for a transition
    // or for a caller that shows it; without f1 its clips are still read.
    const bool drawSecond = secondPicture || (transitions && transitions->ActiveAt(t));
    mainTrack->GetVideoBuffer(f0, drawSecond ? f1 : nullptr, transitions ? 1 : 0);
  } else if (!overlayTrack)
    std::memset(f0, 0, static_cast<size_t>(frameBytes_));
  // Must run before the overlay is read: f1 holds the main track's second picture until then, and
  // the overlay's picture overwrites it.
  if (transitions && mainTrack) transitions->TranProcess(f0, f1, t);
  // The overlay's whole-frame second picture is only ever shown without a
  // main track; with one it would be resized for nothing.
  if (overlayTrack) overlayTrack->GetVideoBuffer(f1, mainTrack ? nullptr : f2, 0);

  if (mainTrack && overlayTrack) {
    bend_32bpp_full(f0, f1, frameBytes_);
    outputFrame_ = f0;
  } else if (overlayTrack) {
    outputFrame_ = f1;
    secondFrame_ = f2;
  } else {
    outputFrame_ = f0;
    secondFrame_ = f1;
  }
  // Drawn last, so captions lie over the blended tracks; the second frame gets none.
  if (captions) captions->SubtitleProc(outputFrame_, t);
}

void CTimeLineBase::ProcessPlainFrame(unsigned char* target, int32_t format) {
  if (!initialised() || target == nullptr) return;
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
    if (track) track->SetWaitMode(0);
  if (mainTrack)
    mainTrack->GetPlainPicture(target);
  else
    share::FillBlack(format, target, width_, height_);
}

void CTimeLineBase::ProcessAudio(int bytes) {
  if (!initialised()) return;
  // The chunk buffers hold chunkBytes_ each, so a larger request is cut down and a negative one
  // becomes 0.
  bytes = std::clamp(bytes, 0, chunkBytes_);
  unsigned char* a0 = audio_[0].data();
  unsigned char* a1 = audio_[1].data();
  unsigned char* a2 = audio_[2].data();
  outputAudio_ = a0;
  std::memset(a0, 0, static_cast<size_t>(bytes));
  const bool mainPlays = mainTrack && mainTrack->mute.load() == 0;
  const bool overlayPlays = overlayTrack && overlayTrack->mute.load() == 0;
  const bool audioPlays = audioTrack && audioTrack->mute.load() == 0;
  // Muted tracks are read as well; muting only decides below what reaches the output. The second
  // buffer passed here is overwritten by the next read.
  if (mainTrack) mainTrack->GetAudioBuffer(a0, a1, bytes);
  if (overlayTrack) overlayTrack->GetAudioBuffer(a1, a2, bytes);
  // With both playing they are mixed into a0, and with the overlay alone its sound is copied
  // there. The main track alone already lies in a0. With neither, a0 is cleared of what a muted
  // main track left.
  if (mainPlays && overlayPlays)
    AudioConbine(a0, a1, bytes, channels_, bits_);
  else if (overlayPlays)
    std::memcpy(a0, a1, static_cast<size_t>(bytes));
  else if (!mainPlays)
    std::memset(a0, 0, static_cast<size_t>(bytes));
  if (audioTrack) {
    audioTrack->GetAudioBuffer(a1, a2, bytes);
    if (audioPlays) {
      if (mainPlays || overlayPlays)
        AudioConbine(a0, a1, bytes, channels_, bits_);
      else
        outputAudio_ = a1;
    }
  }
}

// May run twice, as when Init fails and the destructor follows: lists already released are
// skipped. The tracks' settings have to be put back before the pointers are reset.
void CTimeLineBase::UnInit() {
  initialised_.store(0);
  // The tracks are the project's: the next user finds the player's look-ahead,
  // pictures and wait mode, so that a preview after an export (however it
  // ended) sets its items up as a preview, not at an export's sizes.
  SetStartAhead(CVideolist::kDefaultStartAhead);
  if (mainTrack) mainTrack->SetPictureFormat(kPictureBgra);
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()}) {
    if (track == nullptr) continue;
    track->SetWaitMode(kPreviewWaitMode);
    track->UnInit();
  }
  for (auto& frame : frames_) frame.Reset();
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  for (auto& chunkBuffer : audio_) std::vector<unsigned char>().swap(chunkBuffer);
  outputFrame_ = secondFrame_ = outputAudio_ = nullptr;
  mainTrack.reset();
  overlayTrack.reset();
  audioTrack.reset();
  transitions.reset();
  captions.reset();
}

std::string CTimeLineBase::DecodingFailure() {
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()}) {
    if (track == nullptr) continue;
    std::string reason = track->DecodingFailure();
    if (!reason.empty()) return reason;
  }
  return {};
}

std::vector<std::string> CTimeLineBase::EndClipsWithoutMedia(int64_t t, int64_t minShortfall) {
  std::vector<std::string> notes;
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
    if (track) track->EndItemsWithoutMedia(t, minShortfall, notes);
  return notes;
}

// Skips only when some clip is past its media and nothing live is on; a plain gap returns `t`. If
// the ended clip lasts to 10000000, the next item begins at 7000000 and the next caption at
// 6000000, the answer is 6000000.
int64_t CTimeLineBase::NextTimeWithMedia(int64_t t) {
  CVideolist::Coverage coverage;
  for (CVideolist* track : {mainTrack.get(), overlayTrack.get(), audioTrack.get()})
    if (track) track->Cover(t, coverage);
  if (coverage.live || !coverage.ended) return t;
  int64_t next = std::min(coverage.endedUntil, coverage.nextStart);
  if (captions) {
    if (captions->Covers(t)) return t;
    next = std::min(next, captions->NextStartAfter(t));
  }
  // The cap also covers a next start of INT64_MAX, which the captions give when none follows.
  return std::min(next, duration_);
}
