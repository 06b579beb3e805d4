// Deleting timeline items while a preview plays them: the crop item of a crop
// edit (with and without the second view), the item on screen, the last
// item. The player lets go of the item before it is freed and plays on; the
// edit view keeps the last edit picture. Also run under the sanitizers.
#include <gtest/gtest.h>

#include <QImage>
#include <ostream>
#include <string>

#include "PlayerSupport.h"
#include "QtTestApp.h"
#include "cutengine/CutEngine.h"

namespace {

using namespace playertest;

constexpr int64_t kSecond = 1000000;

// How the preview is started on the timeline of red 0-2 s, blue 2-4 s and
// red 4-6 s, and which item is deleted while it plays.
struct DeleteCase {
  const char* name;
  enum Start { kCropItemToItsEnd, kCropItemToTheEnd, kTimeline } start;
  bool secondView;
  int deleted;  // index of the deleted item
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteDuringPreview : public ::testing::TestWithParam<DeleteCase> {
 protected:
  void SetUp() override {
    UseSoundDriver("disk", dir);
    Messages::Clear();
  }
  void TearDown() override {
    CutEngineDestory();
    EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [] { return testsupport::ChildrenNamed("ffdec").empty(); }));
    EXPECT_TRUE(testsupport::OwnSharedBlocks().empty());
  }
  testsupport::TempDir dir;
};

TEST_P(DeleteDuringPreview, PlayerLetsGoAndPlaysOn) {
  const DeleteCase& c = GetParam();
  const int ids[] = {AddMedia("red.mp4", 0, 2 * kSecond, 0), AddMedia("blue.mp4", 2 * kSecond, 4 * kSecond, 0),
                     AddMedia("red.mp4", 4 * kSecond, 6 * kSecond, 0)};
  for (int id : ids) ASSERT_GT(id, 0);
  auto host = MakeHost();
  auto second = MakeHost();
  QWidget* secondHost = c.secondView ? second.get() : nullptr;
  const int cropItem = ids[0];
  switch (c.start) {
    case DeleteCase::kCropItemToItsEnd:
      ASSERT_EQ(CutEngineRender_Item2(cropItem, 0, host.get(), secondHost), 0);
      break;
    case DeleteCase::kCropItemToTheEnd:
      ASSERT_EQ(CutEngineRender_Item(cropItem, 0, host.get(), secondHost), 0);
      break;
    case DeleteCase::kTimeline:
      ASSERT_EQ(CutEngineRender(0, host.get(), secondHost), 0);
      break;
  }
  CutEngineSetMsgCallback(&Messages::Callback);
  QWidget* view = ViewIn(host.get());
  ASSERT_NE(view, nullptr);
  // The first clip (red) is on screen.
  ASSERT_TRUE(SpinUntil(testsupport::kHangMs, [&] {
    const QImage shown = Shown(view);
    return qRed(shown.pixel(203, 129)) > 100;
  }));
  ASSERT_TRUE(SpinUntil(testsupport::kHangMs, [] { return CutEngineRenderGetCurrent() >= 500000; }));

  ASSERT_EQ(CutEngine_DelVideo(ids[c.deleted]), 0);
  EXPECT_EQ(CutEngine_DelVideo(ids[c.deleted]), -1) << "deleted once";
  // Edits of the deleted crop item through the interface now find nothing.
  EXPECT_EQ(CutEngine_SetCropRect(ids[c.deleted], 0, 0, 100, 100), -1);

  // The preview plays on across what is left: half a second further, or to
  // its end. (A busy machine can take the whole of the crop item's two
  // seconds to show the first picture; the end message then says the preview
  // played out instead of stalling.)
  const int64_t after = CutEngineRenderGetCurrent();
  EXPECT_TRUE(SpinUntil(testsupport::kHangMs, [&] {
    const int64_t now = CutEngineRenderGetCurrent();
    const bool playedOut = now >= CutEngineRenderGetDuration() && Messages::Count(CUTENGINE_MSG_PLAY_END) > 0;
    return now >= after + 500000 || playedOut;
  })) << "from " << after << " to " << CutEngineRenderGetCurrent() << " of " << CutEngineRenderGetDuration();
  if (c.secondView && c.start != DeleteCase::kTimeline && c.deleted == 0) {
    // The edit view keeps the crop item's last picture.
    const QImage shown = Shown(view);
    EXPECT_GT(qRed(shown.pixel(203, 129)), 60);
  }
  // Edits of the remaining items still reach a running preview.
  for (int i = 0; i < 3; ++i) {
    if (i == c.deleted) continue;
    EXPECT_EQ(CutEngine_SetCropRect(ids[i], 0, 0, 160, 120), 0) << i;
  }
  Spin(300);
  CutEngineAbort();
}

const DeleteCase kCases[] = {
    {"CropItemWithTwoViews", DeleteCase::kCropItemToItsEnd, true, 0},
    {"CropItemWithOneView", DeleteCase::kCropItemToTheEnd, false, 0},
    {"CropItemToTheEndWithTwoViews", DeleteCase::kCropItemToTheEnd, true, 0},
    {"ItemOnScreenOfTheTimeline", DeleteCase::kTimeline, false, 0},
    {"NextItemOfACropEdit", DeleteCase::kCropItemToTheEnd, true, 1},
    {"LastItemOfTheTimeline", DeleteCase::kTimeline, false, 2},
};

INSTANTIATE_TEST_SUITE_P(Items, DeleteDuringPreview, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

}  // namespace
