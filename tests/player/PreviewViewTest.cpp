// The preview view inside a host widget: the frame it shows, its redraw timer
// or its redraw on each new frame, its mouse editing and its hand-over of frames between threads. Built twice:
// with offscreen Qt (the painted-image view) and, under Xvfb, with OpenGL.
#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLWidget>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "QtTestApp.h"
#include "TestSupport.h"
#include "VideoRender.h"

#ifndef PLAYER_EXPECT_GL
#define PLAYER_EXPECT_GL 0
#endif

namespace {

using playertest::App;
using render::VideoRender;

constexpr int kW = 406;
constexpr int kH = 258;

QImage Grab(QWidget* view) {
  if (auto* gl = dynamic_cast<QOpenGLWidget*>(view)) return gl->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Largest difference of a colour byte between the view and the frame, over
// pixels away from the quadrant borders.
int LargestDifference(const QImage& shown, const std::vector<uint8_t>& frame) {
  int worst = 0;
  for (int y = 0; y < kH; ++y) {
    if (std::abs(y - kH / 2) < 3) continue;
    const uint8_t* row = shown.constScanLine(y);
    for (int x = 0; x < kW; ++x) {
      if (std::abs(x - kW / 2) < 3) continue;
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(int(row[x * 4 + c]) - int(frame[(static_cast<size_t>(y) * kW + x) * 4 + c])));
    }
  }
  return worst;
}

// Counts the paint events of the widget it filters.
struct PaintCounter : QObject {
  std::atomic<int> paints{0};
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A frame of one colour.
std::vector<uint8_t> FlatFrame(uint8_t blue, uint8_t green, uint8_t red) {
  return testsupport::SolidFrame(kW, kH, blue, green, red);
}

class PreviewViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    host = std::make_unique<QWidget>();
    host->resize(kW, kH);
    host->show();
    playertest::Spin(20);
  }
  std::unique_ptr<QWidget> host;
};

TEST_F(PreviewViewTest, ShowsTheFrameOverTheWholeHost) {
  VideoRender render;
  ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
  EXPECT_EQ(render.UsesOpenGL(), bool(PLAYER_EXPECT_GL));
  ASSERT_NE(render.View(), nullptr);
  EXPECT_EQ(render.View()->parentWidget(), host.get());
  EXPECT_EQ(render.View()->geometry(), QRect(0, 0, kW, kH));
  const std::vector<uint8_t> frame = playertest::QuadrantFrame(kW, kH);
  render.PutFrame(frame.data());
  render.StartTimer();
  playertest::Spin(120);
  const QImage shown = Grab(render.View());
  ASSERT_EQ(shown.size(), QSize(kW, kH));
  EXPECT_LE(LargestDifference(shown, frame), 2);
  // A transparent part of the frame is shown with its colour, not see-through.
  EXPECT_EQ(qAlpha(shown.pixel(kW / 4, kH * 3 / 4)), 255);
}

