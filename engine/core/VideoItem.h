// One clip or still picture on a track: its times, crop, show rectangle,
// rotation, mirroring, colour adjustment, aspect mode, sound settings, its
// built-in and user effects, and, while active, its decoder (media files) or
// its loaded pixels (still pictures).
//
// The track initialises and uninitialises it as the time passes, on the
// thread that ticks (audio callback, caller of a seek, export thread); the
// picture is fetched on the video or export thread; setters run on the main
// thread. The item's lock serialises initialisation, uninitialisation and the
// picture fetch.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <algorithm>
#include <mutex>
#include <vector>
#include <string>

#include "AuidoEffect.h"
#include "DeliveredSize.h"
#include "EffectListManager.h"
#include "PictureRect.h"
#include "PictureTurn.h"
#include "cutengine/ConvertOpts.h"
#include "cutengine/DecoderInfo.h"

class DecFactory;

class CVideoItem {
 public:
  // `info` is required; kind 1 is a still picture, anything else a media file.
  CVideoItem(const char* path, const DECODER_INFO* info, int kind);
  ~CVideoItem();
  CVideoItem(const CVideoItem&) = delete;
  CVideoItem& operator=(const CVideoItem&) = delete;

  // A new item for the same file carrying this one's settings (times aside),
  // with its own effect instances.
  std::unique_ptr<CVideoItem> CloneSettings() const;

  // `pictureFormat` kPictureYuv420 (a media file on a plain export): the
  // decoder delivers the picture scaled to the frame, in 4:2:0, read with
  // GetPlainPicture; kPictureBgra: composed by GetVideoBuffer.
  // `from`: the source position (µs) its decoder starts at, the in-point
  // unless given (an item that comes on screen after its start begins at the
  // position of that time, its sound's fades counted from its start).
  static constexpr int64_t kFromInPoint = INT64_MIN;
  int VideoItemInitialize(int num, int den, int sampleRate, int channels, int bits, int width, int height,
                          int32_t pictureFormat = kPictureBgra, int64_t from = kFromInPoint);
  void VideoItemUnInit();
  // Fills the primary and/or secondary frame (W × H of the initialisation);
  // either may be null. Nothing unless initialised. The secondary frame is
  // the crop views' picture: the whole source as shown (upright, at square
  // pixels, without the item's own turn) stretched over the whole frame.
  void GetVideoBuffer(unsigned char* primary, unsigned char* secondary);
  // Copies the decoder's picture (share::PictureBytes of the format and the
  // frame size) into `target` as it is, or black when there is none. For an
  // item initialised with 4:2:0 pictures; nothing otherwise.
  void GetPlainPicture(unsigned char* target);
  // True when the item's picture, composed full-frame into W × H, is its
  // decoded picture scaled to the frame and nothing more: a media file with
  // pictures, shown, not cropped, turned, mirrored, coloured, placed or
  // through effects, whose shape fills the frame.
  bool ShowsPlainPicture(int W, int H);
  void GetAudioBuffer(unsigned char* buffer, int bytes);
  int seek(int64_t sourcePosition);
  void nextFrame();
  void setAudio(int volume, int fadeIn, int fadeOut, int mute);
  void setAudioStream(int index);
  // The item's picture at its own size, in steps so that no caller's
  // window waits for a decoder: its crop at the source's size (a large source
  // at the size DeliveredSizeFor gives it), turned, mirrored, coloured and
  // through its effects, as 32-bit pixels (rows of width × 4 bytes).
  //
  // OwnPictureSource: false when the item shows no picture now; else `info`
  // is the record a media file's picture is decoded with (DecodePicture; its
  // player's decoder delivers the size the preview shows, so the picture is
  // decoded anew). Never waits for a decoder.
  bool OwnPictureSource(DECODER_INFO& info);
  // The picture of the media file at `path` at `sourcePosition` (µs) at
  // DeliveredSizeFor its size, by a decoder of its own, as 32-bit pixels.
  // Waits for that decoder, kOwnPictureWaitMs at most: -1 when no picture came.
  // Any thread; touches no item.
  static constexpr int kOwnPictureWaitMs = 20000;
  static int DecodePicture(const char* path, DECODER_INFO info, int64_t sourcePosition,
                           std::vector<unsigned char>& pixels, int& width, int& height);
  // Composes the item's picture into `out` from `decoded` (a media file's
  // picture from DecodePicture, width × height; ignored for a still
  // picture, which draws its loaded pixels). -1 when the item shows no
  // picture now.
  int ComposeOwnPicture(const std::vector<unsigned char>& decoded, int decodedWidth, int decodedHeight,
                        std::vector<unsigned char>& out, int& width, int& height);
  // True when the decoder reports the end of its stream.
  bool DecoderAtEnd();
  // True when the item's media could not be decoded: its decoder could not be
  // made, or failed (see DecFactory::Failed). A still picture that cannot be
  // loaded only draws nothing.
  bool DecoderFailed();
  // Why, as one sentence naming the file; "" while the decoder has not
  // failed.
  std::string FailureReason();
  // True when the item's decoder has delivered all its source holds (see
  // DecFactory::DeliveredAll).
  bool DecoderDeliveredAll();
  // True when the item can be read at once: its decoder delivered its first
  // picture and `soundBytes` of sound, or it has none (see DecFactory).
  bool HasFirstDelivery(int soundBytes);
  bool HasDecoder() const { return decoder_ != nullptr; }
  bool IsInitialised() const { return initialised_.load() != 0; }
  bool IsPicture() const { return kind_ == 1; }

