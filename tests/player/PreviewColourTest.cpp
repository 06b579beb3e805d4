// The preview shows the source's colour: the picture the preview view draws
// of SMPTE bars, in sources of either standard, tagged or not, in video or full
// range, and in BT.2020 SDR, shows every bar as the source decoded with its own
// colour does (rendered in BT.709 primaries where its own are others).
#include <gtest/gtest.h>

#include <QImage>

#include "ColourBars.h"
#include "PlayerSupport.h"
#include "QtTestApp.h"
#include "cutengine/CutEngine.h"

namespace {

using namespace playertest;
using testsupport::BarsSource;
using testsupport::kHangMs;

// Of one level for the source's own decoding, rounding in the conversion and
// the view's scaling.
constexpr int kMostBarError = 3;

class PreviewColour : public PreviewCases<BarsSource> {};

TEST_P(PreviewColour, TheViewShowsTheSourcesBars) {
  const BarsSource& source = GetParam();
  const testsupport::BarColours expected = testsupport::BarsOfSource(source);
  ASSERT_TRUE(expected.found);
  ASSERT_GT(AddMedia(source.fixture, 0, 600000, 0), 0);
  auto host = MakeHost();
  ASSERT_EQ(CutEngineRender(0, host.get(), nullptr), 0);
  ASSERT_EQ(CutEngineRenderPause(), 0);
  QWidget* view = ViewIn(host.get());
  ASSERT_NE(view, nullptr);
  // Paused at the start, the view shows the first picture once its decoder
  // has delivered it (black before).
  testsupport::BarColours shown;
  EXPECT_TRUE(SpinUntil(kHangMs, [&] {
    const QImage image = Shown(view).convertToFormat(QImage::Format_ARGB32);
    shown = testsupport::BarsInPicture(image.constBits(), image.width(), image.height(),
                                       static_cast<int>(image.bytesPerLine()));
    return testsupport::WorstBarError(shown, expected) <= kMostBarError;
  })) << "shown " << shown.Describe() << "\nsource " << expected.Describe();
  std::printf("[ bars ] %s: preview %d\n", source.fixture, testsupport::WorstBarError(shown, expected));
}

INSTANTIATE_TEST_SUITE_P(Sources, PreviewColour, ::testing::ValuesIn(testsupport::BarsSources()),
                         [](const auto& info) { return testsupport::BarsSourceName(info.param); });

}  // namespace
