// Export records: the options the editor hands to an export (`ConvertOpts`)
// and the engine's record of one encoder part (`CodecOpts`), from which the
// "ffenc" command line is built. Both share their first 600 bytes
// (`EncoderSettings`). Layouts are fixed (4-byte packed, little-endian) and
// pinned below.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

// Picture formats of a frame ring. BGRA: 32-bit pixels, B, G, R, A in memory,
// rows of width × 4 bytes. YUV 4:2:0: planar, video range, in the standard of
// the picture's size (BT.709 from 720 lines or 1280 columns up, else BT.601),
// even sizes only: the Y plane (rows of width bytes), then U, then V (rows of
// width / 2 bytes, height / 2 rows), nothing between.
constexpr int32_t kPictureBgra = 0;
constexpr int32_t kPictureYuv420 = 1;

// What to encode: container, encoders, picture and sound formats.
struct EncoderSettings {
  int32_t size;            // size of the enclosing record (868 or 764)
  char outputPath[256];    // NUL-terminated; with splitting, the current part's name
  char format[64];         // container format name, NUL-terminated
  char target[64];         // encoder target name, empty for none
  int32_t device;          // 0 for none
  char videoCodec[64];     // encoder name, empty for the container's default
  int32_t pixelFormat;     // not used by the engine
  int32_t videoBitRate;    // bits per second, 0 for the encoder's default
  int32_t reserved0;
  int32_t frameTimeNum;    // one output frame lasts num / den seconds
  int32_t frameTimeDen;
  int32_t width;           // output frame size in pixels
  int32_t height;
  int32_t aspectNum;       // display aspect ratio, 0 for none
  int32_t aspectDen;
  int32_t noVideo;         // 1: sound only
  char audioCodec[64];     // encoder name, empty for the container's default
  int32_t reserved1;
  int32_t audioBitRate;    // bits per second, 0 for the encoder's default
  int32_t reserved2;
  int32_t sampleRate;
  int32_t channels;
  int32_t bitsPerSample;
  uint8_t reserved3[8];
  int32_t noAudio;         // 1: pictures only
  int32_t reserved4;       // 0
};

// The export options, 868 bytes, filled by the editor.
struct ConvertOpts {
  EncoderSettings settings;  // settings.size is 868
  int64_t splitLength;       // µs; at least 1000000 splits the output
  int32_t reserved0;
  uint8_t reserved1[256];
};

// One encoder part, 764 bytes, inside the engine.
struct CodecOpts {
  EncoderSettings settings;  // settings.size is 764
  char frameBlockName[64];   // frame ring of this part
  int32_t frameBlockSize;    // bytes
  char pcmBlockName[64];     // PCM ring of this part
  int32_t pictureWidth;      // size of the composed pictures in the frame ring
  int32_t pictureHeight;     // when it differs from the stored size; else 0
  int32_t pictureFormat;     // of the frame ring's pictures: kPictureBgra or kPictureYuv420
  uint8_t reserved0[16];
  int32_t child;             // process id of "ffenc", 0 when none
};

#pragma pack(pop)

constexpr int32_t kConvertOptsSize = 868;
constexpr int32_t kCodecOptsSize = 764;

static_assert(sizeof(EncoderSettings) == 600);
static_assert(offsetof(EncoderSettings, size) == 0);
static_assert(offsetof(EncoderSettings, outputPath) == 4);
static_assert(offsetof(EncoderSettings, format) == 260);
static_assert(offsetof(EncoderSettings, target) == 324);
static_assert(offsetof(EncoderSettings, device) == 388);
static_assert(offsetof(EncoderSettings, videoCodec) == 392);
static_assert(offsetof(EncoderSettings, pixelFormat) == 456);
static_assert(offsetof(EncoderSettings, videoBitRate) == 460);
static_assert(offsetof(EncoderSettings, reserved0) == 464);
static_assert(offsetof(EncoderSettings, frameTimeNum) == 468);
static_assert(offsetof(EncoderSettings, frameTimeDen) == 472);
static_assert(offsetof(EncoderSettings, width) == 476);
static_assert(offsetof(EncoderSettings, height) == 480);
static_assert(offsetof(EncoderSettings, aspectNum) == 484);
static_assert(offsetof(EncoderSettings, aspectDen) == 488);
static_assert(offsetof(EncoderSettings, noVideo) == 492);
static_assert(offsetof(EncoderSettings, audioCodec) == 496);
static_assert(offsetof(EncoderSettings, reserved1) == 560);
static_assert(offsetof(EncoderSettings, audioBitRate) == 564);
static_assert(offsetof(EncoderSettings, reserved2) == 568);
static_assert(offsetof(EncoderSettings, sampleRate) == 572);
static_assert(offsetof(EncoderSettings, channels) == 576);
static_assert(offsetof(EncoderSettings, bitsPerSample) == 580);
static_assert(offsetof(EncoderSettings, reserved3) == 584);
static_assert(offsetof(EncoderSettings, noAudio) == 592);
static_assert(offsetof(EncoderSettings, reserved4) == 596);

static_assert(sizeof(ConvertOpts) == kConvertOptsSize);
static_assert(offsetof(ConvertOpts, settings) == 0);
static_assert(offsetof(ConvertOpts, splitLength) == 600);
static_assert(offsetof(ConvertOpts, reserved0) == 608);
static_assert(offsetof(ConvertOpts, reserved1) == 612);

static_assert(sizeof(CodecOpts) == kCodecOptsSize);
static_assert(offsetof(CodecOpts, settings) == 0);
static_assert(offsetof(CodecOpts, frameBlockName) == 600);
static_assert(offsetof(CodecOpts, frameBlockSize) == 664);
static_assert(offsetof(CodecOpts, pcmBlockName) == 668);
static_assert(offsetof(CodecOpts, pictureWidth) == 732);
static_assert(offsetof(CodecOpts, pictureHeight) == 736);
static_assert(offsetof(CodecOpts, pictureFormat) == 740);
static_assert(offsetof(CodecOpts, reserved0) == 744);
static_assert(offsetof(CodecOpts, child) == 760);
