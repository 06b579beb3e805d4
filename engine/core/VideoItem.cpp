#include "VideoItem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "DecFactory.h"
#include "DecoderInfoCheck.h"
#include "DeliveredSize.h"
#include "FxBank.h"
#include "PictureLoader.h"
#include "PictureRect.h"
#include "PictureTurn.h"
#include "ShareLayout.h"
#include "Utils.h"
#include "XDebug.h"

namespace {

constexpr int kRotate = 1017, kMirrorBoth = 1016, kMirrorHorizontal = 1014, kMirrorVertical = 1015,
              kColour = 1040;

void Clear(unsigned char* frame, int W, int H) {
  if (frame != nullptr) std::memset(frame, 0, static_cast<size_t>(W) * H * 4);
}

// Clears the frame outside rectangle r (all of it when r is empty): what a
// resize onto r leaves as it was.
void ClearOutside(unsigned char* frame, int W, int H, engine::PictureRect r) {
  const int x0 = std::clamp(r.x, 0, W), y0 = std::clamp(r.y, 0, H);
  const int x1 = std::clamp(r.x + std::max(r.width, 0), x0, W), y1 = std::clamp(r.y + std::max(r.height, 0), y0, H);
  if (x0 >= x1 || y0 >= y1) {
    Clear(frame, W, H);
    return;
  }
  const size_t row = static_cast<size_t>(W) * 4;
  std::memset(frame, 0, row * y0);
  std::memset(frame + row * y1, 0, row * (H - y1));
  if (x0 == 0 && x1 == W) return;
  for (int y = y0; y < y1; ++y) {
    unsigned char* line = frame + row * y;
    std::memset(line, 0, static_cast<size_t>(x0) * 4);
    std::memset(line + static_cast<size_t>(x1) * 4, 0, static_cast<size_t>(W - x1) * 4);
  }
}

// A crop rectangle in source units as a region of the delivered picture
// (the same when the picture is delivered at its own size).
engine::PictureRect DeliveredRegion(int cx, int cy, int cw, int ch, int sw, int sh, int dw, int dh) {
  if (dw == sw && dh == sh) return {cx, cy, cw, ch};
  auto scaled = [](int v, int from, int to) {
    return static_cast<int>((static_cast<int64_t>(v) * to + from / 2) / from);
  };
  const int x0 = std::clamp(scaled(cx, sw, dw), 0, dw - 1), y0 = std::clamp(scaled(cy, sh, dh), 0, dh - 1);
  const int x1 = std::clamp(scaled(cx + cw, sw, dw), x0 + 1, dw), y1 = std::clamp(scaled(cy + ch, sh, dh), y0 + 1, dh);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Whether an item with a show rectangle of showW × showH draws inside it; any
// other (no rectangle, or one with a side of 0 or less) draws in the whole
// frame.
bool DrawsInShowRect(int showW, int showH) { return showW >= 1 && showH >= 1; }

// The quarter turn of a rotation the item draws itself (90, 180 or 270
// degrees); other angles go through the rotate effect.
bool IsQuarterTurn(int degrees) { return degrees > 0 && degrees % 90 == 0 && degrees % 360 != 0; }

void ApplyWithArgs(void* instance, unsigned char* frame, int W, int H, int a0, int a1 = 0, int a2 = 0) {
  EffectArgs args{};
  args.arg[0] = a0;
  args.arg[1] = a1;
  args.arg[2] = a2;
  FxBank_SetEffectArgs(instance, &args);
  FxBank_Proc(instance, frame, W, H);
}

}  // namespace

CVideoItem::CVideoItem(const char* path, const DECODER_INFO* info, int kind) : kind_(kind) {
  std::snprintf(path_, sizeof path_, "%s", path != nullptr ? path : "");
  if (info != nullptr) std::memcpy(&info_, info, sizeof info_);
  share::SanitizeDecoderInfo(info_);
  cropWidth = info_.m_Width;
  cropHeight = info_.m_Height;
  videoOff = info_.m_bVideoStream ? 0 : 1;
  if (info_.m_AudioSteamCnt <= 0) {
    audioOff = 1;
  } else {
    currentAudioStream = info_.m_defaultAudioStream;
    audioOff = info_.m_AudioStreamInfo[currentAudioStream].m_bAudioStream ? 0 : 1;
  }
  rotate_ = FxBank_NewInstance(kRotate);
  mirrorBoth_ = FxBank_NewInstance(kMirrorBoth);
  mirrorHorizontal_ = FxBank_NewInstance(kMirrorHorizontal);
  mirrorVertical_ = FxBank_NewInstance(kMirrorVertical);
  colour_ = FxBank_NewInstance(kColour);
  if (kind_ == 1) {
    info_.m_bVideoStream = 1;
    videoOff = 0;
  }
}

CVideoItem::~CVideoItem() {
  VideoItemUnInit();
  std::lock_guard<std::mutex> guard(lock_);
  for (void* instance : {rotate_, mirrorBoth_, mirrorHorizontal_, mirrorVertical_, colour_}) FxBank_Destory(instance);
}

std::unique_ptr<CVideoItem> CVideoItem::CloneSettings() const {
  auto copy = std::make_unique<CVideoItem>(path_, &info_, kind_);
  for (auto field : {&CVideoItem::cropX, &CVideoItem::cropY, &CVideoItem::cropWidth, &CVideoItem::cropHeight,
                     &CVideoItem::showX, &CVideoItem::showY, &CVideoItem::showWidth, &CVideoItem::showHeight,
                     &CVideoItem::rotation, &CVideoItem::flipHorizontal, &CVideoItem::flipVertical,
                     &CVideoItem::saturation, &CVideoItem::brightness, &CVideoItem::contrast, &CVideoItem::aspectMode,
                     &CVideoItem::videoOff, &CVideoItem::audioOff, &CVideoItem::currentAudioStream})
    (copy.get()->*field).store((this->*field).load());
  copy->setAudio(volume, fadeIn, fadeOut, mute);
  return copy;
}

int CVideoItem::VideoItemInitialize(int num, int den, int sampleRate, int channels, int bits, int width, int height,
                                    int32_t pictureFormat, int64_t from) {
  initialised_.store(1);
  std::lock_guard<std::mutex> guard(lock_);
  decoderFailed_.store(false);
  pictureFormat_ = kind_ != 1 ? pictureFormat : kPictureBgra;
  W_ = width;
  H_ = height;
  sampleRate_ = sampleRate;
  channels_ = channels;
  bits_ = bits;
  int64_t length = 0;
  if (__builtin_sub_overflow(end.load(), start.load(), &length)) length = start.load() < 0 ? INT64_MAX : 0;
  audioEffect_.Init(sampleRate, bits, channels, length);
  audioEffect_.SetVideoFadeInAndOut(fadeIn, fadeOut, volume);
  const int64_t startAt = from == kFromInPoint ? inPoint.load() : from;
  if (startAt != inPoint.load()) audioEffect_.Seek(startAt - inPoint.load());

  // A composition without a frame (a sound-only export) takes sound alone.
  const bool pictures = W_ >= 1 && H_ >= 1;
  if ((kind_ != 1 && videoOff == 1 && audioOff == 1) || (!pictures && (kind_ == 1 || audioOff == 1))) {
    initialised_.store(0);
    return -1;
  }

  if (kind_ != 1) {
    // Pictures are decoded at the size this frame shows them (4:2:0 ones
    // scaled to the frame); black is read in place of a picture when the
    // decoder has none. A preview, whose crop, turn and placement change as it
    // plays, keeps room for an edit to ask for more.
    engine::DeliveredSize delivered{W_, H_};
    if (pictureFormat_ == kPictureBgra) {
      const bool preview = waitMode.load() != 0;
      wanted_ = NeededSize(pictures, preview);
      delivered = wanted_;
      if (preview) {
        const int room = std::max(W_, H_) * 3 / 2;
        const int sw = std::max(info_.m_Width, 1), sh = std::max(info_.m_Height, 1);
        delivered = engine::Larger(delivered, engine::DeliveredSizeToFill(sw, sh, sw, sh, room, room));
      }
    }
    deliveredWidth_ = delivered.width;
    deliveredHeight_ = delivered.height;
    if (pictureFormat_ == kPictureBgra)
      source_ = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(deliveredWidth_) * deliveredHeight_, 4));
    if (pictureFormat_ == kPictureBgra && source_ == nullptr) {
      initialised_.store(0);
      return -1;
    }
    DecodeArg arg;
    arg.path = path_;
    arg.info = &info_;
    // A file without pictures (a sound file) is asked for none, even with
    // its picture turned on: it shows black.
    arg.videoOff = pictures && info_.m_bVideoStream != 0 ? videoOff.load() : 1;
    arg.audioOff = audioOff;
    arg.start = startAt;
    arg.frameTimeNum = num;
    arg.frameTimeDen = den;
    arg.sampleRate = sampleRate;
    arg.channels = channels;
    arg.bitsPerSample = bits;
    arg.width = deliveredWidth_;
    arg.height = deliveredHeight_;
    if (pictureFormat_ == kPictureBgra) {
      arg.wantedWidth = wanted_.width;
      arg.wantedHeight = wanted_.height;
    }
    arg.pictureFormat = pictureFormat_;
    arg.audioStream = audioOff == 1 ? 0 : info_.m_AudioStreamInfo[currentAudioStream].m_audioSteamId;
    decoder_ = std::make_unique<DecFactory>();
    decoder_->SetPreview(waitMode.load());
    if (decoder_->Init(&arg) != 0) {
      initFailure_ = decoder_->FailureReason();
      if (initFailure_.empty()) initFailure_ = std::string("No decoder could be started for ") + path_;
      decoder_.reset();  // draws and sounds nothing
      decoderFailed_.store(true);
      WriteLog1(3, "No decoder could be started for %s\n", path_);
    }
  } else {
    // Loaded at its delivered size; the record keeps its full size, in
    // which the crop is given.
    int pw = 0, ph = 0, fw = 0, fh = 0;
    if (LoadPictureBitmap(&picture_, &pw, &ph, path_, &fw, &fh) != 0) {
      // Stays active without a picture: it draws nothing until it leaves.
      WriteLog1(3, "Faild to load file: %s \n", path_);
      return -1;
    }
    if (cropWidth == info_.m_Width && cropHeight == info_.m_Height) {
      cropWidth = fw;
      cropHeight = fh;
    }
    info_.m_Width = fw;
    info_.m_Height = fh;
    deliveredWidth_ = pw;
    deliveredHeight_ = ph;
  }
  info_.m_Width = std::max(info_.m_Width, 1);
  info_.m_Height = std::max(info_.m_Height, 1);
  if (!pictures || pictureFormat_ != kPictureBgra) return 0;
  // Quarter turns draw into rectangles as wide as the frame is high.
  const int edge = std::max(W_, H_);
  sourceStretch_ = GetStretchBuffer(0, 0, edge, edge, 0, 0, deliveredWidth_, deliveredHeight_);
  frameStretch_ = GetStretchBuffer(0, 0, W_, H_, 0, 0, W_, H_);
  return 0;
}