  // Settings, written on the main thread and read by the threads that
  // compose (atomics: an edit may come while a frame is composed; a frame
  // reads each value once). The times change under the track's lock.
  int32_t id = 0;
  std::atomic<int64_t> inPoint{0};
  std::atomic<int64_t> start{0};
  std::atomic<int64_t> end{0};
  std::atomic<int32_t> rotation{0};
  std::atomic<int32_t> flipHorizontal{0};
  std::atomic<int32_t> flipVertical{0};
  std::atomic<int32_t> cropX{0}, cropY{0}, cropWidth{0}, cropHeight{0};
  std::atomic<int32_t> showX{0}, showY{0}, showWidth{0}, showHeight{0};
  std::atomic<int32_t> aspectMode{0};
  std::atomic<int32_t> videoOff{0};
  std::atomic<int32_t> audioOff{0};
  std::atomic<int32_t> saturation{0}, brightness{0}, contrast{0};
  std::atomic<int32_t> mute{0};
  std::atomic<int32_t> fadeIn{0}, fadeOut{0};
  std::atomic<int32_t> volume{80};
  std::atomic<int32_t> currentAudioStream{0};
  std::atomic<int> waitMode{1};
  // Kept by the track's passes on the thread that ticks: whether the item was
  // on screen at the last pass, and the source position its decoder was
  // started at when it was started ahead of the item's start (-1 when not).
  // Both are cleared when the item is uninitialised.
  std::atomic<bool> onScreen{false};
  std::atomic<int64_t> startedAheadAt{-1};
  // The timeline time at which the item's media was found to end, before the
  // item's own end (an export sets it; a composition's start clears it):
  // from then on the item counts as ended. INT64_MAX while not.
  std::atomic<int64_t> mediaEnd{INT64_MAX};
  int64_t EffectiveEnd() const { return std::min(end.load(), mediaEnd.load()); }

  DECODER_INFO& info() { return info_; }
  const char* path() const { return path_; }
  CEffectListManager& effects() { return effects_; }

