#include "EncodeLoop.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "PictureQueue.h"
#include "XDebug.h"

namespace {

constexpr int kFramesPerTurn = 4;        // frames converted before looking at the workers again
constexpr int kPictures = 3;             // converted pictures in flight to the encoder
// Pictures encoded in place hold their slots until the encoder lets go: fewer
// than the engine ever cycles through, so it always has one to fill.
static_assert(kPictures < share::kMinSlotsInUse);
constexpr int kFreePictureWaitMs = 20;   // at most, for the encoder to give a picture back (it wakes us)
constexpr int kSoundBytesPerTurn = 65536;
constexpr useconds_t kIdleSleep = 1000;  // µs, waiting for the sound thread at the end
// An empty ring is waited on until the engine fills it (it wakes us), but no
// longer than this, so the stop and parent checks keep running.
constexpr std::chrono::microseconds kRingWaitLimit{5000};
// How often the output file is looked for at its path while it is written:
// a folder removed during a long export ends it then, not at its end.
constexpr auto kOutputCheckEvery = std::chrono::seconds(1);

// What the threads of one run share: the stop request, the first failure and
// the sound thread's end.
class RunState {
 public:
  void Fail(const std::string& error) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!failed_.load()) error_ = error;
    failed_.store(true);
  }
  bool failed() const { return failed_.load(); }
  std::string error() {
    std::lock_guard<std::mutex> hold(lock_);
    return error_;
  }

  std::atomic<bool> stop{false};
  std::atomic<bool> soundDone{false};
  std::atomic<int64_t> soundBytes{0};

 private:
  std::mutex lock_;
  std::atomic<bool> failed_{false};
  std::string error_;
};

// The sound thread: drains the PCM ring into the sound encoder until the
// engine's end flag (or a stop).
void RunSound(PcmRingReader* sound, int channels, AudioEncoder* audio, RunState* state) {
  std::vector<uint8_t> pcm(kSoundBytesPerTurn);
  const int sampleBytes = channels * 2;
  std::string error;
  while (!state->stop.load()) {
    const int n = sound->Take(pcm.data(), kSoundBytesPerTurn, sampleBytes);
    if (n > 0) {
      if (!audio->Write(pcm.data(), n, error)) {
        state->Fail(error);
        return;
      }
      state->soundBytes += n;
      continue;
    }
    if (sound->Ended(sampleBytes)) {
      state->soundDone.store(true);
      return;
    }
    sound->WaitForSound(kRingWaitLimit);
  }
}

// Counts the pictures encoded in place that the encoder has let go of, in
// the order they were handed over (an encoder that copies each picture on
// the way in lets go of them in order); the main thread gives their slots
// back to the engine.
class InPlaceReleases {
 public:
  static void Released(void* self, uint8_t*) { static_cast<InPlaceReleases*>(self)->released_.fetch_add(1); }
  // Consumes the ring entries of the pictures let go of since the last call.
  void GiveBack(FrameRingReader* frames) {
    for (const int64_t released = released_.load(); givenBack_ < released; ++givenBack_) frames->Consume();
  }

 private:
  std::atomic<int64_t> released_{0};
  int64_t givenBack_ = 0;  // main thread only
};

// The picture-encoding thread: encodes the converted pictures in order until
// the queue is closed and empty (or stopped). A picture encoded in place is
// emptied before it goes back, which lets go of its slot.
void RunPictures(PictureQueue* pictures, VideoEncoder* video, RunState* state) {
  std::string error;
  const bool inPlace = video->TakesFramesInPlace();
  while (AVFrame* picture = pictures->TakeNext()) {
    const bool encoded = video->EncodePicture(picture, error);
    if (inPlace) av_frame_unref(picture);
    if (!encoded) {
      state->Fail(error);
      pictures->Stop();
      return;
    }
    pictures->Return(picture);
  }
}

// The worker threads of one run; joined however the run ends.
class Workers {
 public:
  Workers(RunState& state, PictureQueue& pictures) : state_(state), pictures_(pictures) {}
  ~Workers() { Stop(); }

  // False with a message when a thread cannot be started.
  bool Start(FrameRingReader* frames, PcmRingReader* sound, int channels, OutputFile& output, std::string& error) {
    try {
      if (frames != nullptr) pictureThread_ = std::thread(RunPictures, &pictures_, output.video(), &state_);
      if (sound != nullptr) soundThread_ = std::thread(RunSound, sound, channels, output.audio(), &state_);
    } catch (const std::system_error& e) {
      error = std::string("cannot start a thread: ") + e.what();
      return false;
    }
    return true;
  }
  // Waits for both threads to finish their work (the picture queue closed,
  // the sound at its end).
  void Join() {
    if (pictureThread_.joinable()) pictureThread_.join();
    if (soundThread_.joinable()) soundThread_.join();
  }
  // Ends both threads as soon as they can.
  void Stop() {
    state_.stop.store(true);
    pictures_.Stop();
    Join();
  }

 private:
  RunState& state_;
  PictureQueue& pictures_;
  std::thread pictureThread_;
  std::thread soundThread_;
};