void CVideoItem::ReleaseBuffers() {
  decoder_.reset();
  std::free(picture_);
  std::free(source_);
  std::free(overlay_);
  picture_ = source_ = overlay_ = nullptr;
  std::vector<unsigned char>().swap(turning_);
  std::vector<unsigned char>().swap(colouring_);
  deliveredWidth_ = deliveredHeight_ = 0;
  wanted_ = {};
  composedNeed_ = wholeNeed_ = {};
  FreeStretchBuffer(sourceStretch_);
  FreeStretchBuffer(frameStretch_);
  sourceStretch_ = frameStretch_ = nullptr;
}

void CVideoItem::VideoItemUnInit() {
  onScreen.store(false);
  startedAheadAt.store(-1);
  if (initialised_.exchange(0) == 0) return;
  std::lock_guard<std::mutex> guard(lock_);
  ReleaseBuffers();
}

void CVideoItem::GetVideoBuffer(unsigned char* primary, unsigned char* secondary) {
  if (!IsInitialised()) return;
  std::lock_guard<std::mutex> guard(lock_);
  if (!IsInitialised()) return;
  if (decoder_) decoder_->SetPreview(waitMode.load());
  const int W = W_, H = H_;
  if (kind_ != 1 && !decoder_) return;
  if ((kind_ == 1 && picture_ == nullptr) || sourceStretch_ == nullptr || frameStretch_ == nullptr ||
      pictureFormat_ != kPictureBgra) {
    // A picture that could not be loaded draws nothing.
    Clear(primary, W, H);
    Clear(secondary, W, H);
    return;
  }
  const int sw = info_.m_Width, sh = info_.m_Height;
  if (decoder_) FollowNeededSize(primary != nullptr, secondary != nullptr);
  const Crop crop = CurrentCrop();
  // This frame's settings, each read once.
  const int showLeft = showX, showTop = showY, showW = showWidth, showH = showHeight;
  const bool noVideo = videoOff == 1;
  const int aspect = aspectMode;
  const int angle = rotation;
  const PictureTurn turn = IsQuarterTurn(angle) ? QuarterTurn(angle) : PictureTurn{};
  // The picture's proportions once turned.
  int turnedW = 0, turnedH = 0;
  TurnedSize(turn, crop.cropW, crop.cropH, turnedW, turnedH);
  const bool shown = DrawsInShowRect(showW, showH);
  const engine::PictureRect target =
      shown ? engine::ShowRectInFrame(W, H, showLeft, showTop, showW, showH) : engine::PictureRect{};
  if (shown && overlay_ == nullptr) overlay_ = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(W) * H * 4));
  const bool overlayDrawn = shown && overlay_ != nullptr && target.width >= 1 && target.height >= 1;
  // Where the picture goes: in the frame, or in the overlay's work frame.
  const engine::PictureRect picture =
      shown ? engine::OverlayStyleRect(W, H, showW, showH, sw, sh, turnedW, turnedH, noVideo, aspect)
            : engine::MainStyleRect(W, H, sw, sh, turnedW, turnedH, noVideo, aspect);

  // Everything that reads the source; a decoder's picture is read in place.
  auto readSource = [&](const unsigned char* source, int pw, int ph) {
    if (secondary != nullptr) {
      // The crop views' picture: the whole source over the whole frame, as
      // the crop's frame units are (each axis scaled on its own). The view
      // gives the frame back the source's shape (its picture aspect).
      const engine::PictureRect whole{0, 0, pw, ph};
      DrawRegion(secondary, W, H, engine::PictureRect{0, 0, W, H}, source, pw, ph, whole, PictureTurn{},
                 sourceStretch_);
    }
    if (primary == nullptr) return;
    const engine::PictureRect region = CropRegion(crop, pw, ph);
    if (!shown)
      DrawRegion(primary, W, H, picture, source, pw, ph, region, turn, sourceStretch_);
    else if (overlayDrawn)
      DrawRegion(overlay_, W, H, picture, source, pw, ph, region, turn, sourceStretch_);
  };
  if (kind_ == 1)
    readSource(picture_, deliveredWidth_, deliveredHeight_);
  else
    decoder_->ReadVideoFrame([&](const uint8_t* picture, int pw, int ph) {
      if (picture != nullptr)
        readSource(picture, pw, ph);
      else
        readSource(source_, deliveredWidth_, deliveredHeight_);
    });

  if (primary == nullptr) return;
  if (!shown) {
    EffectPass(primary, W, H, crop.cropW, crop.cropH, picture);
    return;
  }
  if (!overlayDrawn) {
    Clear(primary, W, H);
    return;
  }
  EffectPass(overlay_, W, H, crop.cropW, crop.cropH, picture);
  ClearOutside(primary, W, H, target);
  if (!StretchBuffer(primary, W, H, target.x, target.y, target.width, target.height, overlay_, W, H, 0, 0, W, H,
                     frameStretch_))
    Clear(primary, W, H);
}

