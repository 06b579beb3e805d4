#include "DecodeSession.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <unistd.h>

extern "C" {
#include <libavutil/cpu.h>
}

#include "DecoderThreads.h"
#include "RingWait.h"
#include "SoundConverter.h"
#include "XDebug.h"

namespace ffdec {
namespace {

using share::Atomic;

constexpr int kPicturesLow = 2;    // decode more when fewer new pictures wait
constexpr int kPicturesHigh = 24;  // never hold more decoded pictures than this
// ... nor more than about this many bytes of them (large sources hold fewer:
// eleven 1280x720 pictures; the packets behind them wait undecoded).
constexpr int64_t kMaxPendingPictureBytes = 16LL * 1024 * 1024;
// Picture packets read on for the sound while kPicturesHigh pictures wait are
// kept undecoded up to this many bytes (each counted with kPacketCostBytes
// more for its bookkeeping).
constexpr int64_t kMaxQueuedPictureBytes = 32LL * 1024 * 1024;
constexpr int64_t kPacketCostBytes = 256;
constexpr int64_t kMaxSilenceMicros = 60 * 1000000LL;
// Sound whose timestamps leave a gap (or step back) by more than this is put
// back on the source's clock; less is taken as the container's rounding.
constexpr int64_t kSoundClockTolerance = 20000;
constexpr int64_t kMicrosPerSecond = 1000000;
// A picture's timestamp may lie this fraction of a frame late (see OnPicture).
constexpr int64_t kTimestampSlack = 4;
// The reader this many ring entries (of preview ticks) ahead of the pictures
// put makes the decoder leave out the pictures no other depends on.
constexpr int64_t kLateEntries = 3;
// A key picture's time in the file's index and in its packet may differ by
// this many frames (decode against presentation time; see PassOver).
constexpr int64_t kKeySlackFrames = 5;
// The tests' pace waits on the engine this long at a time.
constexpr std::chrono::microseconds kPaceWait{1000};
// Packets read at most for the sound before the next picture is decoded.
constexpr int kSoundFirstReads = 64;

// Timestamps come from the file and may be anything: sums saturate.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}

std::string BoundedText(const char* text, size_t size) { return std::string(text, ::strnlen(text, size)); }

}  // namespace

DecodeSession::DecodeSession(share::ShareOpt* options, const char* optionsName)
    : options_(options), optionsName_(optionsName), parent_(::getppid()) {}

DecodeSession::~DecodeSession() {
  av_channel_layout_uninit(&resamplerLayout_);
  share::UnmapBlock(frameBlock_);
  share::UnmapBlock(pcmBlock_);
}

bool DecodeSession::Setup() {
  path_ = BoundedText(options_->path, sizeof options_->path);
  const int64_t start = options_->start;  // a packed field: copy before use
  start_ = std::max<int64_t>(start, 0);
  wantPictures_ = options_->videoOff != 1;
  wantSound_ = options_->audioOff != 1;
  if (!wantPictures_ && !wantSound_) {
    WriteLog1(3, "ffdec: neither pictures nor sound requested\n");
    return false;
  }
  frameNum_ = options_->frameTimeNum;
  frameDen_ = options_->frameTimeDen;
  if (frameNum_ <= 0 || frameDen_ <= 0) {
    frameNum_ = 1;
    frameDen_ = 10;
  }
  sampleRate_ = options_->sampleRate;
  if (sampleRate_ < 1000 || sampleRate_ > 384000) sampleRate_ = 22050;
  channels_ = options_->channels;
  if (channels_ < 1 || channels_ > 8) channels_ = 2;
  if (options_->bitsPerSample != 16 && options_->bitsPerSample != 0)
    WriteLog1(2, "ffdec: %d bits per sample requested, delivering 16\n", options_->bitsPerSample);
  bytesPerSampleFrame_ = channels_ * 2;

  if (wantPictures_) {
    width_ = options_->frameWidth;
    height_ = options_->frameHeight;
    pictureFormat_ = options_->pictureFormat;
    frameBytes_ = share::PictureBytes(pictureFormat_, width_, height_);
    int64_t blockSize = frameBytes_ > 0 ? share::FrameBlockSize(frameBytes_ + share::kDecoderSlotExtra) : -1;
    if (blockSize <= 0 || blockSize != options_->frameBlockSize) {
      WriteLog1(3, "ffdec: bad frame size %dx%d (picture format %d)\n", width_, height_, pictureFormat_);
      return false;
    }
    std::string name = BoundedText(options_->frameBlockName, sizeof options_->frameBlockName);
    const int64_t slotSize = frameBytes_ + share::kDecoderSlotExtra;
    frameBlock_ = share::OpenBlock(name.c_str(), static_cast<size_t>(blockSize),
                                   static_cast<size_t>(share::FrameBlockUsedBytes(slotSize)));
    if (!frameBlock_) {
      WriteLog1(3, "ffdec: cannot open frame block %s\n", name.c_str());
      return false;
    }
    frames_ = std::make_unique<FrameRingWriter>(static_cast<share::VideoShare*>(frameBlock_.data), slotSize);
  }
  if (wantSound_) {
    std::string name = BoundedText(options_->pcmBlockName, sizeof options_->pcmBlockName);
    pcmBlock_ = share::OpenBlock(name.c_str(), sizeof(share::AudioShare));
    if (!pcmBlock_) {
      WriteLog1(3, "ffdec: cannot open PCM block %s\n", name.c_str());
      return false;
    }
    pcm_ = std::make_unique<PcmRingWriter>(static_cast<share::AudioShare*>(pcmBlock_.data));
  }

  if (!input_.Open(path_.c_str())) return false;
  if (wantPictures_) {
    videoIndex_ = input_.videoStream();
    // Pictures are delivered as shown: the decoder fills the upright picture,
    // which is then turned into the slot.
    shown_.Setup(input_.geometry().orientation, width_, height_, pictureFormat_, input_.streamColour());
    shownWidth_ = width_;
    shownHeight_ = height_;
    if (videoIndex_ >= 0) {
      const AVCodecParameters* par = input_.format()->streams[videoIndex_]->codecpar;
      videoDecoder_ = input_.OpenDecoder(videoIndex_, VideoDecoderThreads(par->width, par->height, av_cpu_count()),
                                         shown_.uprightWidth(), shown_.uprightHeight());
    }
    if (!videoDecoder_) videoIndex_ = -1;
  }
  if (wantSound_) {
    audioIndex_ = input_.IsAudioStream(options_->audioStream) ? options_->audioStream : input_.bestAudioStream();
    if (audioIndex_ >= 0) audioDecoder_ = input_.OpenDecoder(audioIndex_);
    if (!audioDecoder_) audioIndex_ = -1;
  }
  packet_ = NewPacket();
  frame_ = NewFrame();
  return true;
}

int DecodeSession::Run() {
  // A decoder that cannot start ends without marking its rings ended: the
  // engine tells a failure from the end of a file by the child's end (at the
  // end of a file a decoder stays for seeks).
  if (!Setup()) return 1;
  Restart(start_);
  for (;;) {
    // Read before anything is looked at: an action of the engine after this
    // point makes the wait below return at once.
    const int32_t actions = Atomic(options_->engineActions).load();
    if (StopRequested()) return 0;
    if (soundUnusable_) return 1;
    if (Atomic(options_->seekRequest).load() != 0) {
      FinishSeek();
      continue;
    }
    DeliverLateCurrent();
    bool progressed = FlushPictures();
    progressed = FlushSound() || progressed;
    // While little sound waits, the file is read on for it before another
    // picture is decoded: a large picture can take the decoder longer than
    // the sound packets read beside it last, and the sound would run dry.
    for (int reads = 0; reads < kSoundFirstReads && SoundShort() && NeedMoreInput(); ++reads) {
      ReadInput(true);
      FlushSound();
      progressed = true;
    }
    progressed = DecodeQueuedPicture() || progressed;
    if (NeedMoreInput()) {
      ReadInput(false);
      progressed = true;
    }
    if (!progressed) WaitForTheEngine(actions);
  }
}

// Nothing to do until the engine takes from a ring, seeks or stops: each of
// those raises its action counter and wakes us, so an idle decoder (its rings
// full, the preview paused) sleeps. The limit only bounds how late a gone
// engine is noticed, which the kernel's death signal normally covers.
void DecodeSession::WaitForTheEngine(int32_t seenActions) {
  constexpr std::chrono::microseconds kLimit = std::chrono::seconds(1);
  share::WaitWhileEqual(options_->engineActions, seenActions, kLimit);
  lookForBlock_ = true;
}

bool DecodeSession::StopRequested() {
  if (::getppid() != parent_) return true;  // the engine is gone
  // The engine stops a decoder by setting the end flags; ours are told apart
  // by what we set ourselves.
  if (frames_ && !picturesEnded_ && Atomic(static_cast<share::VideoShare*>(frameBlock_.data)->end).load() != 0)
    return true;
  if (pcm_ && !soundEnded_ && Atomic(static_cast<share::AudioShare*>(pcmBlock_.data)->end).load() != 0) return true;
  // Once everything is delivered the flags say nothing more: the engine
  // removing the options block is the stop then. Such a decoder has nothing to
  // do, so it waits; the engine wakes it as it goes.
  if (lookForBlock_ || ++stopCheckCounter_ % 16 == 0) {
    lookForBlock_ = false;
    if (!share::BlockNameExists(optionsName_.c_str())) return true;
  }
  return false;
}

void DecodeSession::Restart(int64_t position) {
  AVFormatContext* format = input_.format();
  int64_t target = position + input_.startMicros();
  if (position > 0 || hasRead_) {
    if (avformat_seek_file(format, -1, INT64_MIN, target, target, 0) < 0)
      avformat_seek_file(format, -1, INT64_MIN, input_.startMicros(), input_.startMicros(), 0);
  }
  if (videoDecoder_) avcodec_flush_buffers(videoDecoder_.get());
  if (audioDecoder_) avcodec_flush_buffers(audioDecoder_.get());
  resampler_.reset();
  base_ = position;
  outputIndex_ = 0;
  current_.reset();
  currentPicture_.reset();
  currentIsNew_ = false;
  pendingPictures_.clear();
  pendingNewPictures_ = 0;
  skipToKey_ = AV_NOPTS_VALUE;
  picturePackets_ = 0;
  queuedPictures_.clear();
  queuedPictureBytes_ = 0;
  picturesDecoded_ = videoIndex_ < 0;
  silencePendingBytes_ = 0;
  soundPending_.clear();
  soundHead_ = 0;
  soundGaps_.clear();
  soundGapBytes_ = 0;
  soundStarted_ = false;
  soundNextAt_ = 0;
  soundDropBytes_ = 0;
  soundDecoded_ = audioIndex_ < 0;
  inputExhausted_ = false;
}

void DecodeSession::FinishSeek() {
  const int64_t requested = options_->seekTime;
  int64_t position = std::max<int64_t>(requested, 0);
  Restart(position);
  if (frames_) {
    frames_->Reset();
    Atomic(static_cast<share::VideoShare*>(frameBlock_.data)->end).store(0);
    picturesEnded_ = false;
  }
  if (pcm_) {
    pcm_->Reset();
    Atomic(static_cast<share::AudioShare*>(pcmBlock_.data)->end).store(0);
    soundEnded_ = false;
  }
  // Counters match what is written from now on; only then is the request done.
  Atomic(options_->seekRequest).store(0);
}

int64_t DecodeSession::SoundAhead() const {
  return pcm_ ? SaturatingAdd(share::kPcmRingBytes - pcm_->FreeBytes() + PendingSoundBytes(),
                              SaturatingAdd(silencePendingBytes_, soundGapBytes_))
              : 0;
}

bool DecodeSession::SoundShort() const {
  return pcm_ && !soundDecoded_ && !inputExhausted_ && SoundAhead() < sampleRate_ * bytesPerSampleFrame_ / 2;
}

bool DecodeSession::NeedMoreInput() const {
  if (inputExhausted_) return false;
  bool wantPictures = frames_ && !picturesDecoded_ && queuedPictures_.empty() && pendingNewPictures_ < kPicturesLow;
  // Sound is read ahead about two seconds (in the ring and waiting), so that
  // pictures decoded alongside it do not pile up.
  bool wantSound = pcm_ && !soundDecoded_ && SoundAhead() < 2LL * sampleRate_ * bytesPerSampleFrame_;
  // The other stream may lie further on in the file (or far later in time,
  // after a gap in the pictures): keep reading while what waits stays within
  // bounds, so neither ring starves the other. Pending silence holds no memory
  // and bounds nothing.
  bool full = queuedPictureBytes_ >= kMaxQueuedPictureBytes || PendingSoundBytes() >= 8 * share::kPcmRingBytes;
  if (!frames_ || picturesDecoded_) wantPictures = false;
  return (wantPictures || wantSound) && !full;
}

void DecodeSession::ReadInput(bool queuePictures) {
  hasRead_ = true;
  int err = av_read_frame(input_.format(), packet_.get());
  if (err < 0) {
    inputExhausted_ = true;
    if (queuedPictures_.empty()) EndOfPictureInput();
    if (audioDecoder_ && !soundDecoded_) Decode(audioDecoder_.get(), nullptr, false);
    if (!soundDecoded_) EndOfSound();
    return;
  }
  if (packet_->stream_index == videoIndex_ && !picturesDecoded_) {
    // Packets keep their order: once one waits, the next waits behind it.
    if (!queuePictures && queuedPictures_.empty() && pendingNewPictures_ < picturesHigh_) {
      DecodePicturePacket(packet_.get());
    } else {
      queuedPictureBytes_ += packet_->size + kPacketCostBytes;
      queuedPictures_.push_back(NewPacket());
      av_packet_move_ref(queuedPictures_.back().get(), packet_.get());
    }
  } else if (packet_->stream_index == audioIndex_ && !soundDecoded_)
    Decode(audioDecoder_.get(), packet_.get(), false);
  av_packet_unref(packet_.get());
}

// Decodes the oldest picture packet that waits, once few pictures do.
bool DecodeSession::DecodeQueuedPicture() {
  if (queuedPictures_.empty() || pendingNewPictures_ >= kPicturesLow) return false;
  PacketPtr packet = std::move(queuedPictures_.front());
  queuedPictures_.pop_front();
  queuedPictureBytes_ -= packet->size + kPacketCostBytes;
  if (!picturesDecoded_) DecodePicturePacket(packet.get());
  if (queuedPictures_.empty() && inputExhausted_) EndOfPictureInput();
  return true;
}

void DecodeSession::DecodePicturePacket(const AVPacket* packet) {
  if (PassOver(*packet)) return;
  FollowReader(*packet);
  KeepPace();
  ++picturePackets_;
  Decode(videoDecoder_.get(), packet, true);
}

bool DecodeSession::PassOver(const AVPacket& packet) {
  if (!frames_ || !frames_->ReaderKeepsTime()) {
    skipToKey_ = AV_NOPTS_VALUE;
    return false;
  }
  const AVStream* stream = input_.format()->streams[videoIndex_];
  const int64_t ts = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
  const bool key = (packet.flags & AV_PKT_FLAG_KEY) != 0;
  if (skipToKey_ != AV_NOPTS_VALUE) {
    // The index may give the key picture's time a little differently from its
    // packet (decode against presentation time): a few frames early is it.
    const int64_t slack = av_rescale_q(kKeySlackFrames * FrameTimeMicros(), AVRational{1, 1000000}, stream->time_base);
    if (!key || (ts != AV_NOPTS_VALUE && ts < SaturatingAdd(skipToKey_, -slack))) return true;
    skipToKey_ = AV_NOPTS_VALUE;
    // The key picture starts the decoder afresh (the pictures of an open
    // group that lean on those passed over are left out).
    avcodec_flush_buffers(videoDecoder_.get());
    return false;
  }
  if (ts == AV_NOPTS_VALUE) return false;
  const int64_t at = input_.ToMicros(videoIndex_, ts);
  const int64_t readerAt = ReaderTime();
  if (at == AV_NOPTS_VALUE || SaturatingAdd(readerAt, -at) <= kLateEntries * FrameTimeMicros()) return false;
  // The index gives a picture's decode time, which comes before its
  // presentation time by the pictures reordered around it: a key picture
  // found that many frames before the reader's time is shown at or before it.
  const int64_t wanted =
      av_rescale_q(SaturatingAdd(readerAt, input_.startMicros() - kKeySlackFrames * FrameTimeMicros()),
                   AVRational{1, 1000000}, stream->time_base);
  const int index = av_index_search_timestamp(const_cast<AVStream*>(stream), wanted, AVSEEK_FLAG_BACKWARD);
  if (index < 0) return false;
  const AVIndexEntry* entry = avformat_index_get_entry(const_cast<AVStream*>(stream), index);
  if (entry == nullptr || (entry->flags & AVINDEX_KEYFRAME) == 0 || entry->timestamp <= ts) return false;
  skipToKey_ = entry->timestamp;
  return true;
}

void DecodeSession::KeepPace() {
  if (!frames_) return;
  for (;;) {
    const int pace = frames_->PaceEntries();
    if (pace <= 0 || frames_->ReaderDue() >= pace * picturePackets_) return;
    if (StopRequested() || Atomic(options_->seekRequest).load() != 0) return;
    share::WaitWhileEqual(options_->engineActions, Atomic(options_->engineActions).load(), kPaceWait);
  }
}

// The file has no more picture packets: the decoder gives what it still holds.
void DecodeSession::EndOfPictureInput() {
  if (videoDecoder_ && !picturesDecoded_) Decode(videoDecoder_.get(), nullptr, true);
  if (!picturesDecoded_) EndOfPictures();
}

void DecodeSession::Decode(AVCodecContext* decoder, const AVPacket* packet, bool video) {
  int sent = avcodec_send_packet(decoder, packet);
  for (;;) {
    int err = avcodec_receive_frame(decoder, frame_.get());
    if (err == AVERROR(EAGAIN)) {
      if (sent == AVERROR(EAGAIN)) {  // the decoder was full: it has room now
        sent = avcodec_send_packet(decoder, packet);
        continue;
      }
      return;
    }
    if (err == AVERROR_EOF) {
      if (video)
        EndOfPictures();
      else
        EndOfSound();
      return;
    }
    if (err < 0) return;  // a broken packet: skip it
    if (video)
      OnPicture(frame_.get());
    else
      OnSound(frame_.get());
    av_frame_unref(frame_.get());
  }
}

// --- Pictures -------------------------------------------------------------

// The first output index from which the output time is `time` or later: output
// index i shows source time base_ + floor(i × frame time).
int64_t DecodeSession::FirstIndexAtOrAfter(int64_t time) const {
  if (time <= base_) return 0;
  const int64_t frameTime = int64_t{frameNum_} * kMicrosPerSecond;  // µs × frameDen_
  int64_t index = av_rescale_rnd(time - base_, frameDen_, frameTime, AV_ROUND_UP);
  return index < 0 ? INT64_MAX : index;  // beyond int64: never reached
}

int64_t DecodeSession::FrameTimeMicros() const {
  return av_rescale(frameNum_, kMicrosPerSecond, frameDen_);
}

// Every output time before `time` not yet given shows the current picture.
void DecodeSession::ShowCurrentUntil(int64_t time) {
  const int64_t until = FirstIndexAtOrAfter(time);
  if (until <= outputIndex_) return;
  EmitPictures(until - outputIndex_);
  outputIndex_ = until;
}

void DecodeSession::OnPicture(AVFrame* frame) {
  int64_t at = input_.ToMicros(videoIndex_, frame->best_effort_timestamp);
  if (at == AV_NOPTS_VALUE) at = current_ ? SaturatingAdd(currentAt_, currentDuration_) : base_;
  int64_t duration = frame->pkt_duration > 0 ? av_rescale_q(frame->pkt_duration, input_.format()->streams[videoIndex_]->time_base,
                                                         AVRational{1, 1000000})
                                          : 0;
  if (duration <= 0) {
    AVRational rate = input_.format()->streams[videoIndex_]->avg_frame_rate;
    duration = (rate.num > 0 && rate.den > 0) ? av_rescale(1000000, rate.den, rate.num) : 40000;
  }
  // Timestamps are rounded (to the stream's time base, to milliseconds in
  // some containers, to microseconds here): a picture that begins within
  // a quarter frame after an output time is the one shown at that time.
  if (current_) ShowCurrentUntil(SaturatingAdd(at, -std::min(duration, FrameTimeMicros()) / kTimestampSlack));
  const int bytes = av_image_get_buffer_size(static_cast<AVPixelFormat>(frame->format), frame->width, frame->height, 1);
  if (bytes > 0)
    picturesHigh_ = static_cast<int>(std::clamp<int64_t>(kMaxPendingPictureBytes / bytes, kPicturesLow + 1, kPicturesHigh));
  if (!current_) current_ = NewFrame();
  av_frame_unref(current_.get());
  av_frame_move_ref(current_.get(), frame);
  currentAt_ = at;
  currentDuration_ = duration;
  currentPicture_.reset();
  currentIsNew_ = true;
}

// Queues `count` ring entries of the current picture: its first showing puts
// it in a slot, the rest repeat it. Repeats join the entry before them.
void DecodeSession::EmitPictures(int64_t count) {
  if (count <= 0) return;
  if (!currentPicture_) currentPicture_ = Picture(av_frame_clone(current_.get()), [](AVFrame* f) { av_frame_free(&f); });
  if (currentIsNew_) {
    pendingPictures_.push_back({currentPicture_, true, count});
    ++pendingNewPictures_;
    currentIsNew_ = false;
  } else if (!pendingPictures_.empty() && pendingPictures_.back().picture == currentPicture_) {
    pendingPictures_.back().count = SaturatingAdd(pendingPictures_.back().count, count);
  } else {
    pendingPictures_.push_back({currentPicture_, false, count});
  }
}

void DecodeSession::EndOfPictures() {
  if (picturesDecoded_) return;
  picturesDecoded_ = true;
  if (!current_) return;
  // The last picture lasts its own duration.
  ShowCurrentUntil(SaturatingAdd(currentAt_, currentDuration_));
}

bool DecodeSession::FlushPictures() {
  if (!frames_) return false;
  bool progressed = false;
  while (!pendingPictures_.empty()) {
    PendingPicture& next = pendingPictures_.front();
    bool isNew = next.isNew || !frames_->HasPicture();
    // A picture whose every entry the reader has already moved past, with a
    // newer one waiting that the reader has reached, would be passed over
    // unread: it is not converted, its entries repeat the last picture. The
    // newest picture the reader has reached is converted however late it is.
    if (isNew && frames_->HasPicture() && Superseded()) isNew = false;
    if (isNew ? !frames_->CanPutNew() : !frames_->CanPutRepeat()) break;
    if (isNew) {
      FollowWantedSize();
      uint8_t* slot = frames_->NewSlot();
      shown_.Convert(*next.picture, slot);
      share::WriteSlotTrailer(slot, frameBytes_, shownWidth_, shownHeight_);
      frames_->PutNew();
    } else {
      frames_->PutRepeat();
    }
    if (next.isNew) {
      next.isNew = false;
      --pendingNewPictures_;
    }
    if (--next.count <= 0) pendingPictures_.pop_front();
    progressed = true;
  }
  if (pendingPictures_.empty() && picturesDecoded_ && !picturesEnded_) {
    MarkPicturesEnded();
    progressed = true;
  }
  return progressed;
}

bool DecodeSession::Superseded() const {
  const int64_t due = frames_->ReaderDue();
  int64_t entry = frames_->EntriesPut();
  bool front = true;
  for (const PendingPicture& waiting : pendingPictures_) {
    if (front) {
      if (SaturatingAdd(entry, waiting.count) > due) return false;
      front = false;
    } else if (waiting.isNew) {
      return entry <= due;
    }
    entry = SaturatingAdd(entry, waiting.count);
  }
  return false;
}

void DecodeSession::DeliverLateCurrent() {
  if (!frames_ || !current_ || !currentIsNew_ || picturesDecoded_ || !frames_->ReaderKeepsTime()) return;
  // A picture before the start position that ends there is never shown.
  if (SaturatingAdd(currentAt_, currentDuration_) <= base_) return;
  const int64_t first = std::max(
      outputIndex_, FirstIndexAtOrAfter(SaturatingAdd(currentAt_, -std::min(currentDuration_, FrameTimeMicros()) /
                                                                     kTimestampSlack)));
  // The entry the reader shows now stays open for the picture of its own
  // time, which a decoder that catches up may still give; the reader shows
  // the last entry it passed until then.
  const int64_t due = frames_->ReaderDue();
  if (first >= due) return;  // in time, or a reader that has not moved on
  EmitPictures(due - outputIndex_);
  outputIndex_ = due;
}

int64_t DecodeSession::ReaderTime() const {
  return SaturatingAdd(base_, av_rescale(frames_->ReaderDue() * frameNum_, kMicrosPerSecond, frameDen_));
}

void DecodeSession::FollowWantedSize() {
  if (pictureFormat_ != kPictureBgra) return;
  int width = 0, height = 0;
  frames_->WantedSize(&width, &height);
  if (width <= 0 || height <= 0) {
    width = width_;
    height = height_;
  }
  width = std::min(width, width_);
  height = std::min(height, height_);
  if (width == shownWidth_ && height == shownHeight_) return;
  shown_.Setup(input_.geometry().orientation, width, height, pictureFormat_, input_.streamColour());
  shownWidth_ = width;
  shownHeight_ = height;
}

void DecodeSession::FollowReader(const AVPacket& packet) {
  if (!frames_ || !videoDecoder_) return;
  // A preview's reader is measured against the newest picture decoded (its
  // entries may have been given early); an export's against the entries put.
  const bool preview = frames_->ReaderKeepsTime();
  bool late = preview ? SaturatingAdd(ReaderTime(), -std::max(current_ ? currentAt_ : base_, base_)) >
                            kLateEntries * FrameTimeMicros()
                      : frames_->ReaderDue() - frames_->EntriesPut() > kLateEntries;
  // A preview's pictures that end a frame or more before the start position
  // are never shown: after a seek between key pictures, those no other
  // depends on are left out on the way to the position's picture.
  if (preview && !late && packet.pts != AV_NOPTS_VALUE) {
    const int64_t at = input_.ToMicros(videoIndex_, packet.pts);
    const int64_t lasts =
        std::max(packet.duration > 0 ? av_rescale_q(packet.duration, input_.format()->streams[videoIndex_]->time_base,
                                                    AVRational{1, 1000000})
                                     : 0,
                 FrameTimeMicros());
    late = at != AV_NOPTS_VALUE && SaturatingAdd(SaturatingAdd(at, lasts), FrameTimeMicros()) <= base_;
  }
  const AVDiscard skip = late ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
  if (videoDecoder_->skip_frame != skip) videoDecoder_->skip_frame = skip;
}

void DecodeSession::MarkPicturesEnded() {
  if (!frameBlock_) return;
  picturesEnded_ = true;
  share::MarkEnded(*static_cast<share::VideoShare*>(frameBlock_.data));
}

// --- Sound ----------------------------------------------------------------

bool DecodeSession::EnsureResampler(const AVFrame* frame) {
  if (resampler_ && resamplerRate_ == frame->sample_rate && resamplerFormat_ == frame->format &&
      av_channel_layout_compare(&resamplerLayout_, &frame->ch_layout) == 0)
    return true;
  std::string why;
  resampler_ = MakeSoundConverter(*frame, sampleRate_, channels_, &why);
  if (!resampler_) {
    // Silence in its place would pass for the file's sound: the decoder
    // ends instead, and the engine reports the clip.
    WriteLog1(3, "ffdec: cannot convert the sound of %s (%d channels at %d Hz): %s\n", path_.c_str(),
              frame->ch_layout.nb_channels, frame->sample_rate, why.c_str());
    soundUnusable_ = true;
    return false;
  }
  resamplerRate_ = frame->sample_rate;
  resamplerFormat_ = frame->format;
  av_channel_layout_uninit(&resamplerLayout_);
  av_channel_layout_copy(&resamplerLayout_, const_cast<AVChannelLayout*>(&frame->ch_layout));
  return true;
}

void DecodeSession::OnSound(AVFrame* frame) {
  if (frame->nb_samples <= 0 || frame->sample_rate <= 0 || !EnsureResampler(frame)) return;
  const int64_t at = input_.ToMicros(audioIndex_, frame->best_effort_timestamp);
  if (!soundStarted_) {
    soundStarted_ = true;
    soundNextAt_ = at != AV_NOPTS_VALUE ? at : base_;
    if (at != AV_NOPTS_VALUE) {
      if (at > base_)  // sound starts later than the start position
        silencePendingBytes_ = SoundBytes(std::min(at - base_, kMaxSilenceMicros));
      else
        soundDropBytes_ = SoundBytes(SaturatingAdd(base_, -at));
    }
  }
  FollowSoundClock(*frame, at);
  int capacity = swr_get_out_samples(resampler_.get(), frame->nb_samples);
  if (capacity <= 0) return;
  std::vector<uint8_t> converted(static_cast<size_t>(capacity) * bytesPerSampleFrame_);
  uint8_t* out[1] = {converted.data()};
  int produced = swr_convert(resampler_.get(), out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                             frame->nb_samples);
  if (produced > 0) AppendSound(converted.data(), static_cast<int64_t>(produced) * bytesPerSampleFrame_);
}

void DecodeSession::FollowSoundClock(const AVFrame& frame, int64_t at) {
  if (at != AV_NOPTS_VALUE) {
    const int64_t gap = SaturatingAdd(at, -soundNextAt_);
    // The pictures hold their last one over a gap, however long: the sound
    // stays silent just as long, so that what follows is heard with its
    // pictures.
    if (gap > kSoundClockTolerance)
      AppendSilence(SoundBytes(gap));
    else if (gap < -kSoundClockTolerance)
      soundDropBytes_ = SaturatingAdd(soundDropBytes_, SoundBytes(-gap));
    soundNextAt_ = at;
  }
  soundNextAt_ = SaturatingAdd(soundNextAt_, av_rescale(frame.nb_samples, kMicrosPerSecond, frame.sample_rate));
}

void DecodeSession::AppendSilence(int64_t bytes) {
  if (bytes <= 0) return;
  // Sound still to be dropped comes out of the silence first.
  const int64_t dropped = std::min(bytes, soundDropBytes_);
  soundDropBytes_ -= dropped;
  bytes -= dropped;
  if (bytes <= 0) return;
  if (PendingSoundBytes() == 0 && soundGaps_.empty()) {
    silencePendingBytes_ = SaturatingAdd(silencePendingBytes_, bytes);
    return;
  }
  soundGapBytes_ = SaturatingAdd(soundGapBytes_, bytes);
  const int64_t at = static_cast<int64_t>(soundPending_.size());
  if (!soundGaps_.empty() && soundGaps_.back().at == at)
    soundGaps_.back().bytes = SaturatingAdd(soundGaps_.back().bytes, bytes);
  else
    soundGaps_.push_back({at, bytes});
}

// The delivered sound's bytes for `micros` µs, whole sample frames,
// saturating.
int64_t DecodeSession::SoundBytes(int64_t micros) const {
  if (micros <= 0) return 0;
  int64_t frames = av_rescale_rnd(micros, sampleRate_, kMicrosPerSecond, AV_ROUND_DOWN);
  if (frames < 0 || frames > INT64_MAX / bytesPerSampleFrame_) return INT64_MAX / bytesPerSampleFrame_ * bytesPerSampleFrame_;
  return frames * bytesPerSampleFrame_;
}

void DecodeSession::AppendSound(const uint8_t* data, int64_t bytes) {
  int64_t skip = std::min(bytes, soundDropBytes_);  // sound before the start position
  soundDropBytes_ -= skip;
  if (bytes > skip) soundPending_.insert(soundPending_.end(), data + skip, data + bytes);
}

void DecodeSession::EndOfSound() {
  if (soundDecoded_) return;
  soundDecoded_ = true;
  if (!resampler_) return;
  int capacity = swr_get_out_samples(resampler_.get(), 0);
  if (capacity <= 0) return;
  std::vector<uint8_t> converted(static_cast<size_t>(capacity) * bytesPerSampleFrame_);
  uint8_t* out[1] = {converted.data()};
  int produced = swr_convert(resampler_.get(), out, capacity, nullptr, 0);
  if (produced > 0) AppendSound(converted.data(), static_cast<int64_t>(produced) * bytesPerSampleFrame_);
}

bool DecodeSession::FlushSound() {
  if (!pcm_) return false;
  bool progressed = false;
  for (;;) {
    if (silencePendingBytes_ > 0) {
      // Whole sample frames only, so the reader never sees half a sample.
      int64_t room = pcm_->FreeBytes() / bytesPerSampleFrame_ * bytesPerSampleFrame_;
      int64_t amount = std::min(silencePendingBytes_, room);
      if (amount > 0) {
        pcm_->PutSilence(amount);
        silencePendingBytes_ -= amount;
        progressed = true;
      }
      if (silencePendingBytes_ > 0) return progressed;
    }
    // Decoded sound up to the next gap, then that gap's silence.
    const int64_t until = soundGaps_.empty() ? static_cast<int64_t>(soundPending_.size()) : soundGaps_.front().at;
    const int64_t pending = until - soundHead_;
    if (pending > 0) {
      int64_t room = pcm_->FreeBytes() / bytesPerSampleFrame_ * bytesPerSampleFrame_;
      int64_t amount = std::min(pending, room);
      if (amount > 0) {
        pcm_->Put(soundPending_.data() + soundHead_, amount);
        soundHead_ += amount;
        progressed = true;
      }
      if (amount < pending) break;
    }
    if (soundGaps_.empty()) break;
    silencePendingBytes_ = soundGaps_.front().bytes;
    soundGapBytes_ -= silencePendingBytes_;
    soundGaps_.pop_front();
  }
  if (soundHead_ > static_cast<int64_t>(soundPending_.size()) / 2 && soundHead_ > 65536) {
    soundPending_.erase(soundPending_.begin(), soundPending_.begin() + soundHead_);
    for (SoundGap& gap : soundGaps_) gap.at -= soundHead_;
    soundHead_ = 0;
  }
  if (PendingSoundBytes() == 0 && silencePendingBytes_ == 0 && soundGaps_.empty() && soundDecoded_ && !soundEnded_) {
    MarkSoundEnded();
    progressed = true;
  }
  return progressed;
}

void DecodeSession::MarkSoundEnded() {
  if (!pcmBlock_) return;
  soundEnded_ = true;
  share::MarkEnded(*static_cast<share::AudioShare*>(pcmBlock_.data));
}

}  // namespace ffdec
