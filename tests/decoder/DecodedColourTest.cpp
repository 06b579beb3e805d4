// Decoded pictures in the source's colour: the thumbnail, and the decoder's
// pictures in both ring formats, show the SMPTE bars of sources of either
// standard, tagged or not, in video or full range, as the source decoded with
// its own colour shows them (a BT.2020 SDR source: as ffmpeg's zscale renders
// it in BT.709 primaries). 4:2:0 pictures hold the standard of their own
// size (BT.709 from 720 lines or 1280 columns up, BT.601 below) in video
// range, whatever the source's: a plain export hands them to the encoder as
// they are, and its preview reads them so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ChildReaper.h"
#include "ColourBars.h"
#include "FirstPicture.h"
#include "PlanarPreview.h"
#include "ShareLayout.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using decodertest::FirstPicture;
using testsupport::BarsSource;
using testsupport::Fixture;
using testsupport::WorstBarError;

// Of one level for the source's own decoding and rounding in each conversion.
constexpr int kMostBarError = 3;


class DecodedColour : public ::testing::TestWithParam<BarsSource> {
 protected:
  void TearDown() override { EXPECT_TRUE(engine::WaitForReaper(testsupport::kHangMs)); }
};

TEST_P(DecodedColour, ThumbnailAndDecodedPicturesShowTheSourcesBars) {
  const BarsSource& source = GetParam();
  const std::string path = Fixture(source.fixture);
  const testsupport::BarColours expected = testsupport::BarsOfSource(source);
  ASSERT_TRUE(expected.found);
  testsupport::TempDir dir;
  const std::string thumbnail = dir.File("t.png");
  DECODER_INFO info{};
  ASSERT_EQ(CutEngine_GetMediaInfo(path.c_str(), thumbnail.c_str(), &info), 0);
  ASSERT_EQ(info.m_Width, source.width);
  ASSERT_EQ(info.m_Height, source.height);

  const testsupport::Picture small = testsupport::ReadPicture(thumbnail);
  const testsupport::BarColours inThumbnail = testsupport::BarsInPicture(
      reinterpret_cast<const uint8_t*>(small.pixels.data()), small.width, small.height, small.width * 4);
  EXPECT_LE(WorstBarError(inThumbnail, expected), kMostBarError)
      << "thumbnail " << inThumbnail.Describe() << "\nsource " << expected.Describe();

  const std::vector<uint8_t> bgra = FirstPicture(path, info, source.width, source.height, kPictureBgra);
  ASSERT_FALSE(bgra.empty());
  const testsupport::BarColours composed =
      testsupport::BarsInPicture(bgra.data(), source.width, source.height, source.width * 4);
  EXPECT_LE(WorstBarError(composed, expected), kMostBarError)
      << "32-bit " << composed.Describe() << "\nsource " << expected.Describe();

  // 4:2:0 at the source's size and at a size of each standard.
  struct Size {
    int width, height;
  };
  int worst = std::max(WorstBarError(inThumbnail, expected), WorstBarError(composed, expected));
  std::string table;
  for (const Size size : {Size{source.width, source.height}, Size{640, 360}, Size{1280, 720}}) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(name);
    const std::vector<uint8_t> planes = FirstPicture(path, info, size.width, size.height, kPictureYuv420);
    ASSERT_FALSE(planes.empty());
    const testsupport::BarColours planar =
        testsupport::BarsInPlanes(planes.data(), size.width, size.height, testsupport::StandardOfSize(size.width, size.height));
    EXPECT_LE(WorstBarError(planar, expected), kMostBarError)
        << "4:2:0 " << planar.Describe() << "\nsource " << expected.Describe();
    // The export's preview of such pictures reads them in the same standard.
    std::vector<uint8_t> previewed(static_cast<size_t>(size.width) * size.height * 4);
    cutexport::Yuv420ToBgra(planes.data(), size.width, size.height, previewed.data());
    const testsupport::BarColours preview =
        testsupport::BarsInPicture(previewed.data(), size.width, size.height, size.width * 4);
    EXPECT_LE(WorstBarError(preview, expected), kMostBarError)
        << "export preview " << preview.Describe() << "\nsource " << expected.Describe();
    worst = std::max({worst, WorstBarError(planar, expected), WorstBarError(preview, expected)});
    table += " 4:2:0 " + name + " " + std::to_string(WorstBarError(planar, expected)) + ", its export preview " +
             std::to_string(WorstBarError(preview, expected)) + ";";
  }
  std::printf("[ bars ] %s: thumbnail %d, 32-bit %d;%s worst of all %d\n", source.fixture,
              WorstBarError(inThumbnail, expected), WorstBarError(composed, expected), table.c_str(), worst);
}

// A source already in the standard of its size, asked for at that size, is
// handed over as it was decoded, byte for byte: a plain export of it copies
// its pictures and converts nothing.
TEST(DecodedColourPassThrough, ASourceInItsStandardAtItsOwnSizeIsLeftAsItIs) {
  for (const char* fixture : {"bars-hd709.mp4", "bars-sd.mp4", "bars-hd.mp4"}) {
    SCOPED_TRACE(fixture);
    const std::string path = Fixture(fixture);
    DECODER_INFO info{};
    ASSERT_EQ(CutEngine_GetMediaInfo(path.c_str(), "", &info), 0);
    const std::vector<uint8_t> planes = FirstPicture(path, info, info.m_Width, info.m_Height, kPictureYuv420);
    const testsupport::CommandResult decoded =
        testsupport::Run({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo",
                          "-pix_fmt", "yuv420p", "-"});
    ASSERT_EQ(decoded.status, 0);
    ASSERT_EQ(planes.size(), decoded.output.size());
    EXPECT_TRUE(std::equal(planes.begin(), planes.end(), decoded.output.begin(),
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
  }
  EXPECT_TRUE(engine::WaitForReaper(testsupport::kHangMs));
}

INSTANTIATE_TEST_SUITE_P(Sources, DecodedColour, ::testing::ValuesIn(testsupport::BarsSources()),
                         [](const auto& info) { return testsupport::BarsSourceName(info.param); });

}  // namespace