 private:
  // This frame's crop: its size as set, and the part of the source it takes
  // (inside the source, in its units).
  struct Crop {
    int cropW = 0, cropH = 0;
    engine::PictureRect inSource;
  };
  Crop CurrentCrop() const;
  // The crop's part of a delivered picture of `pictureWidth` × `pictureHeight`
  // (inside the picture).
  engine::PictureRect CropRegion(const Crop& crop, int pictureWidth, int pictureHeight) const;
  // Scales `region` of the delivered picture `source` (sourceWidth ×
  // sourceHeight) onto rectangle `r` of a W × H frame, turned, and clears the
  // rest of the frame.
  void DrawRegion(unsigned char* frame, int W, int H, engine::PictureRect r, const unsigned char* source,
                  int sourceWidth, int sourceHeight, engine::PictureRect region, const PictureTurn& turn,
                  void* stretch);
  // The size the decoder's pictures are needed at to draw this frame with
  // the current settings: the item's picture (`drawn`) and/or its whole
  // source fitted to the frame (`whole`, the crop view's picture).
  engine::DeliveredSize NeededSize(bool drawn, bool whole) const;
  // Asks the decoder for pictures of a new needed size: at once when more is
  // needed, once much less is (a crop being dragged does not change it every
  // frame). Under the lock.
  void FollowNeededSize(bool drawn, bool whole);
  // The built-in effects and the chain on a W × H frame, with this frame's
  // crop size. The colour adjustments act on `picture` alone, the rectangle
  // the picture was drawn into: the bars around it stay black.
  void EffectPass(unsigned char* frame, int W, int H, int cropW, int cropH, engine::PictureRect picture);
  // Brightness, contrast and saturation on rectangle `r` of a W × H frame.
  void AdjustColour(unsigned char* frame, int W, int H, engine::PictureRect r);
  void ReleaseBuffers();

  char path_[1024] = {};
  DECODER_INFO info_{};
  int kind_ = 0;
  int32_t pictureFormat_ = kPictureBgra;  // of the decoder's pictures
  CEffectListManager effects_;
  CAuidoEffect audioEffect_;
  void* rotate_ = nullptr;
  void* mirrorBoth_ = nullptr;
  void* mirrorHorizontal_ = nullptr;
  void* mirrorVertical_ = nullptr;
  void* colour_ = nullptr;

  std::atomic<int> initialised_{0};
  std::atomic<bool> decoderFailed_{false};  // the last initialisation made no decoder
  std::string initFailure_;                 // why, under the lock
  std::mutex lock_;
  std::unique_ptr<DecFactory> decoder_;
  int W_ = 0, H_ = 0;
  int sampleRate_ = 0, channels_ = 0, bits_ = 0;
  // Buffers of an active item.
  void* sourceStretch_ = nullptr;  // resize work buffer, source to frame
  void* frameStretch_ = nullptr;   // resize work buffer, frame to frame
  unsigned char* source_ = nullptr;  // all zero: black when the decoder has no picture
  unsigned char* picture_ = nullptr;  // loaded still picture
  unsigned char* fitted_ = nullptr;
  unsigned char* overlay_ = nullptr;
  std::vector<unsigned char> turning_;  // a quarter-turned picture before it is turned
  std::vector<unsigned char> colouring_;  // a picture narrower than its frame, while its colour is adjusted
  // The largest size of the pixels read: the source's, or less for a large
  // picture (DeliveredSize.h); the crop is in the source's own units. A
  // decoder's pictures may come smaller (each says its size): at the size
  // last asked for, wanted_.
  int deliveredWidth_ = 0, deliveredHeight_ = 0;
  engine::DeliveredSize wanted_;
  // What the composed picture and the whole source (the crop views') last
  // needed, and how many reads ago; a need is forgotten kNeedKeptReads reads
  // after its picture was last drawn. Under the lock.
  static constexpr int kNeedKeptReads = 4;
  struct RecentNeed {
    engine::DeliveredSize size;
    int readsAgo = kNeedKeptReads;
  };
  RecentNeed composedNeed_, wholeNeed_;
};
