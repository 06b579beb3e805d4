// Previews through the converter layer on real media: the end flag, position
// and seek, the snapshot picture, live edits reaching the engine, a crop
// dragged in the crop view, and the release during a preview.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "LayerItems.h"
#include "QtEvents.h"
#include "Reelshift.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "cutengine/CutEngine.h"

namespace {

using reelshift::MediaItem;
using reelshifttest::ItemOf;
using testsupport::MakeHost;
using testsupport::Spin;
using testsupport::SpinUntil;
using testsupport::ViewIn;

using testsupport::kHangMs;

constexpr int64_t kSecond = 1000000;

int g_cropCalls = 0;
void OnCropRead() { ++g_cropCalls; }

class ReelshiftPreview : public ::testing::Test {
 protected:
  void SetUp() override { g_cropCalls = 0; }
  void TearDown() override {
    Reelshift_Abort();
    Reelshift_Destory();
  }
  // Starts the preview as the editor does and waits until it moves.
  void Start(MediaItem* items, int count, bool withCropView) {
    crop_ = withCropView ? MakeHost() : nullptr;
    ASSERT_EQ(Reelshift_Render(items, view_.get(), 406, 258, count, crop_ ? crop_.get() : nullptr, 406, 258), 0);
    Reelshift_SetReadCropDataFunction(OnCropRead);
    ASSERT_TRUE(SpinUntil(kHangMs, [] { return Reelshift_GetCurrentTime() >= 300000; }));
  }
  static int FirstId() { return CutEngine_GetTimelineItemIDByIndex(0, 0); }

  TestApplication<QApplication> app_;
  std::unique_ptr<QWidget> view_ = MakeHost();
  std::unique_ptr<QWidget> crop_;
};

TEST_F(ReelshiftPreview, IsEndWhilePlayingPausedAndAfterTheEnd) {
  EXPECT_EQ(Reelshift_IsEnd(), 0);  // idle
  MediaItem item = ItemOf("red.mp4", 0, 2 * kSecond);
  Start(&item, 1, false);
  EXPECT_EQ(Reelshift_GetDuration(), 2 * kSecond);
  EXPECT_EQ(Reelshift_IsEnd(), 1);
  ASSERT_EQ(Reelshift_Pause(), 0);
  const int64_t paused = Reelshift_GetCurrentTime();
  Spin(400);
  EXPECT_EQ(Reelshift_IsEnd(), 1);
  EXPECT_LT(Reelshift_GetCurrentTime() - paused, 150000);
  ASSERT_EQ(Reelshift_Resume(), 0);
  EXPECT_TRUE(SpinUntil(kHangMs, [] { return Reelshift_IsEnd() == 0; }));
  EXPECT_GE(Reelshift_GetCurrentTime(), 1 * kSecond);
}

TEST_F(ReelshiftPreview, IsEndAfterAbortAndHarmlessCallsWhenIdle) {
  MediaItem item = ItemOf("red.mp4", 0, 4 * kSecond);
  Start(&item, 1, false);
  Reelshift_Abort();
  EXPECT_EQ(Reelshift_IsEnd(), 0);
  // Idle: these do nothing and say so.
  Reelshift_Destory();
  EXPECT_EQ(Reelshift_RenderSeek(kSecond), 0);
  EXPECT_EQ(Reelshift_Pause(), 0);
  EXPECT_EQ(Reelshift_Resume(), 0);
  Reelshift_Render_SetCrop(1, 1, 10, 10);
  Spin(50);
  EXPECT_EQ(Reelshift_GetCurrentTime(), 0);
  EXPECT_EQ(Reelshift_GetDuration(), 0);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0, a = 0, b = 0;
  EXPECT_EQ(Reelshift_GetCurrentBitmap(&pixels, &w, &h, &a, &b), -1);
  EXPECT_EQ(g_cropCalls, 0);
}

TEST_F(ReelshiftPreview, PositionAdvancesAndSeekMovesIt) {
  MediaItem items[2] = {ItemOf("red.mp4", 0, 3 * kSecond), ItemOf("blue.mp4", 0, 3 * kSecond)};
  Start(items, 2, false);
  EXPECT_EQ(Reelshift_GetDuration(), 6 * kSecond);
  const int64_t before = Reelshift_GetCurrentTime();
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return Reelshift_GetCurrentTime() > before; }));
  ASSERT_EQ(Reelshift_RenderSeek(4 * kSecond), 0);
  EXPECT_TRUE(SpinUntil(kHangMs, [] { return Reelshift_GetCurrentTime() >= 4 * kSecond; }));
  EXPECT_LT(Reelshift_GetCurrentTime(), 6 * kSecond);
}

