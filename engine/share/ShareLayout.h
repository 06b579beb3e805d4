// The shared-memory blocks between the engine and its helper executables
// ("ffdec" decodes into a frame ring and a PCM ring, "ffenc" reads them).
//
// Counters are changed with atomic read-modify-write operations by both sides
// (use the accessors below); everything else is plain data published before the
// counter that announces it. All layouts are fixed and pinned.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cutengine/ConvertOpts.h"
#include "cutengine/DecoderInfo.h"

namespace share {

// Commands of the options block.
constexpr int32_t kCommandProbe = 111;
constexpr int32_t kCommandDecode = 112;

// The one argument of a helper started ahead of need as a spare: "ffdec"
// then reads its block name from its standard input (one line), "ffenc" its
// command line (the engine's SpareEncoder.h).
constexpr const char* kSpareArgument = "--spare";
// The names spares run under until they get their work (links to the helpers).
constexpr const char* kSpareDecoderName = "ffdec_spare";
constexpr const char* kSpareEncoderName = "ffenc_spare";

constexpr int kSlotCount = 16;             // frame slots in a frame ring
constexpr int kRingEntries = 1024;         // slot numbers in delivery order
constexpr int32_t kPcmRingBytes = 1048576; // PCM ring
constexpr int kBlockNameSize = 64;

// The engine's end flag on an encoder's rings (VideoShare::end,
// AudioShare::end): no more data follows, and either the part is whole (the
// encoder finishes its file) or it is not (cancelled or failed: the encoder
// stops and removes the file it created).
constexpr int32_t kEndWhole = 1;
constexpr int32_t kEndStopped = 2;

#pragma pack(push, 4)

// The options block: the request to a helper, 2880 bytes.
struct ShareOpt {
  int32_t size;  // 2880
  char path[1024];
  int64_t start;  // decoding: source position to begin at (µs); probe: 3000000
  // Raised by the engine (and its sleepers woken) each time it asks something
  // of a decoder: it took a picture or sound, seeks or stops. An idle decoder
  // sleeps on this word alone.
  int32_t engineActions;
  int32_t pictureFormat;  // decoding: kPictureBgra, or kPictureYuv420 (pictures scaled to the frame size)
  DECODER_INFO info;  // decoding: the item's record; probe: filled by the child
  int32_t command;    // kCommandProbe or kCommandDecode
  int32_t videoOff;   // 1: no pictures wanted (no frame block)
  int32_t audioOff;   // 1: no sound wanted (no PCM block)
  int32_t seekRequest;  // 1 from the engine; cleared by the child once repositioned
  int64_t seekTime;     // µs
  int32_t frameTimeNum;  // one frame per num/den seconds
  int32_t frameTimeDen;
  int32_t frameWidth;
  int32_t frameHeight;
  int32_t bitsPerSample;
  int32_t sampleRate;
  int32_t channels;
  int32_t audioStream;  // m_audioSteamId of the stream to decode
  int32_t constantMinusOne;
  int32_t noPlayer;  // 1 when an export reads (no preview player existed)
  char frameBlockName[kBlockNameSize];
  char pcmBlockName[kBlockNameSize];
  int32_t frameBlockSize;
  int32_t logDescriptor;
};

// The head of a frame ring; the slots follow at kFrameSlotsOffset.
struct VideoShare {
  int32_t slotsInUse;    // + writer per slot filled; - reader per slot released
  int32_t framesQueued;  // + writer per ring entry; - reader per entry consumed
  int32_t end;           // writer: no more frames; engine: stop (decoder blocks)
  int32_t readerReady;   // encoder child: ready
  // Encoder child: the device and inode of the output file it created,
  // written before it says it is ready (OutputIdentity.h). Unused by decoders.
  uint64_t outputDevice;
  uint64_t outputInode;
  uint8_t ring[kRingEntries];  // slot numbers 0..15
  // Decoder blocks, written by the engine. The size it wants new 32-bit
  // pictures at, within the options block's frame size (which sizes the
  // slots); 0 × 0: that frame size. Pictures already in the ring keep theirs
  // (each slot's SlotTrailer tells it).
  int32_t wantedWidth;
  int32_t wantedHeight;
  // Decoder blocks: the ring entries the reader has moved on by since the
  // start or the last seek (each of its ticks moves it by one). An entry the
  // child puts at a lower index than this is late: the reader skips it
  // unread, so the child need not convert a picture for it.
  int32_t readerDue;
  // Decoder blocks: 1 while the reader is a preview, which moves on in time
  // whether or not its picture has come (an export waits for each): a child
  // that falls behind then delivers the newest picture it has for the
  // reader's time rather than the ones already passed.
  int32_t readerKeepsTime;
  // Decoder blocks, for tests: the child sends the decoder no more than one
  // picture packet per this many entries the reader has moved on by (since
  // the start or the last seek), a decoder that many times slower than the
  // pictures' time whatever the machine; 0: as fast as it can.
  int32_t paceEntries;
  uint8_t reserved1[108];
};

// The PCM ring, 1048608 bytes.
struct AudioShare {
  int32_t bytesAvailable;  // + writer per byte added; - reader per byte taken
  int32_t end;             // writer: no more sound; engine: stop (decoder blocks)
  int64_t readerReady;     // encoder child: ready when above 0
  uint64_t outputDevice;   // encoder child: as in VideoShare
  uint64_t outputInode;
  uint8_t ring[kPcmRingBytes];
};

#pragma pack(pop)

static_assert(sizeof(ShareOpt) == 2880);
static_assert(offsetof(ShareOpt, size) == 0);
static_assert(offsetof(ShareOpt, path) == 4);
static_assert(offsetof(ShareOpt, start) == 1028);
static_assert(offsetof(ShareOpt, engineActions) == 1036);
static_assert(offsetof(ShareOpt, pictureFormat) == 1040);
static_assert(offsetof(ShareOpt, info) == 1044);
static_assert(offsetof(ShareOpt, info) + offsetof(DECODER_INFO, m_Thumbnail) == 1656);
static_assert(offsetof(ShareOpt, command) == 2680);
static_assert(offsetof(ShareOpt, videoOff) == 2684);
static_assert(offsetof(ShareOpt, audioOff) == 2688);
static_assert(offsetof(ShareOpt, seekRequest) == 2692);
static_assert(offsetof(ShareOpt, seekTime) == 2696);
static_assert(offsetof(ShareOpt, frameTimeNum) == 2704);
static_assert(offsetof(ShareOpt, frameTimeDen) == 2708);
static_assert(offsetof(ShareOpt, frameWidth) == 2712);
static_assert(offsetof(ShareOpt, frameHeight) == 2716);
static_assert(offsetof(ShareOpt, bitsPerSample) == 2720);
static_assert(offsetof(ShareOpt, sampleRate) == 2724);
static_assert(offsetof(ShareOpt, channels) == 2728);
static_assert(offsetof(ShareOpt, audioStream) == 2732);
static_assert(offsetof(ShareOpt, constantMinusOne) == 2736);
static_assert(offsetof(ShareOpt, noPlayer) == 2740);
static_assert(offsetof(ShareOpt, frameBlockName) == 2744);
static_assert(offsetof(ShareOpt, pcmBlockName) == 2808);
static_assert(offsetof(ShareOpt, frameBlockSize) == 2872);
static_assert(offsetof(ShareOpt, logDescriptor) == 2876);

static_assert(sizeof(VideoShare) == 1184);
static_assert(offsetof(VideoShare, slotsInUse) == 0);
static_assert(offsetof(VideoShare, framesQueued) == 4);
static_assert(offsetof(VideoShare, end) == 8);
static_assert(offsetof(VideoShare, readerReady) == 12);
static_assert(offsetof(VideoShare, outputDevice) == 16);
static_assert(offsetof(VideoShare, outputInode) == 24);
static_assert(offsetof(VideoShare, ring) == 32);
static_assert(offsetof(VideoShare, wantedWidth) == 1056);
static_assert(offsetof(VideoShare, wantedHeight) == 1060);
static_assert(offsetof(VideoShare, readerDue) == 1064);
static_assert(offsetof(VideoShare, readerKeepsTime) == 1068);
static_assert(offsetof(VideoShare, paceEntries) == 1072);
static_assert(offsetof(VideoShare, reserved1) == 1076);

static_assert(sizeof(AudioShare) == 1048608);
static_assert(offsetof(AudioShare, bytesAvailable) == 0);
static_assert(offsetof(AudioShare, end) == 4);
static_assert(offsetof(AudioShare, readerReady) == 8);
static_assert(offsetof(AudioShare, outputDevice) == 16);
static_assert(offsetof(AudioShare, outputInode) == 24);
static_assert(offsetof(AudioShare, ring) == 32);

constexpr size_t kFrameSlotsOffset = sizeof(VideoShare);  // 1184
constexpr size_t kFrameTrailerBytes = 32;

// Slot size of a decoder's frame ring: the frame plus a SlotTrailer. An
// encoder's slots hold the frame alone.
constexpr int64_t kDecoderSlotExtra = 16;

// Behind the largest picture of each decoder slot: the size of the picture
// the slot holds (its rows are width × 4 bytes for 32-bit pictures, from the
// slot's start), written before the picture is announced.
struct SlotTrailer {
  int32_t width;
  int32_t height;
  int32_t reserved[2];
};
static_assert(sizeof(SlotTrailer) == kDecoderSlotExtra);
static_assert(offsetof(SlotTrailer, width) == 0);
static_assert(offsetof(SlotTrailer, height) == 4);

// Size of a frame ring for slots of the given size, or -1 when it would not fit
// a 32-bit size field.
constexpr int64_t FrameBlockSize(int64_t slotSize) {
  if (slotSize <= 0) return -1;
  int64_t total = static_cast<int64_t>(kFrameSlotsOffset) + kSlotCount * slotSize +
                  static_cast<int64_t>(kFrameTrailerBytes);
  return total > INT32_MAX ? -1 : total;
}

// How many of a frame ring's slots the writer cycles through. Large pictures
// use only the first few (about 30 MB of them): the reader frees slots in the
// order they were filled, so a writer that wraps early needs nothing else, and
// only the slots in use are reserved and mapped (see FrameBlockUsedBytes).
// Preview-size pictures still use all kSlotCount.
constexpr int64_t kRingPictureBudget = 30LL * 1024 * 1024;
constexpr int kMinSlotsInUse = 4;
constexpr int SlotsToUse(int64_t slotSize) {
  if (slotSize <= 0) return kSlotCount;
  const int64_t fit = kRingPictureBudget / slotSize;
  return static_cast<int>(fit < kMinSlotsInUse ? kMinSlotsInUse : fit > kSlotCount ? kSlotCount : fit);
}

// The leading bytes of a frame ring that its writer ever touches: the head
// and the slots in use. The rest of the block stays a hole.
constexpr int64_t FrameBlockUsedBytes(int64_t slotSize) {
  if (slotSize <= 0) return -1;
  return static_cast<int64_t>(kFrameSlotsOffset) + SlotsToUse(slotSize) * slotSize;
}

// Bytes of one BGRA frame, or -1 when the size is not positive or too large.
constexpr int64_t FrameBytes(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return -1;
  return width * height * 4;
}

// Bytes of one picture in `format` (ConvertOpts.h), or -1 when the size is
// not positive, too large, or odd for 4:2:0, or the format is unknown.
constexpr int64_t PictureBytes(int32_t format, int64_t width, int64_t height) {
  const int64_t bgra = FrameBytes(width, height);
  if (bgra < 0) return -1;
  if (format == kPictureBgra) return bgra;
  if (format == kPictureYuv420 && width % 2 == 0 && height % 2 == 0) return width * height * 3 / 2;
  return -1;
}

// Whether pictures of this size are written in BT.709 (from 720 lines or
// 1280 columns up, as players guess for untagged pictures), else in BT.601:
// 4:2:0 ring pictures are in the standard of their own size, and so is every
// output picture (helpers/colour/PictureColour.h).
constexpr bool IsHighDefinitionSize(int64_t width, int64_t height) { return height >= 720 || width >= 1280; }

// Black in `format` (video-range Y 16, U and V 128 for 4:2:0: what black
// BGRA becomes in the encoder) over a picture of PictureBytes.
void FillBlack(int32_t format, uint8_t* picture, int width, int height);

inline uint8_t* SlotAddress(void* frameBlock, int slot, int64_t slotSize) {
  return static_cast<uint8_t*>(frameBlock) + kFrameSlotsOffset + slot * slotSize;
}

// The trailer of a decoder slot whose largest picture takes `pictureBytes`
// (it may lie unaligned: 4:2:0 sizes).
inline void WriteSlotTrailer(uint8_t* slot, int64_t pictureBytes, int32_t width, int32_t height) {
  const SlotTrailer trailer{width, height, {0, 0}};
  std::memcpy(slot + pictureBytes, &trailer, sizeof trailer);
}
inline SlotTrailer ReadSlotTrailer(const uint8_t* slot, int64_t pictureBytes) {
  SlotTrailer trailer;
  std::memcpy(&trailer, slot + pictureBytes, sizeof trailer);
  return trailer;
}

// Atomic access to a field of a shared block.
template <typename T>
inline std::atomic_ref<T> Atomic(T& field) {
  return std::atomic_ref<T>(field);
}

}  // namespace share