void CVideoItem::GetPlainPicture(unsigned char* target) {
  if (target == nullptr || !IsInitialised()) return;
  std::lock_guard<std::mutex> guard(lock_);
  if (!IsInitialised() || pictureFormat_ == kPictureBgra) return;
  if (!decoder_) {
    share::FillBlack(pictureFormat_, target, W_, H_);
    return;
  }
  decoder_->SetPreview(waitMode.load());
  const int64_t bytes = decoder_->PictureBytes();
  decoder_->ReadVideoFrame([&](const uint8_t* picture, int, int) {
    if (picture != nullptr && bytes > 0)
      std::memcpy(target, picture, static_cast<size_t>(bytes));
    else
      share::FillBlack(pictureFormat_, target, W_, H_);
  });
}

bool CVideoItem::ShowsPlainPicture(int W, int H) {
  if (kind_ == 1 || info_.m_bVideoStream == 0 || videoOff != 0 || info_.m_Width < 1 || info_.m_Height < 1)
    return false;
  if (rotation != 0 || flipHorizontal != 0 || flipVertical != 0) return false;
  if (brightness != 0 || contrast != 0 || saturation != 0 || effects_.GetEffectCount() != 0) return false;
  if (showX != 0 || showY != 0 || showWidth != 0 || showHeight != 0) return false;
  const int sw = info_.m_Width, sh = info_.m_Height;
  if (cropX != 0 || cropY != 0 || cropWidth != sw || cropHeight != sh) return false;
  return engine::MainStyleRect(W, H, sw, sh, sw, sh, false, aspectMode) == engine::PictureRect{0, 0, W, H};
}