// The timer draws new frames, at most one per 50 ms beat however fast they
// come, and leaves a still frame alone (a paused preview costs no drawing).
TEST_F(PreviewViewTest, TheTimerDrawsNewFramesAndLeavesAStillOneAlone) {
  VideoRender render;
  ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
  PaintCounter counter;
  render.View()->installEventFilter(&counter);
  playertest::Spin(200);
  render.StartTimer();
  const std::vector<uint8_t> frame = playertest::QuadrantFrame(kW, kH);

  // One frame: it is drawn, once.
  playertest::Spin(300);
  const int unchanged = counter.paints.load();
  render.PutFrame(frame.data());
  ASSERT_TRUE(playertest::SpinUntil(10000, [&] { return counter.paints.load() > unchanged; }));
  const int drawn = counter.paints.load();
  playertest::Spin(500);
  EXPECT_EQ(counter.paints.load(), drawn) << "a still frame is drawn again";

  // A new frame always waiting (one every 5 ms): the view keeps drawing, but
  // no more often than its timer beats. A loaded machine only makes it draw
  // less often, so the count is bounded by the time it took, not a window.
  std::atomic<bool> stop{false};
  std::thread producer([&] {
    while (!stop.load()) {
      render.PutFrame(frame.data());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  QElapsedTimer clock;
  clock.start();
  const int before = counter.paints.load();
  const bool kept = playertest::SpinUntil(testsupport::kHangMs, [&] { return counter.paints.load() - before >= 12; });
  const int painted = counter.paints.load() - before;
  const qint64 elapsed = clock.elapsed();
  stop = true;
  producer.join();
  EXPECT_TRUE(kept) << painted << " drawings in " << elapsed << " ms";
  // Qt may fire a 50 ms timer up to 5 % early.
  EXPECT_LE(painted, elapsed / 47 + 2) << painted << " drawings in " << elapsed << " ms";
  render.View()->removeEventFilter(&counter);
}

// The player's views: each frame put from another thread is drawn (the next
// frame is put once the view has drawn the one before), and the last one is
// what the view shows; without new frames the view is not drawn again.
TEST_F(PreviewViewTest, DrawingEachFrameDrawsEveryNewFrameAndOnlyThen) {
  VideoRender render;
  ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
  PaintCounter counter;
  render.View()->installEventFilter(&counter);
  render.DrawEachFrame();
  playertest::Spin(200);
  const int idle = counter.paints.load();
  playertest::Spin(300);
  EXPECT_EQ(counter.paints.load(), idle) << "drawn without a new frame";

  constexpr int kFrames = 20;
  std::atomic<int> undrawn{0};  // frames put but not followed by a drawing
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    for (int k = 1; k <= kFrames; ++k) {
      const int before = counter.paints.load();
      const std::vector<uint8_t> frame = FlatFrame(static_cast<uint8_t>(k * 12), 40, 200);
      render.PutFrame(frame.data());
      if (!testsupport::WaitUntil(testsupport::kHangMs, [&] { return counter.paints.load() > before; })) ++undrawn;
    }
    done = true;
  });
  EXPECT_TRUE(playertest::SpinUntil(testsupport::kHangMs * 2, [&] { return done.load(); }));
  feeder.join();
  EXPECT_EQ(undrawn.load(), 0);
  EXPECT_GE(counter.paints.load() - idle, kFrames);
  const QRgb shown = Grab(render.View()).pixel(kW / 2, kH / 2);
  EXPECT_NEAR(qBlue(shown), kFrames * 12, 2);
  EXPECT_NEAR(qRed(shown), 200, 2);

  const int after = counter.paints.load();
  playertest::Spin(300);
  EXPECT_EQ(counter.paints.load(), after) << "drawn again without a new frame";
  render.View()->removeEventFilter(&counter);
}

// The host takes the view away while another thread keeps putting frames
// into a view that draws each one: the frames land in the slot and nothing
// reaches the view that is gone.
TEST_F(PreviewViewTest, ViewGoneWhileFramesArriveIsHarmless) {
  VideoRender render;
  ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
  render.DrawEachFrame();
  std::atomic<bool> stop{false};
  std::atomic<int> put{0};
  std::thread feeder([&] {
    const std::vector<uint8_t> frame = FlatFrame(10, 20, 30);
    while (!stop.load()) {
      render.PutFrame(frame.data());
      ++put;
      std::this_thread::yield();
    }
  });
  EXPECT_TRUE(playertest::SpinUntil(testsupport::kHangMs, [&] { return put.load() > 50; }));
  host.reset();  // takes the view with it, frames still coming
  EXPECT_EQ(render.View(), nullptr);
  const int goneAt = put.load();
  EXPECT_TRUE(playertest::SpinUntil(testsupport::kHangMs, [&] { return put.load() > goneAt + 50; }));
  stop = true;
  feeder.join();
}

TEST_F(PreviewViewTest, MouseEditsTheRectangleAndReportsEachDrag) {
  VideoRender render;
  ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
  std::vector<QRect> edits;
  render.SetRectEditedHandler([&](int x, int y, int w, int h) { edits.emplace_back(x, y, w, h); });
  QWidget* view = render.View();

  // Before a rectangle is handed in the mouse edits nothing.
  playertest::Hover(view, 50, 40);
  playertest::Press(view, 50, 40);
  playertest::DragTo(view, 60, 50);
  playertest::Release(view, 60, 50);
  EXPECT_TRUE(edits.empty());

  render.SetCropRect(50, 40, 200, 150, 1920, 1080);
  playertest::Hover(view, 52, 43);  // the top-left handle
  EXPECT_NE(view->cursor().shape(), Qt::ArrowCursor);
  playertest::Press(view, 52, 43);
  playertest::DragTo(view, 30, 20);
  playertest::DragTo(view, 20, 10);
  playertest::Release(view, 20, 10);
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0], QRect(30, 20, 220, 170));
  EXPECT_EQ(edits[1], QRect(20, 10, 230, 180));

  // The interior moves the rectangle; the open hand shows.
  playertest::Hover(view, 100, 100);
  EXPECT_EQ(view->cursor().shape(), Qt::OpenHandCursor);
  playertest::Press(view, 100, 100);
  playertest::DragTo(view, 110, 95);
  EXPECT_EQ(edits.back(), QRect(30, 5, 230, 180));
}

