#include "VideoItem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DecFactory.h"
#include "DecoderInfoCheck.h"
#include "FxBank.h"
#include "PictureLoader.h"
#include "PictureRect.h"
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

int CVideoItem::VideoItemInitialize(int num, int den, int sampleRate, int channels, int bits, int width, int height) {
  initialised_.store(1);
  std::lock_guard<std::mutex> guard(lock_);
  decoderFailed_.store(false);
  W_ = width;
  H_ = height;
  sampleRate_ = sampleRate;
  channels_ = channels;
  bits_ = bits;
  int64_t length = 0;
  if (__builtin_sub_overflow(end.load(), start.load(), &length)) length = start.load() < 0 ? INT64_MAX : 0;
  audioEffect_.Init(sampleRate, bits, channels, length);
  audioEffect_.SetVideoFadeInAndOut(fadeIn, fadeOut, volume);

  if (kind_ != 1 && videoOff == 1 && audioOff == 1) {
    initialised_.store(0);
    return -1;
  }
  if (W_ < 1 || H_ < 1) {
    initialised_.store(0);
    return -1;
  }

  if (kind_ != 1) {
    // Black, read in place of a picture when the decoder has none.
    const int sw = std::max(info_.m_Width, 1), sh = std::max(info_.m_Height, 1);
    source_ = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(sw) * sh, 4));
    if (source_ == nullptr) {
      initialised_.store(0);
      return -1;
    }
    DecodeArg arg;
    arg.path = path_;
    arg.info = &info_;
    arg.videoOff = videoOff;
    arg.audioOff = audioOff;
    arg.start = inPoint;
    arg.frameTimeNum = num;
    arg.frameTimeDen = den;
    arg.sampleRate = sampleRate;
    arg.channels = channels;
    arg.bitsPerSample = bits;
    arg.width = info_.m_Width;
    arg.height = info_.m_Height;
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
    int pw = 0, ph = 0;
    if (LoadPictureBitmap(&picture_, &pw, &ph, path_) != 0) {
      // Stays active without a picture: it draws nothing until it leaves.
      WriteLog1(3, "Faild to load file: %s \n", path_);
      return -1;
    }
    if (cropWidth == info_.m_Width && cropHeight == info_.m_Height) {
      cropWidth = pw;
      cropHeight = ph;
    }
    info_.m_Width = pw;
    info_.m_Height = ph;
  }
  info_.m_Width = std::max(info_.m_Width, 1);
  info_.m_Height = std::max(info_.m_Height, 1);
  sourceStretch_ = GetStretchBuffer(0, 0, W_, H_, 0, 0, info_.m_Width, info_.m_Height);
  frameStretch_ = GetStretchBuffer(0, 0, W_, H_, 0, 0, W_, H_);
  return 0;
}

void CVideoItem::ReleaseBuffers() {
  decoder_.reset();
  std::free(picture_);
  std::free(source_);
  std::free(overlay_);
  picture_ = source_ = overlay_ = nullptr;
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
  if ((kind_ == 1 && picture_ == nullptr) || sourceStretch_ == nullptr || frameStretch_ == nullptr) {
    // A picture that could not be loaded draws nothing.
    Clear(primary, W, H);
    Clear(secondary, W, H);
    return;
  }
  const int sw = info_.m_Width, sh = info_.m_Height;
  // This frame's settings, each read once.
  const int cropW = cropWidth, cropH = cropHeight;
  const int showLeft = showX, showTop = showY, showW = showWidth, showH = showHeight;
  const bool noVideo = videoOff == 1;
  const int aspect = aspectMode;
  // The crop, brought inside the source before any pixel is read.
  int cx = std::clamp<int>(cropX, 0, sw - 1), cy = std::clamp<int>(cropY, 0, sh - 1);
  int cw = std::min(cropW, sw - cx), ch = std::min(cropH, sh - cy);
  if (cw < 1 || ch < 1) {
    cx = cy = 0;
    cw = sw;
    ch = sh;
  }
  const bool full = showW == 0 && showH == 0;
  const bool shown = showW >= 1 && showH >= 1;
  const engine::PictureRect target =
      shown ? engine::ShowRectInFrame(W, H, showLeft, showTop, showW, showH) : engine::PictureRect{};
  if (shown && overlay_ == nullptr) overlay_ = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(W) * H * 4));
  const bool overlayDrawn = shown && overlay_ != nullptr && target.width >= 1 && target.height >= 1;

  // A resize writes every pixel of its rectangle: only the rest of the frame
  // is cleared, and all of it when the resize could not be done.
  auto drawOnto = [&](unsigned char* frame, engine::PictureRect r, const unsigned char* source, int x, int y, int w,
                      int h) {
    ClearOutside(frame, W, H, r);
    if (!StretchBuffer(frame, W, H, r.x, r.y, r.width, r.height, source, sw, sh, x, y, w, h, sourceStretch_))
      Clear(frame, W, H);
  };
  // Everything that reads the source; a decoder's picture is read in place.
  auto readSource = [&](const unsigned char* source) {
    if (secondary != nullptr)
      drawOnto(secondary, full ? engine::FittedRect(W, H, sw, sh) : engine::PictureRect{0, 0, W, H}, source, 0, 0, sw,
               sh);
    if (primary == nullptr) return;
    if (!shown)
      drawOnto(primary, engine::MainStyleRect(W, H, sw, sh, cropW, cropH, noVideo, aspect), source, cx, cy, cw, ch);
    else if (overlayDrawn)
      drawOnto(overlay_, engine::OverlayStyleRect(W, H, showW, showH, sw, sh, cropW, cropH, noVideo, aspect), source,
               cx, cy, cw, ch);
  };
  if (kind_ == 1)
    readSource(picture_);
  else
    decoder_->ReadVideoFrame([&](const uint8_t* picture) { readSource(picture != nullptr ? picture : source_); });

  if (primary == nullptr) return;
  if (!shown) {
    EffectPass(primary, cropW, cropH);
    return;
  }
  if (!overlayDrawn) {
    Clear(primary, W, H);
    return;
  }
  EffectPass(overlay_, cropW, cropH);
  ClearOutside(primary, W, H, target);
  if (!StretchBuffer(primary, W, H, target.x, target.y, target.width, target.height, overlay_, W, H, 0, 0, W, H,
                     frameStretch_))
    Clear(primary, W, H);
}

void CVideoItem::EffectPass(unsigned char* frame, int cropW, int cropH) {
  if (info_.m_Width < 1 || info_.m_Height < 1 || cropW < 1 || cropH < 1 || videoOff == 1) return;
  const int W = W_, H = H_;
  const int angle = rotation;
  if (angle > 0) ApplyWithArgs(rotate_, frame, W, H, angle);
  const bool flipH = flipHorizontal == 1, flipV = flipVertical == 1;
  if (flipH && flipV)
    FxBank_Proc(mirrorBoth_, frame, W, H);
  else if (flipH)
    FxBank_Proc(mirrorHorizontal_, frame, W, H);
  else if (flipV)
    FxBank_Proc(mirrorVertical_, frame, W, H);
  const int b = brightness, c = contrast, sat = saturation;
  if (b != 0 || c != 0 || sat != 0) ApplyWithArgs(colour_, frame, W, H, b, c, sat);
  effects_.EffectListProc(frame, W, H, 0);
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
