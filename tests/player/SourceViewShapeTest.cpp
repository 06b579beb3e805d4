// The crop views (the Basic editor's source view, the Pro editor's crop
// window) show the item's whole source in the shape a player shows it: a
// square in the picture is square there, as in the result view beside it,
// for a clip its file turns (a phone's portrait clip), for non-square pixels
// and for both at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <ostream>
#include <string>

#include "PlayerSupport.h"
#include "QtTestApp.h"
#include "cutengine/CutEngine.h"

namespace {

using namespace playertest;
using testsupport::kHangMs;

// The clip's length on the timeline, in microseconds.
constexpr int64_t kClipLength = 2000000;
// Of the square's 60 to 120 view pixels a side: a pixel of smoothing at
// each edge, and the frame's rounding.
constexpr double kMostShapeError = 0.06;
// A shorter light run is not the square yet (the view is black until the
// first picture comes).
constexpr int kLeastSide = 20;

struct SquareSource {
  const char* fixture;  // a white square in the middle of a dark picture
  const char* name;
};
void PrintTo(const SquareSource& source, std::ostream* out) { *out << source.fixture; }
const SquareSource kSquareSources[] = {
    {"square169.mp4", "Landscape"},           {"square43.mp4", "FourByThree"},
    {"square-rot90.mp4", "Turned"},           {"square-sar43.mp4", "WidePixels"},
    {"square-sar43-rot90.mp4", "TurnedWidePixels"},
};

// The square where it covers the middle of what `view` shows (the picture is
// centred in the view, the square in the picture). Saved for a person to look
// at where CUTDESK_SCREENSHOT_DIR names a folder.
testsupport::RunSize SquareIn(QWidget* view, const QString& saveAs) {
  const QImage shown = Shown(view).convertToFormat(QImage::Format_RGB32);
  const QString folder = qEnvironmentVariable("CUTDESK_SCREENSHOT_DIR");
  if (!folder.isEmpty() && QDir().mkpath(folder)) shown.save(folder + "/" + saveAs);
  return testsupport::LightRunsThrough(shown.constBits(), shown.width(), shown.height(),
                                       static_cast<int>(shown.bytesPerLine()), shown.width() / 2, shown.height() / 2);
}

class SourceView : public PreviewCases<SquareSource> {};

TEST_P(SourceView, AKnownSquareIsSquareInTheCropViewAsInTheResultView) {
  const SquareSource& source = GetParam();
  const int id = AddMedia(source.fixture, 0, kClipLength, 0);
  ASSERT_GT(id, 0);
  auto cropHost = MakeHost();
  auto resultHost = MakeHost();
  ASSERT_EQ(CutEngineRender_Item(id, 0, cropHost.get(), resultHost.get()), 0);
  ASSERT_EQ(CutEngineRenderPause(), 0);
  const struct {
    QWidget* host;
    const char* name;
  } views[] = {{cropHost.get(), "crop"}, {resultHost.get(), "result"}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    QWidget* view = ViewIn(v.host);
    ASSERT_NE(view, nullptr);
    const QString saveAs = QString("%1-%2.png").arg(source.name, v.name);
    testsupport::RunSize square;
    EXPECT_TRUE(SpinUntil(kHangMs, [&] {
      square = SquareIn(view, saveAs);
      return square.width >= kLeastSide || square.height >= kLeastSide;
    })) << "no square in the middle of the view";
    ASSERT_GT(square.height, 0);
    EXPECT_NEAR(double(square.width) / square.height, 1.0, kMostShapeError)
        << "the square is " << square.width << " x " << square.height << " view pixels";
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceView, ::testing::ValuesIn(kSquareSources),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