TEST_F(PreviewViewTest, PointerIsScaledWhenTheHostIsNotTheFrameSize) {
  host->resize(kW * 2, kH * 2);
  VideoRender render;
  ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
  std::vector<QRect> edits;
  render.SetRectEditedHandler([&](int x, int y, int w, int h) { edits.emplace_back(x, y, w, h); });
  render.SetCropRect(100, 100, 100, 50, 0, 0);
  QWidget* view = render.View();
  playertest::Hover(view, 400, 300);  // frame (200, 150): bottom-right corner
  playertest::Press(view, 400, 300);
  playertest::DragTo(view, 440, 320);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0], QRect(100, 100, 120, 60));
}

// The Pro editor's preview (600 x 338) and the same view shortened by the
// caption panel: the 406 x 258 frame keeps its proportions, centred, black
// around it; the pointer is taken back into the frame where it is drawn.
TEST_F(PreviewViewTest, TheFrameKeepsItsProportionsInAHostOfAnotherShape) {
  const struct {
    QSize host;
    QRect shown;  // where the frame lies
  } cases[] = {
      {{600, 338}, {34, 0, 532, 338}},
      {{600, 232}, {117, 0, 365, 232}},
      {{406, 400}, {0, 71, 406, 258}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.host.width() << "x" << k.host.height());
    host->resize(k.host);
    VideoRender render;
    ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
    ASSERT_EQ(render.View()->size(), k.host);
    const std::vector<uint8_t> white(static_cast<size_t>(kW) * kH * 4, 255);
    render.PutFrame(white.data());
    render.StartTimer();
    playertest::Spin(120);
    const QImage shown = Grab(render.View());
    ASSERT_EQ(shown.size(), k.host);
    QRect lit;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (qGray(shown.pixel(x, y)) > 128) lit |= QRect(x, y, 1, 1);
    EXPECT_NEAR(lit.left(), k.shown.left(), 1);
    EXPECT_NEAR(lit.top(), k.shown.top(), 1);
    EXPECT_NEAR(lit.width(), k.shown.width(), 2);
    EXPECT_NEAR(lit.height(), k.shown.height(), 2);
    EXPECT_EQ(qGray(shown.pixel(2, 2)) < 128, k.shown.left() > 2 || k.shown.top() > 2) << "black around it";

    // A corner of the rectangle where it is drawn.
    std::vector<QRect> edits;
    render.SetRectEditedHandler([&](int x, int y, int w, int h) { edits.emplace_back(x, y, w, h); });
    render.SetCropRect(100, 100, 100, 50, 0, 0);
    const double scale = double(k.shown.width()) / kW;
    const auto at = [&](double frameX, double frameY) {
      return QPoint(int(std::lround(k.shown.left() + frameX * scale)), int(std::lround(k.shown.top() + frameY * scale)));
    };
    playertest::Hover(render.View(), at(200, 150).x(), at(200, 150).y());
    playertest::Press(render.View(), at(200, 150).x(), at(200, 150).y());
    playertest::DragTo(render.View(), at(220, 160).x(), at(220, 160).y());
    ASSERT_EQ(edits.size(), 1u);
    // Within the frame pixels that one screen pixel covers, twice.
    EXPECT_NEAR(edits[0].width(), 120, 3);
    EXPECT_NEAR(edits[0].height(), 60, 3);
  }
}