// A snapshot is the previewed file's own picture at its shown size (display
// matrix and sample aspect applied), with the item's rotation, in x, R, G, B
// order; not the 406 x 258 preview frame.
TEST_F(ReelshiftPreview, CurrentBitmapIsTheSourcePictureAtItsOwnSizeInXRGBOrder) {
  struct Case {
    const char* fixture;
    int rotation;
    int width, height;
    const char* quadrants;  // top left, top right, bottom left, bottom right; null: flat 0xC82828
  };
  const Case cases[] = {
      {"red.mp4", 0, 320, 240, nullptr},
      {"quad169.mp4", 90, 180, 320, "GWRB"},
      {"rot90.mp4", 0, 180, 320, "GWRB"},
      {"anamorphic.ts", 0, 1024, 576, "RGBW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    MediaItem item = ItemOf(c.fixture, 0, kSecond);
    item.m_RotateAngle = c.rotation;
    Start(&item, 1, false);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0, a = 0, b = 0;
    ASSERT_TRUE(SpinUntil(kHangMs, [&] {
      w = item.m_Info.m_Width, h = item.m_Info.m_Height;  // preset as the editor does
      if (Reelshift_GetCurrentBitmap(&pixels, &w, &h, &a, &b) != 0) return false;
      const unsigned char* p = pixels + (h / 4 * w + w / 4) * 4;  // decoded: no longer black
      return std::max({p[1], p[2], p[3]}) > 150;
    }));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    if (c.quadrants == nullptr) {
      const unsigned char* p = pixels + (h / 2 * w + w / 2) * 4;  // x, R, G, B
      EXPECT_NEAR(p[1], 0xC8, 16);
      EXPECT_NEAR(p[2], 0x28, 16);
      EXPECT_NEAR(p[3], 0x28, 16);
    } else {
      std::vector<unsigned char> bgra(static_cast<size_t>(w) * h * 4);
      for (size_t i = 0; i < bgra.size(); i += 4) {
        bgra[i] = pixels[i + 3];
        bgra[i + 1] = pixels[i + 2];
        bgra[i + 2] = pixels[i + 1];
        bgra[i + 3] = 0xFF;
      }
      EXPECT_EQ(testsupport::QuadrantColours(bgra.data(), w * 4, 0, 0, w, h), c.quadrants);
    }
    Reelshift_Abort();
    Reelshift_Destory();
  }
}

// A snapshot whose picture cannot be decoded (its file went after the
// preview opened it) fails, in one call and in steps: the preview frame
// never stands in for the file's picture.
TEST_F(ReelshiftPreview, ASnapshotWhosePictureCannotBeDecodedFails) {
  testsupport::TempDir dir;
  const std::string path = dir.File("gone.mp4");
  ASSERT_EQ(testsupport::Run({"cp", testsupport::Fixture("clip.mp4"), path}).status, 0);
  MediaItem item = reelshifttest::ItemOfFile(path, 0, 4 * kSecond);
  Start(&item, 1, false);
  ASSERT_EQ(::unlink(path.c_str()), 0);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0, a = 0, b = 0;
  EXPECT_EQ(Reelshift_GetCurrentBitmap(&pixels, &w, &h, &a, &b), -1) << w << " x " << h;
  void* request = Reelshift_BeginCurrentBitmap();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(Reelshift_DecodeCurrentBitmap(request), -1);
  EXPECT_EQ(Reelshift_EndCurrentBitmap(request, &pixels, &w, &h), -1) << w << " x " << h;
}

// The preview's frame (406 x 258, what the view draws) of a 4:3 clip has
// bars left and right (columns 0-30 and 375-405): colour adjustments lift
// the picture and leave them black.
TEST_F(ReelshiftPreview, ColourAdjustmentsLeaveTheBarsBlack) {
  MediaItem item = ItemOf("red.mp4", 0, 4 * kSecond);
  item.m_brightness = 50;
  item.m_Contrast = -40;
  Start(&item, 1, false);
  void* frame = nullptr;
  int w = 0, h = 0, stride = 0, order = 0;
  auto pixel = [&](int x, int y) { return static_cast<const unsigned char*>(frame) + y * stride + x * 4; };
  ASSERT_TRUE(SpinUntil(kHangMs, [&] {
    order = 0;
    if (CutEngineGetCurrentBitmap(&frame, &w, &h, &stride, &order) != 0 || w != 406 || h != 258) return false;
    return pixel(203, 129)[2] > 150;  // decoded: the red picture is there
  }));
  for (int x : {10, 395}) {
    const unsigned char* p = pixel(x, 129);
    EXPECT_EQ(p[0] + p[1] + p[2], 0) << "bar at " << x << ": " << int(p[2]) << " " << int(p[1]) << " " << int(p[0]);
  }
  EXPECT_GT(pixel(203, 129)[1], 60) << "the picture is lifted (green 40 before)";
}

TEST_F(ReelshiftPreview, LiveEditsReachTheEngineOnTheNextTurn) {
  MediaItem item = ItemOf("red.mp4", 0, 4 * kSecond);
  Start(&item, 1, false);
  const int id = FirstId();
  ASSERT_GT(id, 0);
  // The editor rewrites its item around the crop call, as its bridge does.
  item.m_brightness = 40;
  item.m_RotateAngle = 90;
  item.m_EffectID = 1036;
  Reelshift_Render_SetCrop(10, 20, 100, 120);
  item.m_cropX = 10, item.m_cropY = 20, item.m_cropW = 100, item.m_cropH = 120;
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(CutEngine_GetCropRect(id, &x, &y, &w, &h), 0);  // the crop at once
  EXPECT_EQ(x, 10);
  EXPECT_EQ(h, 120);
  int sat = 0, bright = 0, contrast = 0, view = 0;
  ASSERT_EQ(CutEngine_GetAjust(id, &sat, &bright, &contrast, &view), 0);
  EXPECT_EQ(bright, 0);  // the rest on the next turn
  Spin(50);
  ASSERT_EQ(CutEngine_GetAjust(id, &sat, &bright, &contrast, &view), 0);
  EXPECT_EQ(bright, 40);
  int angle = 0, fx = 0, fy = 0;
  ASSERT_EQ(CutEngine_GetVideoRotate(id, &angle, &fx, &fy), 0);
  EXPECT_EQ(angle, 90);
  EXPECT_EQ(CutEngine_GetEffectCount(id), 1);
  item.m_EffectID = 0;
  Reelshift_Render_SetCrop(10, 20, 100, 120);
  Spin(50);
  EXPECT_EQ(CutEngine_GetEffectCount(id), 0);
  EXPECT_EQ(g_cropCalls, 0);  // the layer's own crop calls never call back
  EXPECT_EQ(Reelshift_IsEnd(), 1);
}

// A source pixel's place in a view that shows the whole source (sw x sh) in
// proportion, centred with bars.
QPointF InPicture(const QWidget* view, int x, int y, int sw, int sh) {
  double w = view->width(), h = w * sh / sw;
  if (h > view->height()) h = view->height(), w = h * sw / sh;
  const double left = (view->width() - w) / 2, top = (view->height() - h) / 2;
  return {left + x * w / sw, top + y * h / sh};
}

TEST_F(ReelshiftPreview, ADragInTheCropViewWritesTheFirstItemAndCallsOnce) {
  MediaItem items[2] = {ItemOf("red.mp4", 0, 4 * kSecond), ItemOf("blue.mp4", 0, 2 * kSecond)};
  items[0].m_cropX = 32, items[0].m_cropY = 24, items[0].m_cropW = 256, items[0].m_cropH = 192;
  Start(items, 2, true);
  QWidget* cropView = ViewIn(crop_.get());
  ASSERT_NE(cropView, nullptr);
  // The crop's top-left corner in view units, dragged 20 points inwards.
  const QPointF corner = InPicture(cropView, 32, 24, 320, 240);
  const int x = int(corner.x()), y = int(corner.y());
  testsupport::Hover(cropView, x + 2, y + 2);
  testsupport::Press(cropView, x + 2, y + 2);
  testsupport::DragTo(cropView, x + 22, y + 22);
  testsupport::Release(cropView, x + 22, y + 22);
  Spin(20);
  EXPECT_EQ(g_cropCalls, 1);
  int cx = 0, cy = 0, cw = 0, ch = 0;
  ASSERT_EQ(CutEngine_GetCropRect(FirstId(), &cx, &cy, &cw, &ch), 0);
  EXPECT_GT(cx, 32);
  EXPECT_EQ(items[0].m_cropX, cx);
  EXPECT_EQ(items[0].m_cropY, cy);
  EXPECT_EQ(items[0].m_cropW, cw);
  EXPECT_EQ(items[0].m_cropH, ch);
  EXPECT_EQ(items[1].m_cropX, 0);  // the second item is not touched
  // A crop set through the layer does not call back.
  Reelshift_Render_SetCrop(0, 0, 160, 120);
  Spin(50);
  EXPECT_EQ(g_cropCalls, 1);
}

TEST_F(ReelshiftPreview, DraggingOneCornerLeavesTheOppositeEdgesExactlyWhereTheyWere) {
  // The 320 x 240 source, shown 4:3 in the view: the top-left corner dragged
  // inwards moves the left and top edges only, whatever the rounding between
  // the view, the frame and the source.
  const struct {
    int x, y, w, h;
  } crops[] = {{0, 0, 320, 240}, {32, 24, 256, 192}, {7, 5, 301, 229}};
  for (const auto& c : crops) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    MediaItem item = ItemOf("red.mp4", 0, 4 * kSecond);
    item.m_cropX = c.x, item.m_cropY = c.y, item.m_cropW = c.w, item.m_cropH = c.h;
    Start(&item, 1, true);
    QWidget* cropView = ViewIn(crop_.get());
    ASSERT_NE(cropView, nullptr);
    const QPointF corner = InPicture(cropView, c.x, c.y, 320, 240);
    testsupport::Hover(cropView, corner.x() + 2, corner.y() + 2);
    testsupport::Press(cropView, corner.x() + 2, corner.y() + 2);
    testsupport::DragTo(cropView, corner.x() + 40, corner.y() + 30);
    testsupport::Release(cropView, corner.x() + 40, corner.y() + 30);
    Spin(20);
    EXPECT_GT(item.m_cropX, c.x + 20);
    EXPECT_GT(item.m_cropY, c.y + 15);
    EXPECT_EQ(item.m_cropX + item.m_cropW, c.x + c.w);
    EXPECT_EQ(item.m_cropY + item.m_cropH, c.y + c.h);
    Reelshift_Abort();
    Reelshift_Destory();
  }
}

TEST_F(ReelshiftPreview, ReleaseDuringAPreviewLeavesItRunning) {
  MediaItem item = ItemOf("red.mp4", 0, 4 * kSecond);
  Start(&item, 1, false);
  // A probe's bridge releases the layer while the preview plays.
  reelshift::DECODER_INFO* info = nullptr;
  ASSERT_EQ(Reelshift_GetMediaInfo(testsupport::Fixture("clip.mp4").c_str(), "", &info, 0), 0);
  Reelshift_Destory();
  Reelshift_Destory();
  EXPECT_EQ(Reelshift_IsEnd(), 1);
  const int64_t now = Reelshift_GetCurrentTime();
  EXPECT_TRUE(SpinUntil(kHangMs, [&] { return Reelshift_GetCurrentTime() > now + 200000; }));
  Reelshift_Abort();
  Reelshift_Destory();
  Reelshift_Destory();
  EXPECT_EQ(Reelshift_IsEnd(), 0);
  EXPECT_EQ(Reelshift_GetDuration(), 0);
}

}  // namespace
