// The export's preview: every twentieth frame reaches the view in the host
// widget while the preview flag is 1, none while it is anything else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <memory>

#include "EngineExport.h"
#include "ExportOptions.h"
#include "TestSupport.h"
#include "TimeLineConverter.h"
#include "cutengine/ConvertOpts.h"
#include "cutengine/CutEngine.h"

namespace {

using testsupport::Fixture;

constexpr int W = 160, H = 96;

// Lets the view's redraw timer run until the export's encoder is gone.
void SpinUntilEnd() {
  testsupport::WaitUntil(60000, [] {
    QApplication::processEvents();
    return CutEngineConvertGetCurrent() >= CutEngineConvertGetDuration() &&
           testsupport::ChildrenNamed("ffenc").empty();
  });
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    testsupport::WaitUntil(10, [] { return false; });
  }
}

QImage Shown(QWidget* host) {
  QList<QWidget*> views = host->findChildren<QWidget*>();
  if (views.isEmpty()) return {};
  return views.front()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class ExportView : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { CutEngineDestory(); }
  testsupport::TempDir dir_;
};

TEST_P(ExportView, ShowsFramesOnlyWhileAsked) {
  const int flag = GetParam();
  // The four-quadrant picture for 1 s, then the green one for 1 s.
  DECODER_INFO info{};
  ASSERT_GT(CutEngine_AddVideo(Fixture("quad.png").c_str(), &info, 0, 0, 1000000, 0, 1), 0);
  ASSERT_GT(CutEngine_AddVideo(Fixture("overlay.png").c_str(), &info, 0, 1000000, 2000000, 0, 1), 0);
  auto host = std::make_unique<QWidget>();
  host->resize(W, H);
  host->show();

  ConvertOpts o{};
  o.settings.size = kConvertOptsSize;
  std::snprintf(o.settings.outputPath, sizeof o.settings.outputPath, "%s", dir_.File("view.mp4").c_str());
  std::snprintf(o.settings.format, sizeof o.settings.format, "mp4");
  o.settings.frameTimeNum = 1;
  o.settings.frameTimeDen = 25;
  o.settings.width = W;
  o.settings.height = H;
  o.settings.noAudio = 1;
  ASSERT_EQ(CutEngineConvertSetConvertRenderShow(flag), -1);  // no export yet
  ASSERT_EQ(CutEngineConvert(&o, host.get()), 0);
  ASSERT_EQ(CutEngineConvertSetConvertRenderShow(flag), 0);
  SpinUntilEnd();

  // Frame 40 (1.6 s) is the last one handed over while the flag is 1; with 0
  // at most frame 0 came before the flag was cleared.
  const QImage shown = Shown(host.get());
  ASSERT_FALSE(shown.isNull());
  const QRgb p = shown.pixel(shown.width() * 3 / 4, shown.height() * 3 / 4);
  const bool green = qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60;
  EXPECT_EQ(green, flag == 1) << qRed(p) << "," << qGreen(p) << "," << qBlue(p);
  // The view leaves its host with the export.
  CutEngineDestory();
  EXPECT_TRUE(host->findChildren<QWidget*>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Flags, ExportView, ::testing::Values(1, 0));

// A timeline that edits nothing goes to the encoder as the decoder's 4:2:0
// pictures, without composing; its preview still shows them.
class ExportViewOfAPlainTimeline : public ::testing::Test {
 protected:
  void TearDown() override { CutEngineDestory(); }
  testsupport::TempDir dir_;
};

TEST_F(ExportViewOfAPlainTimeline, ShowsTheDecodersPictures) {
  testsupport::AddProbedMedia(Fixture("red.mp4"), 0, 0, 2000000);  // 320 x 240, 0xC82828
  auto host = std::make_unique<QWidget>();
  host->resize(W, H);
  host->show();
  ConvertOpts o = testsupport::Mp4Options(dir_.File("plain.mp4"), 320, 240);
  o.settings.noAudio = 1;
  ASSERT_EQ(CutEngineConvert(&o, host.get()), 0);
  ASSERT_EQ(CutEngineConvertSetConvertRenderShow(1), 0);
  ASSERT_NE(g_TimeLineConverter, nullptr);
  EXPECT_TRUE(g_TimeLineConverter->UsesPlanarFrames());
  SpinUntilEnd();
  const QImage shown = Shown(host.get());
  ASSERT_FALSE(shown.isNull());
  const QRgb p = shown.pixel(shown.width() / 2, shown.height() / 2);
  EXPECT_NEAR(qRed(p), 0xC8, 16);
  EXPECT_NEAR(qGreen(p), 0x28, 16);
  EXPECT_NEAR(qBlue(p), 0x28, 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