TEST_F(PreviewViewTest, AHostOfAnotherShapeShowsThePictureInProportionWithBlackBars) {
  // The Basic editor's nearly square views: the frame (or a picture of
  // another shape that it holds) keeps its proportions, centred, with black
  // bars; the pointer maps through the same place.
  const struct {
    QSize host;
    double aspect;  // 0: the frame's own
    QRect picture;  // where it shows
  } cases[] = {
      {{228, 232}, 0, {0, 44, 228, 145}},          // 406 x 258 in the player view
      {{228, 232}, 16.0 / 9, {0, 52, 228, 128}},   // a 16:9 source in the crop view
      {{600, 300}, 0, {64, 0, 472, 300}},          // a wide view: bars at the sides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.host.width() << "x" << c.host.height() << " aspect " << c.aspect);
    host->resize(c.host);
    playertest::Spin(20);
    VideoRender render;
    ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
    render.SetPictureAspect(c.aspect);
    const std::vector<uint8_t> white(static_cast<size_t>(kW) * kH * 4, 0xFF);
    render.PutFrame(white.data());
    render.StartTimer();
    playertest::Spin(120);
    const QImage shown = Grab(render.View());
    ASSERT_EQ(shown.size(), c.host);
    const QRect inner = c.picture.adjusted(2, 2, -2, -2);
    for (const QPoint p : {inner.topLeft(), inner.bottomRight(), inner.center()})
      EXPECT_EQ(shown.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(0, 0), QPoint(c.host.width() - 1, c.host.height() - 1)})
      if (!c.picture.adjusted(-1, -1, 1, 1).contains(p)) { EXPECT_EQ(shown.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y(); }

    std::vector<QRect> edits;
    render.SetRectEditedHandler([&](int x, int y, int w, int h) { edits.emplace_back(x, y, w, h); });
    render.SetCropRect(100, 100, 100, 50, 0, 0);
    QWidget* view = render.View();
    // The rectangle's bottom-right corner (frame 200, 150), dragged by a tenth of the picture.
    const double sx = double(c.picture.width()) / kW, sy = double(c.picture.height()) / kH;
    const QPointF corner(c.picture.left() + 200 * sx, c.picture.top() + 150 * sy);
    playertest::Hover(view, corner.x(), corner.y());
    playertest::Press(view, corner.x(), corner.y());
    playertest::DragTo(view, corner.x() + 40.6 * sx, corner.y() + 25.8 * sy);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_NEAR(edits[0].width(), 140, 2);
    EXPECT_NEAR(edits[0].height(), 75, 2);
  }
}