CVideoItem::Crop CVideoItem::CurrentCrop() const {
  const int sw = info_.m_Width, sh = info_.m_Height;
  Crop crop;
  crop.cropW = cropWidth;
  crop.cropH = cropHeight;
  // The crop, brought inside the source before any pixel is read.
  int cx = std::clamp<int>(cropX, 0, sw - 1), cy = std::clamp<int>(cropY, 0, sh - 1);
  int cw = std::min(crop.cropW, sw - cx), ch = std::min(crop.cropH, sh - cy);
  if (cw < 1 || ch < 1) {
    cx = cy = 0;
    cw = sw;
    ch = sh;
  }
  crop.inSource = {cx, cy, cw, ch};
  return crop;
}

engine::PictureRect CVideoItem::CropRegion(const Crop& crop, int pictureWidth, int pictureHeight) const {
  const engine::PictureRect& c = crop.inSource;
  return DeliveredRegion(c.x, c.y, c.width, c.height, info_.m_Width, info_.m_Height, pictureWidth, pictureHeight);
}

engine::DeliveredSize CVideoItem::NeededSize(bool drawn, bool whole) const {
  const int sw = std::max(info_.m_Width, 1), sh = std::max(info_.m_Height, 1);
  const int W = W_, H = H_;
  engine::DeliveredSize needed = engine::DeliveredSizeToFill(sw, sh, sw, sh, 1, 1);
  if (W < 1 || H < 1 || (!drawn && !whole)) return engine::DeliveredSizeToFill(sw, sh, 0, 0, 0, 0);
  const int showW = showWidth, showH = showHeight;
  if (whole) {
    // The crop views stretch the whole source over the frame and show the
    // frame at the source's shape, about the frame's size: the source fitted
    // into the frame is as much of it as they show.
    const engine::PictureRect fit = engine::FittedRect(W, H, sw, sh);
    needed = engine::Larger(needed, engine::DeliveredSizeToFill(sw, sh, sw, sh, fit.width, fit.height));
  }
  if (!drawn || videoOff == 1) return needed;
  const Crop crop = CurrentCrop();
  const int angle = rotation;
  const PictureTurn turn = IsQuarterTurn(angle) ? QuarterTurn(angle) : PictureTurn{};
  int turnedW = 0, turnedH = 0;
  TurnedSize(turn, crop.cropW, crop.cropH, turnedW, turnedH);
  const int aspect = aspectMode;
  engine::PictureRect picture;
  int drawnW = 0, drawnH = 0;
  if (!DrawsInShowRect(showW, showH)) {
    picture = engine::MainStyleRect(W, H, sw, sh, turnedW, turnedH, false, aspect);
    drawnW = picture.width;
    drawnH = picture.height;
  } else {
    // Drawn into a frame-sized work picture, which is then squeezed into the
    // show rectangle.
    picture = engine::OverlayStyleRect(W, H, showW, showH, sw, sh, turnedW, turnedH, false, aspect);
    const engine::PictureRect target = engine::ShowRectInFrame(W, H, showX, showY, showW, showH);
    drawnW = static_cast<int>((int64_t{picture.width} * target.width + W - 1) / W);
    drawnH = static_cast<int>((int64_t{picture.height} * target.height + H - 1) / H);
  }
  // The crop is scaled upright into the rectangle's upright shape.
  int uprightW = 0, uprightH = 0;
  TurnedSize(turn, drawnW, drawnH, uprightW, uprightH);
  if (uprightW < 1 || uprightH < 1) return needed;
  return engine::Larger(needed, engine::DeliveredSizeToFill(sw, sh, crop.inSource.width, crop.inSource.height,
                                                            uprightW, uprightH));
}

