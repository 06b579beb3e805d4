// Captions in exports: a caption is drawn as the preview shows it, at every
// output size: its text takes the same share of the frame's height and stands
// at the same place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "MediaMeasure.h"
#include "PreviewFormat.h"
#include "TestSupport.h"

namespace {

// The bounds of the caption's red text in a picture, in pixels.
struct Bounds {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  double height() const { return bottom - top + 1; }
  double middleX() const { return (left + right) / 2.0; }
  double middleY() const { return (top + bottom) / 2.0; }
};

Bounds RedText(const uint8_t* bgra, int width, int height) {
  Bounds b;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = bgra + (static_cast<size_t>(y) * width + x) * 4;
      if (p[2] < 128 || p[1] > 96 || p[0] > 96) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  return b;
}

class ExportCaption : public testsupport::EngineExportTest {};

TEST_F(ExportCaption, ACaptionKeepsItsShareOfTheFrameAtEveryOutputSize) {
  struct Case {
    int width, height;
  } cases[] = {{engine::kPreviewWidth, engine::kPreviewHeight}, {640, 360}, {1920, 1080}};
  double previewShare = 0, previewMiddleX = 0, previewMiddleY = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CutEngineDestory();
    // A caption in the middle of the frame, in the template's red, 32 points.
    const int caption = CutEngine_AddSubTitleItem(99000, 0, 1000000);
    ASSERT_GT(caption, 0);
    ASSERT_EQ(CutEngine_setSubtitleEffectText(caption, "Caption Hg"), 0);
    ASSERT_EQ(CutEngine_setSubtitleEffectFontSize(caption, 32), 0);
    const std::string out = dir_.File("caption-" + std::to_string(c.height) + ".mp4");
    ConvertOpts options = testsupport::Mp4Options(out, c.width, c.height);
    options.settings.videoBitRate = 8000000;
    ASSERT_EQ(testsupport::ExportAndWait(options), CUTENGINE_CONVERT_FINISHED);

    Bounds text;
    ASSERT_TRUE(testsupport::ForEachPicture(out, [&](double, const uint8_t* bgra, int width, int height) {
      if (text.right < 0) text = RedText(bgra, width, height);
    }));
    ASSERT_GE(text.right, 0) << "no caption drawn";
    const double share = text.height() / c.height;
    std::printf("%dx%d: caption %.0f px high, %.3f of the frame, middle at %.3f, %.3f\n", c.width, c.height,
                text.height(), share, text.middleX() / c.width, text.middleY() / c.height);
    if (c.width == engine::kPreviewWidth) {
      previewShare = share;
      previewMiddleX = text.middleX() / c.width;
      previewMiddleY = text.middleY() / c.height;
      continue;
    }
    EXPECT_NEAR(share / previewShare, 1.0, 0.1);
    EXPECT_NEAR(text.middleX() / c.width, previewMiddleX, 0.02);
    EXPECT_NEAR(text.middleY() / c.height, previewMiddleY, 0.02);
  }
}

}  // namespace