// The host shrinks and grows again (the editor's caption panel opening and
// closing): the view keeps covering the whole host, and each drawing places
// the picture centred in the host's new size with black around it.
TEST_F(PreviewViewTest, TheViewFollowsItsHostWhenTheHostIsResized) {
  host->resize(300, 232);
  playertest::Spin(20);
  VideoRender render;
  ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
  const std::vector<uint8_t> white(static_cast<size_t>(kW) * kH * 4, 0xFF);
  render.PutFrame(white.data());
  render.StartTimer();
  playertest::Spin(60);
  const struct {
    QSize host;
    QRect picture;  // where the 406 x 258 frame shows
  } cases[] = {
      {{600, 300}, {64, 0, 472, 300}},  // grown: bars at the sides
      {{406, 400}, {0, 71, 406, 258}},  // taller: bars above and below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.host.width() << "x" << c.host.height());
    host->resize(c.host);
    render.PutFrame(white.data());
    playertest::Spin(120);
    QWidget* view = render.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(QPoint(0, 0), c.host));
    const QImage shown = Grab(view);
    ASSERT_EQ(shown.size(), c.host);
    const QRect inner = c.picture.adjusted(2, 2, -2, -2);
    for (const QPoint p : {inner.topLeft(), inner.bottomRight(), inner.center()})
      EXPECT_EQ(shown.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    const QRect outside = c.picture.adjusted(-2, -2, 2, 2);
    for (const QPoint p : {QPoint(0, 0), QPoint(c.host.width() - 1, c.host.height() - 1), QPoint(0, c.host.height() - 1),
                           QPoint(c.host.width() - 1, 0)})
      if (!outside.contains(p)) { EXPECT_EQ(shown.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y(); }
  }
}

// Frames put from another thread while the main thread draws: every drawing
// shows one whole frame, never parts of two.
TEST_F(PreviewViewTest, FramesFromAnotherThreadAreNeverShownTorn) {
  VideoRender render;
  ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
  render.StartTimer();
  std::atomic<bool> stop{false};
  std::thread producer([&] {
    std::vector<uint8_t> frame(static_cast<size_t>(kW) * kH * 4);
    for (uint8_t shade = 0; !stop.load(); shade = static_cast<uint8_t>(shade + 37)) {
      for (size_t i = 0; i < frame.size(); i += 4) {
        frame[i] = shade;
        frame[i + 1] = static_cast<uint8_t>(255 - shade);
        frame[i + 2] = shade;
        frame[i + 3] = 255;
      }
      render.PutFrame(frame.data());
    }
  });
  int torn = 0;
  for (int i = 0; i < 60; ++i) {
    const QImage shown = Grab(render.View());
    const QRgb first = shown.pixel(0, 0);
    if (shown.pixel(kW - 1, kH - 1) != first || shown.pixel(kW / 2, kH / 2) != first) ++torn;
    QApplication::processEvents();
  }
  stop = true;
  producer.join();
  EXPECT_EQ(torn, 0);
}

TEST_F(PreviewViewTest, DeletingTheRenderTakesTheViewOutOfItsHost) {
  auto render = std::make_unique<VideoRender>();
  ASSERT_EQ(render->VideoView_init(host.get(), kW, kH, 0), 0);
  render->StartTimer();
  EXPECT_EQ(host->findChildren<QWidget*>().size(), 1);
  render.reset();
  EXPECT_TRUE(host->findChildren<QWidget*>().isEmpty());
}

TEST_F(PreviewViewTest, HostGoneFirstOrAbsentIsHarmless) {
  VideoRender render;
  ASSERT_EQ(render.VideoView_init(host.get(), kW, kH, 0), 0);
  render.StartTimer();
  host.reset();  // takes the view with it
  EXPECT_EQ(render.View(), nullptr);
  const std::vector<uint8_t> frame(static_cast<size_t>(kW) * kH * 4, 9);
  render.PutFrame(frame.data());
  render.SetCropRect(1, 2, 3, 4, 0, 0);
  render.StartTimer();

  VideoRender headless;
  EXPECT_EQ(headless.VideoView_init(nullptr, kW, kH, 2), 0);
  EXPECT_EQ(headless.View(), nullptr);
  headless.PutFrame(frame.data());
  headless.PutFrame(nullptr);

  VideoRender bad;
  EXPECT_EQ(bad.VideoView_init(nullptr, 0, kH, 0), -1);
}

}  // namespace
