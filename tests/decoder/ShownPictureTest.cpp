// Pictures as a player shows them: the probe reports the shown size (display
// matrix turns and mirrors, sample aspect), and the thumbnail and decoded
// pictures are shown pictures. The fixtures hold four coloured quadrants, so
// each turn or mirror puts a known colour in each corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ChildReaper.h"
#include "FirstPicture.h"
#include "PlanarPreview.h"
#include "ShareLayout.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::Fixture;
using testsupport::QuadrantColours;
using testsupport::TempDir;

struct Case {
  const char* fixture;
  int width, height;            // shown
  int codedWidth, codedHeight;  // stored
  const char* quadrants;        // top left, top right, bottom left, bottom right
};

// Red, green / blue, white as stored.
const Case kCases[] = {
    {"quad169.mp4", 320, 180, 320, 180, "RGBW"},
    {"rot90.mp4", 180, 320, 320, 180, "GWRB"},       // a quarter turn counter-clockwise
    {"rot180.mp4", 320, 180, 320, 180, "WBGR"},
    {"rot270.mp4", 180, 320, 320, 180, "BRWG"},      // clockwise
    {"hflip.mp4", 320, 180, 320, 180, "GRWB"},
    {"vflip.mp4", 320, 180, 320, 180, "BWRG"},
    {"transpose.mp4", 180, 320, 320, 180, "RBGW"},
    {"anamorphic.ts", 1024, 576, 720, 576, "RGBW"},  // 64:45 pixels, 16:9 shown
    {"ntsc43.ts", 720, 540, 720, 480, "RGBW"},       // 8:9 pixels, 4:3 shown
    {"exif6.jpg", 180, 320, 320, 180, "BRWG"},       // orientation tag 6: turned clockwise
};

TEST(ShownPicture, ProbeReportsTheShownSizeAndTheThumbnailIsShown) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fixture);
    TempDir dir;
    const std::string thumbnail = dir.File("t.png");
    DECODER_INFO info{};
    ASSERT_EQ(CutEngine_GetMediaInfo(Fixture(c.fixture).c_str(), thumbnail.c_str(), &info), 0);
    EXPECT_EQ(info.m_Width, c.width);
    EXPECT_EQ(info.m_Height, c.height);
    EXPECT_EQ(info.m_CodecWidth, c.codedWidth);
    EXPECT_EQ(info.m_CodecHeight, c.codedHeight);
    // Thumbnails are the shown picture, scaled down to fit 768 pixels each way.
    const double scale = std::min(1.0, 768.0 / std::max(c.width, c.height));
    const testsupport::Picture picture = testsupport::ReadPicture(thumbnail);
    ASSERT_EQ(picture.width, static_cast<int>(std::lround(c.width * scale)));
    ASSERT_EQ(picture.height, static_cast<int>(std::lround(c.height * scale)));
    EXPECT_EQ(QuadrantColours(reinterpret_cast<const unsigned char*>(picture.pixels.data()), picture.width * 4, 0, 0,
                              picture.width, picture.height),
              c.quadrants);
  }
}

// The first picture the decoder delivers of the fixture at its shown size
// (probed into `info`) in `format`; empty when it cannot be probed or started.
std::vector<uint8_t> FirstPicture(const char* fixture, int32_t format, DECODER_INFO& info) {
  const std::string path = Fixture(fixture);
  if (CutEngine_GetMediaInfo(path.c_str(), "", &info) != 0) return {};
  return decodertest::FirstPicture(path, info, info.m_Width, info.m_Height, format);
}

TEST(ShownPicture, DecoderDeliversShownPictures) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fixture);
    DECODER_INFO info{};
    const std::vector<uint8_t> picture = FirstPicture(c.fixture, kPictureBgra, info);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(QuadrantColours(picture.data(), info.m_Width * 4, 0, 0, info.m_Width, info.m_Height), c.quadrants);
  }
  EXPECT_TRUE(engine::WaitForReaper(testsupport::kHangMs));
}

// Asked for 4:2:0 (a plain export), the decoder delivers the same shown
// pictures as planes, turned plane by plane.
TEST(ShownPicture, DecoderDeliversShownPicturesIn420) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fixture);
    DECODER_INFO info{};
    const std::vector<uint8_t> planes = FirstPicture(c.fixture, kPictureYuv420, info);
    ASSERT_FALSE(planes.empty());
    std::vector<uint8_t> picture(static_cast<size_t>(info.m_Width) * info.m_Height * 4);
    cutexport::Yuv420ToBgra(planes.data(), info.m_Width, info.m_Height, picture.data());
    EXPECT_EQ(QuadrantColours(picture.data(), info.m_Width * 4, 0, 0, info.m_Width, info.m_Height), c.quadrants);
  }
  EXPECT_TRUE(engine::WaitForReaper(testsupport::kHangMs));
}

// Pictures with alpha keep it when the decoder shrinks them: grey with
// alpha (a YUV picture to the scaler, which goes through planar RGB on its
// way to 32-bit pixels) and RGBA, both at half size: clear around the box,
// 60 % over it, opaque and white over the white one within.
TEST(ShownPicture, ShrunkPicturesKeepTheirAlpha) {
  for (const char* fixture : {"alpha-grey.png", "alpha-box.png"}) {
    SCOPED_TRACE(fixture);
    DECODER_INFO info{};
    const std::string path = Fixture(fixture);
    ASSERT_EQ(CutEngine_GetMediaInfo(path.c_str(), "", &info), 0);
    const int width = info.m_Width / 2, height = info.m_Height / 2;
    const std::vector<uint8_t> picture = decodertest::FirstPicture(path, info, width, height, kPictureBgra);
    ASSERT_EQ(picture.size(), static_cast<size_t>(width) * height * 4);
    const auto pixel = [&](int x, int y) { return &picture[(static_cast<size_t>(y) * width + x) * 4]; };
    EXPECT_EQ(pixel(10, 10)[3], 0);             // clear
    EXPECT_NEAR(pixel(50, 30)[3], 153, 2);      // the box at 60 %
    const uint8_t* white = pixel(width / 2, height / 2);
    EXPECT_EQ(white[3], 255);
    EXPECT_GE(std::min({white[0], white[1], white[2]}), 250);
  }
  EXPECT_TRUE(engine::WaitForReaper(testsupport::kHangMs));
}

}  // namespace