void CVideoItem::FollowNeededSize(bool drawn, bool whole) {
  // Each picture's need is kept for a few reads after it was last drawn: the
  // crop views read the whole source apart from the composed picture, and
  // the decoder is asked for the larger of the two, not for each in turn.
  auto note = [this](RecentNeed& need, bool now, bool composed) {
    if (now) {
      need.size = NeededSize(composed, !composed);
      need.readsAgo = 0;
    } else if (need.readsAgo < kNeedKeptReads) {
      ++need.readsAgo;
    }
  };
  note(composedNeed_, drawn, true);
  note(wholeNeed_, whole, false);
  engine::DeliveredSize needed;
  if (!drawn && !whole) needed = NeededSize(false, false);
  for (const RecentNeed* need : {&composedNeed_, &wholeNeed_})
    if (need->readsAgo < kNeedKeptReads) needed = engine::Larger(needed, need->size);
  const bool more = needed.width > wanted_.width || needed.height > wanted_.height;
  // A quarter fewer pixels on a side before the decoder is bothered.
  const bool muchLess = int64_t{needed.width} * 4 < int64_t{wanted_.width} * 3 &&
                        int64_t{needed.height} * 4 < int64_t{wanted_.height} * 3;
  if (!more && !muchLess) return;
  wanted_ = needed;
  decoder_->WantPictureSize(needed.width, needed.height);
}

