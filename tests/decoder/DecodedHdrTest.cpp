// HDR sources shown as an SDR screen shows them: the thumbnail and the
// decoder's pictures in both ring formats, at the source's size and at sizes
// of either standard (what previews and exports take), come within a few
// levels of ffmpeg's own rendering of the file (zscale and Hable's curve),
// not grey and washed out as the file's numbers read as SDR would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChildReaper.h"
#include "ColourBars.h"
#include "FirstPicture.h"
#include "PlanarPreview.h"
#include "SdrRendering.h"
#include "ShareLayout.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using decodertest::FirstPicture;
using testsupport::FlatPatchDifference;
using testsupport::PatchDifference;
using testsupport::ShownPixels;
using testsupport::SdrRenderingOf;

constexpr int kMaxLevels = 10;  // from ffmpeg's rendering, in 8-bit RGB levels


// Checks `got` against ffmpeg's rendering at its size: near it over most of
// the picture's flat patches.
void ExpectRenderedAsFfmpeg(const std::string& path, const ShownPixels& got, const char* what) {
  SCOPED_TRACE(what);
  const ShownPixels expected = SdrRenderingOf(path, got.width, got.height);
  ASSERT_FALSE(expected.bgra.empty());
  const PatchDifference d = FlatPatchDifference(expected, got);
  EXPECT_GE(d.flatPatches * 3, d.patches) << d.Describe();
  EXPECT_LE(d.worst, kMaxLevels) << d.Describe();
  std::printf("[ hdr ] %s %s: %s\n", path.substr(path.rfind('/') + 1).c_str(), what, d.Describe().c_str());
}

class DecodedHdr : public ::testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { EXPECT_TRUE(engine::WaitForReaper(testsupport::kHangMs)); }
};

TEST_P(DecodedHdr, ThumbnailAndDecodedPicturesAreRenderedForSdr) {
  const std::string path = testsupport::Fixture(GetParam());
  testsupport::TempDir dir;
  const std::string thumbnail = dir.File("t.png");
  DECODER_INFO info{};
  ASSERT_EQ(CutEngine_GetMediaInfo(path.c_str(), thumbnail.c_str(), &info), 0);
  ASSERT_EQ(info.m_Width, 320);
  ASSERT_EQ(info.m_Height, 180);

  const testsupport::Picture small = testsupport::ReadPicture(thumbnail);
  ShownPixels inThumbnail{small.width, small.height, {small.pixels.begin(), small.pixels.end()}};
  ExpectRenderedAsFfmpeg(path, inThumbnail, "thumbnail");

  ShownPixels composed{320, 180, FirstPicture(path, info, 320, 180, kPictureBgra)};
  ASSERT_FALSE(composed.bgra.empty());
  ExpectRenderedAsFfmpeg(path, composed, "32-bit");

  // The fault this mends: the file's numbers read as SDR are far off.
  const PatchDifference plain = FlatPatchDifference(SdrRenderingOf(path, 320, 180), testsupport::PictureInFile(path));
  EXPECT_GT(plain.worst, 3 * kMaxLevels) << plain.Describe();

  struct Size {
    int width, height;
  };
  for (const Size size : {Size{320, 180}, Size{640, 360}, Size{1280, 720}}) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    const std::vector<uint8_t> planes = FirstPicture(path, info, size.width, size.height, kPictureYuv420);
    ASSERT_FALSE(planes.empty()) << name;
    ExpectRenderedAsFfmpeg(path,
                           testsupport::PictureInPlanes(planes.data(), size.width, size.height,
                                                        testsupport::StandardOfSize(size.width, size.height)),
                           ("4:2:0 " + name).c_str());
    // The export's preview of such pictures.
    ShownPixels previewed{size.width, size.height, std::vector<uint8_t>(size_t(size.width) * size.height * 4)};
    cutexport::Yuv420ToBgra(planes.data(), size.width, size.height, previewed.bgra.data());
    ExpectRenderedAsFfmpeg(path, previewed, ("export preview " + name).c_str());
  }
}

// A picture smaller than its source is rendered for SDR at the size it is
// delivered at, so that only its colour changes after: every pixel of each
// row is written whatever the width (FFmpeg's converters write rows in
// groups of 8 pixels; the right 6 pixels of a 406-pixel row were left out,
// transparent in the preview).
TEST_P(DecodedHdr, SmallerPicturesAreWrittenToTheirLastColumn) {
  const std::string path = testsupport::Fixture(GetParam());
  DECODER_INFO info{};
  ASSERT_EQ(CutEngine_GetMediaInfo(path.c_str(), "", &info), 0);
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{150, 84}, Size{206, 116}, Size{160, 90}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const std::vector<uint8_t> pixels = FirstPicture(path, info, size.width, size.height, kPictureBgra);
    ASSERT_EQ(pixels.size(), size_t(size.width) * size.height * 4);
    int unwritten = 0, firstColumn = size.width;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        if (pixels[(size_t(y) * size.width + x) * 4 + 3] == 255) continue;
        ++unwritten;
        firstColumn = std::min(firstColumn, x);
      }
    }
    EXPECT_EQ(unwritten, 0) << "transparent from column " << firstColumn;
  }
}

INSTANTIATE_TEST_SUITE_P(Transfers, DecodedHdr, ::testing::ValuesIn(testsupport::kHdrFixtures),
                         [](const auto& info) { return std::string(info.param).substr(4, 3) == "pq." ? "Pq" : "Hlg"; });

}  // namespace