// A failure to write the file says so in the exit status, whatever noticed
// it first, so the engine can name the cause. The unfinished file goes (if
// it is still the one created).
EncoderExit Fail(OutputFile& output, UnfinishedOutput& unfinished, const std::string& error, EncoderExit status) {
  WriteLog1(3, "ffenc: %s\n", error.c_str());
  if (unfinished.Remove()) WriteLog1(2, "ffenc: removed the unfinished output %s\n", unfinished.path().c_str());
  if (output.lost()) return kExitOutputLost;
  const int written = output.writeError();
  if (written == AVERROR(ENOSPC) || written == AVERROR(EFBIG) || written == AVERROR(EDQUOT)) return kExitDiskFull;
  if (written != 0) return kExitWriteFailed;
  return status;
}

}  // namespace

EncoderExit RunEncodeLoop(FrameRingReader* frames, PcmRingReader* sound, int channels, OutputFile& output,
                          UnfinishedOutput& unfinished, pid_t parent) {
  RunState state;
  // Declared before the queue, whose frames may still hold slots when it goes.
  InPlaceReleases releases;
  PictureQueue pictures;
  std::string error;
  const bool inPlace = frames != nullptr && output.video()->TakesFramesInPlace();
  if (frames != nullptr && !(inPlace ? pictures.AllocateEmpty(kPictures, error)
                                     : pictures.Allocate(kPictures, output.video()->ctx(), error))) {
    return Fail(output, unfinished, error, kExitEncodeFailed);
  }
  Workers workers(state, pictures);
  // The engine's stop: nothing more is encoded, and the file goes.
  auto stopped = [&] { return (frames != nullptr && frames->Stopped()) || (sound != nullptr && sound->Stopped()); };
  auto stop = [&] {
    workers.Stop();
    if (unfinished.Remove())
      WriteLog1(1, "ffenc: stopped by the engine; removed the unfinished output %s\n", unfinished.path().c_str());
    else
      WriteLog1(1, "ffenc: stopped by the engine\n");
    return kExitDone;
  };
  if (!workers.Start(frames, sound, channels, output, error)) {
    workers.Stop();
    return Fail(output, unfinished, error, kExitEncodeFailed);
  }

  int64_t frameCount = 0;
  std::chrono::steady_clock::duration converting{};
  bool framesClosed = frames == nullptr;
  auto nextOutputCheck = std::chrono::steady_clock::now() + kOutputCheckEvery;
  for (;;) {
    if (stopped()) return stop();
    if (state.failed()) {
      workers.Stop();
      return Fail(output, unfinished, state.error(), kExitEncodeFailed);
    }
    if (std::chrono::steady_clock::now() >= nextOutputCheck) {
      nextOutputCheck = std::chrono::steady_clock::now() + kOutputCheckEvery;
      if (!output.CheckInPlace(error)) {
        workers.Stop();
        return Fail(output, unfinished, error, kExitOutputLost);
      }
    }
    bool busy = false;
    bool waited = false;
    if (!framesClosed) {
      for (int i = 0; i < kFramesPerTurn; ++i) {
        if (inPlace) releases.GiveBack(frames);
        bool bad = false;
        const uint8_t* frame = frames->Peek(bad);
        if (bad) {
          workers.Stop();
          return Fail(output, unfinished, "frame ring entry names no slot", kExitEncodeFailed);
        }
        if (frame == nullptr) break;
        AVFrame* picture = pictures.TakeFree(kFreePictureWaitMs);
        if (picture == nullptr) {  // the encoder is behind: look again
          waited = true;
          break;
        }
        if (inPlace) {
          if (!output.video()->Wrap(frame, picture, InPlaceReleases::Released, &releases)) {
            pictures.Return(picture);
            workers.Stop();
            return Fail(output, unfinished, "out of memory", kExitEncodeFailed);
          }
          frames->Take();  // the slot is the engine's again once the encoder lets go
        } else {
          const auto start = std::chrono::steady_clock::now();
          output.video()->Convert(frame, picture);
          converting += std::chrono::steady_clock::now() - start;
          frames->Consume();  // the slot is the engine's again
        }
        pictures.Submit(picture);
        ++frameCount;
        busy = true;
      }
      if (inPlace) releases.GiveBack(frames);
      if (!busy && !waited && frames->Ended()) {
        pictures.Close();
        framesClosed = true;
      }
    }
    if (busy || waited) continue;

    const bool soundDone = sound == nullptr || state.soundDone.load();
    if (framesClosed && soundDone) break;
    if (::getppid() != parent) {
      workers.Stop();
      return Fail(output, unfinished, "the engine is gone; stopping", kExitParentGone);
    }
    if (framesClosed)
      ::usleep(kIdleSleep);
    else
      frames->WaitForFrames(kRingWaitLimit);
  }

  workers.Join();
  if (stopped()) return stop();
  if (state.failed()) return Fail(output, unfinished, state.error(), kExitEncodeFailed);
  if (!output.Finish(error)) return Fail(output, unfinished, error, kExitEncodeFailed);
  unfinished.Keep();
  const double msPerFrame =
      frameCount > 0 ? std::chrono::duration<double, std::milli>(converting).count() / static_cast<double>(frameCount)
                     : 0.0;
  if (inPlace)
    WriteLog1(1, "ffenc: done, %lld frames (encoded where they lay), %lld bytes of sound, %lld writes\n",
              static_cast<long long>(frameCount), static_cast<long long>(state.soundBytes.load()),
              static_cast<long long>(output.writes()));
  else
    WriteLog1(1, "ffenc: done, %lld frames (%.2f ms a frame converting), %lld bytes of sound, %lld writes\n",
              static_cast<long long>(frameCount), msPerFrame, static_cast<long long>(state.soundBytes.load()),
              static_cast<long long>(output.writes()));
  return kExitDone;
}