void CVideoItem::DrawRegion(unsigned char* frame, int W, int H, engine::PictureRect r, const unsigned char* source,
                            int dw, int dh, engine::PictureRect region, const PictureTurn& turn, void* stretch) {
  // A resize writes every pixel of its rectangle: only the rest of the frame
  // is cleared, and all of it when the resize could not be done.
  ClearOutside(frame, W, H, r);
  if (turn.IsIdentity()) {
    if (!StretchBuffer(frame, W, H, r.x, r.y, r.width, r.height, source, dw, dh, region.x, region.y, region.width,
                       region.height, stretch))
      Clear(frame, W, H);
    return;
  }
  // Turned: the region is scaled upright into the work picture, which is
  // then turned into the rectangle.
  int uw = 0, uh = 0;
  TurnedSize(turn, r.width, r.height, uw, uh);
  if (uw < 1 || uh < 1) {
    Clear(frame, W, H);
    return;
  }
  const size_t bytes = static_cast<size_t>(uw) * uh * 4;
  if (turning_.size() < bytes) turning_.resize(bytes);  // once per size: the frame's stays
  if (!StretchBuffer(turning_.data(), uw, uh, 0, 0, uw, uh, source, dw, dh, region.x, region.y, region.width,
                     region.height, stretch)) {
    Clear(frame, W, H);
    return;
  }
  TurnPixels(turning_.data(), uw, uh, turn, frame + (static_cast<size_t>(r.y) * W + r.x) * 4, W);
}

int CVideoItem::DecodePicture(const char* path, DECODER_INFO info, int64_t sourcePosition,
                              std::vector<unsigned char>& pixels, int& width, int& height) {
  const engine::DeliveredSize size = engine::DeliveredSizeFor(std::max(info.m_Width, 1), std::max(info.m_Height, 1));
  DecodeArg arg;
  arg.path = path;
  arg.info = &info;
  arg.videoOff = 0;
  arg.audioOff = 1;
  arg.start = std::max<int64_t>(sourcePosition, 0);
  arg.frameTimeNum = 1;
  arg.frameTimeDen = 30;
  arg.width = size.width;
  arg.height = size.height;
  DecFactory decoder;
  if (decoder.Init(&arg) != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOwnPictureWaitMs);
  while (!decoder.HasFirstDelivery(0)) {
    if (decoder.Failed() || std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pixels.clear();
  decoder.SetPreview(1);
  decoder.ReadVideoFrame([&](const uint8_t* picture, int w, int h) {
    if (picture == nullptr) return;
    pixels.assign(picture, picture + static_cast<size_t>(w) * h * 4);
    width = w;
    height = h;
  });
  return pixels.empty() ? -1 : 0;
}

bool CVideoItem::OwnPictureSource(DECODER_INFO& info) {
  if (!IsInitialised() || videoOff == 1) return false;
  std::lock_guard<std::mutex> guard(lock_);  // an initialisation may set them
  if (!IsInitialised() || pictureFormat_ != kPictureBgra || (kind_ == 1 && picture_ == nullptr)) return false;
  info = info_;
  return true;
}

int CVideoItem::ComposeOwnPicture(const std::vector<unsigned char>& decoded, int decodedWidth, int decodedHeight,
                                  std::vector<unsigned char>& out, int& width, int& height) {
  if (!IsInitialised() || videoOff == 1) return -1;
  std::lock_guard<std::mutex> guard(lock_);
  if (!IsInitialised() || pictureFormat_ != kPictureBgra || (kind_ == 1 && picture_ == nullptr)) return -1;
  const unsigned char* source = kind_ == 1 ? picture_ : decoded.data();
  const int pw = kind_ == 1 ? deliveredWidth_ : decodedWidth, ph = kind_ == 1 ? deliveredHeight_ : decodedHeight;
  if (pw < 1 || ph < 1 || (kind_ != 1 && decoded.size() < static_cast<size_t>(pw) * ph * 4)) return -1;
  const Crop crop = CurrentCrop();
  const int angle = rotation;
  const PictureTurn turn = IsQuarterTurn(angle) ? QuarterTurn(angle) : PictureTurn{};
  // The crop's part of the picture, at that picture's size.
  const engine::PictureRect region = CropRegion(crop, pw, ph);
  int ow = 0, oh = 0;
  TurnedSize(turn, region.width, region.height, ow, oh);
  if (ow < 1 || oh < 1) return -1;
  const int edge = std::max(ow, oh);
  void* stretch = GetStretchBuffer(0, 0, edge, edge, 0, 0, pw, ph);
  if (stretch == nullptr) return -1;
  out.assign(static_cast<size_t>(ow) * oh * 4, 0);
  const engine::PictureRect whole{0, 0, ow, oh};
  DrawRegion(out.data(), ow, oh, whole, source, pw, ph, region, turn, stretch);
  FreeStretchBuffer(stretch);
  EffectPass(out.data(), ow, oh, crop.cropW, crop.cropH, whole);
  width = ow;
  height = oh;
  return 0;
}

void CVideoItem::EffectPass(unsigned char* frame, int W, int H, int cropW, int cropH, engine::PictureRect picture) {
  if (info_.m_Width < 1 || info_.m_Height < 1 || cropW < 1 || cropH < 1 || videoOff == 1) return;
  // Colour first, while the picture is still the rectangle it was drawn into
  // (a turn by the rotate effect moves it); the adjustment works pixel by
  // pixel, so turning and mirroring after it give the same picture.
  AdjustColour(frame, W, H, picture);
  const int angle = rotation;
  // Quarter turns are drawn turned, so the whole picture stays in the frame.
  if (angle > 0 && !IsQuarterTurn(angle)) ApplyWithArgs(rotate_, frame, W, H, angle);
  const bool flipH = flipHorizontal == 1, flipV = flipVertical == 1;
  if (flipH && flipV)
    FxBank_Proc(mirrorBoth_, frame, W, H);
  else if (flipH)
    FxBank_Proc(mirrorHorizontal_, frame, W, H);
  else if (flipV)
    FxBank_Proc(mirrorVertical_, frame, W, H);
  effects_.EffectListProc(frame, W, H, 0);
}

void CVideoItem::AdjustColour(unsigned char* frame, int W, int H, engine::PictureRect r) {
  const int b = brightness, c = contrast, sat = saturation;
  if (b == 0 && c == 0 && sat == 0) return;
  const int x0 = std::clamp(r.x, 0, W), y0 = std::clamp(r.y, 0, H);
  const int x1 = std::clamp(r.x + std::max(r.width, 0), x0, W), y1 = std::clamp(r.y + std::max(r.height, 0), y0, H);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t row = static_cast<size_t>(W) * 4;
  unsigned char* top = frame + row * y0 + static_cast<size_t>(x0) * 4;
  const int w = x1 - x0, h = y1 - y0;
  if (w == W) {  // whole rows lie one after the other
    ApplyWithArgs(colour_, top, W, h, b, c, sat);
    return;
  }
  // Rows narrower than the frame: adjusted in a packed copy.
  const size_t packedRow = static_cast<size_t>(w) * 4;
  if (colouring_.size() < packedRow * h) colouring_.resize(packedRow * h);  // once per size
  for (int y = 0; y < h; ++y) std::memcpy(colouring_.data() + packedRow * y, top + row * y, packedRow);
  ApplyWithArgs(colour_, colouring_.data(), w, h, b, c, sat);
  for (int y = 0; y < h; ++y) std::memcpy(top + row * y, colouring_.data() + packedRow * y, packedRow);
}

void CVideoItem::GetAudioBuffer(unsigned char* buffer, int bytes) {
  if (buffer == nullptr || bytes <= 0) return;
  if (!decoder_ || mute != 0 || volume == 0 || !IsInitialised()) {
    std::memset(buffer, 0, static_cast<size_t>(bytes));
    return;
  }
  decoder_->GetAudioFrames(buffer, bytes);
  audioEffect_.proc(buffer, bytes);
}

int CVideoItem::seek(int64_t sourcePosition) {
  if (!IsInitialised() || !decoder_) return -1;
  audioEffect_.Seek(sourcePosition - inPoint);
  return decoder_->Seek(sourcePosition);
}

void CVideoItem::nextFrame() {
  if (IsInitialised() && decoder_) decoder_->NextVideoFrame();
}

bool CVideoItem::DecoderAtEnd() { return decoder_ && decoder_->IsEof() == 1; }

bool CVideoItem::DecoderFailed() {
  if (decoderFailed_.load()) return true;
  if (!IsInitialised()) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return decoder_ && decoder_->Failed();
}

std::string CVideoItem::FailureReason() {
  if (decoderFailed_.load()) {
    std::lock_guard<std::mutex> guard(lock_);
    return initFailure_;
  }
  if (!IsInitialised()) return {};
  std::lock_guard<std::mutex> guard(lock_);
  return decoder_ ? decoder_->FailureReason() : std::string();
}

bool CVideoItem::DecoderDeliveredAll() {
  if (!IsInitialised()) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return decoder_ && decoder_->DeliveredAll();
}

bool CVideoItem::HasFirstDelivery(int soundBytes) {
  if (!IsInitialised()) return true;
  std::lock_guard<std::mutex> guard(lock_);
  return !decoder_ || decoder_->HasFirstDelivery(soundBytes);
}

void CVideoItem::setAudio(int newVolume, int newFadeIn, int newFadeOut, int newMute) {
  volume = newVolume;
  fadeIn = newFadeIn;
  fadeOut = newFadeOut;
  mute = newMute;
  audioEffect_.SetVideoFadeInAndOut(fadeIn, fadeOut, volume);
}

void CVideoItem::setAudioStream(int index) {
  if (info_.m_AudioSteamCnt <= 0) {
    audioOff = 1;
  } else if (index >= 0 && index < info_.m_AudioSteamCnt) {
    currentAudioStream = index;
    audioOff = info_.m_AudioStreamInfo[index].m_bAudioStream ? 0 : 1;
  }
}
