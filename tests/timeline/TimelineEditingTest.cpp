// The engine's exported editing functions. Identifiers are never reset in a
// process, so every case runs in a process of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "FxBank.h"
#include "SortByStart.h"
#include "cutengine/CutEngine.h"

namespace {

// Drives the exported editing functions as a client program would and reads the results back
// through the getters. The project is shared state behind those functions: adding an item creates
// it, and the fixture destroys it after each case, while the identifier counter carries on. Clip
// describes a source and Add places it on a line, and the cases then edit by the returned
// identifier. Editing calls report 0 for success and -1 for failure, while adding and splitting
// return a new identifier. The SortByStart case needs no project and checks the ordering helper
// directly against its own full sort.
DECODER_INFO Clip(int width = 1920, int height = 1080, bool sound = true) {
  DECODER_INFO info{};
  info.m_Duration = 10000000;
  // A width of 0 or less describes a source without a picture stream. Without sound the stream
  // count stays 0, because the structure starts zeroed.
  info.m_bVideoStream = width > 0 ? 1 : 0;
  info.m_Width = width;
  info.m_Height = height;
  info.m_FrameRateNum = 25;
  info.m_FrameRateDen = 1;
  if (sound) {
    info.m_AudioSteamCnt = 1;
    info.m_AudioStreamInfo[0].m_bAudioStream = 1;
    info.m_AudioStreamInfo[0].m_SampleRate = 44100;
    info.m_AudioStreamInfo[0].m_nChannel = 2;
  }
  return info;
}

// Returns the new item's identifier, or -1 when it is refused. The 0 after the description is the
// point in the source where the item begins, which GetVideoTime gives back as its first value. The
// description is taken by value, so the address handed to the engine is good only during the call.
int Add(int line, int64_t start, int64_t end, DECODER_INFO info = Clip()) {
  return CutEngine_AddVideo("/media/clip.mp4", &info, 0, start, end, line, 0);
}

class TimelineEditing : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a case early. Some cases have already destroyed the project by
  // then, so destroying must also work when there is none.
  void TearDown() override { CutEngineDestory(); }
};

TEST_F(TimelineEditing, IdentifiersAreSharedAndNeverReset) {
  EXPECT_EQ(Add(0, 0, 4000000), 1);
  // Clip, effect, transition and caption draw on one counter, so they get 1, 2, 3 and 4 in order
  // of creation. An effect therefore never has the same identifier as a clip.
  EXPECT_EQ(CutEngine_AddEffect(1, 1013, 0, 0), 2);
  EXPECT_EQ(CutEngine_AddTranition(90030, 3000000, 4000000), 3);
  EXPECT_EQ(CutEngine_AddSubTitleItem(99000, 0, 2000000), 4);
  EXPECT_EQ(g_ItemID, 4);
  CutEngineDestory();
  // With the project gone the count is -1, not 0. The next clip then gets 5, which shows that
  // destroying left the counter alone.
  EXPECT_EQ(CutEngine_GetTimelineItemCount(0), -1);
  EXPECT_EQ(Add(0, 0, 1000000), 5);
}

TEST_F(TimelineEditing, EveryFunctionFailsWithoutAProject) {
  // Real variables stand behind every output pointer, so a -1 from a getter comes from the absent
  // project and not from a null argument.
  int64_t a = 0, b = 0, c = 0;
  int i = 0, j = 0, k = 0, l = 0;
  DECODER_INFO info{};
  EffectArgs args{};
  const std::vector<std::pair<const char*, std::function<int()>>> calls = {
      {"DelVideo", [] { return CutEngine_DelVideo(1); }},
      {"splitVideo", [] { return CutEngine_splitVideo(1, 5); }},
      {"SwapVideoItem", [] { return CutEngine_SwapVideoItem(1); }},
      {"SetVideoTime", [] { return CutEngine_SetVideoTime(1, 0, 0, 1); }},
      {"GetVideoTime", [&] { return CutEngine_GetVideoTime(1, &a, &b, &c); }},
      {"GetItemCodeInfo", [&] { return CutEngine_GetItemCodeInfo(1, &info); }},
      {"SetTimelineItemAudioStream", [] { return CutEngine_SetTimelineItemAudioStream(1, 0); }},
      {"SetVideoRotate", [] { return CutEngine_SetVideoRotate(1, 90, 0, 0); }},
      {"GetVideoRotate", [&] { return CutEngine_GetVideoRotate(1, &i, &j, &k); }},
      {"SetCropRect", [] { return CutEngine_SetCropRect(1, 0, 0, 10, 10); }},
      {"GetCropRect", [&] { return CutEngine_GetCropRect(1, &i, &j, &k, &l); }},
      {"SetShowRect", [] { return CutEngine_SetShowRect(1, 0, 0, 10, 10); }},
      {"GetShowRect", [&] { return CutEngine_GetShowRect(1, &i, &j, &k, &l); }},
      {"SetDisable", [] { return CutEngine_SetDisable(1, 0, 0); }},
      {"GetDisable", [&] { return CutEngine_GetDisable(1, &i, &j); }},
      {"SetAjust", [] { return CutEngine_SetAjust(1, 1, 1, 1, 0); }},
      {"GetAjust", [&] { return CutEngine_GetAjust(1, &i, &j, &k, &l); }},
      {"SetAudio", [] { return CutEngine_SetAudio(1, 100, 0, 0, 0); }},
      {"GetAudio", [&] { return CutEngine_GetAudio(1, &i, &j, &k, &l); }},
      {"SetTimelineMute", [] { return CutEngine_SetTimelineMute(1, 0); }},
      {"GetTimelineMute", [&] { return CutEngine_GetTimelineMute(&i, 0); }},
      {"GetTimelineItemCount", [] { return CutEngine_GetTimelineItemCount(10003); }},
      {"GetTimelineItemIDByIndex", [] { return CutEngine_GetTimelineItemIDByIndex(0, 0); }},
      {"AddEffect", [] { return CutEngine_AddEffect(1, 1013, 0, 0); }},
      {"DelEffect", [] { return CutEngine_DelEffect(1, 2); }},
      {"SwapEffect", [] { return CutEngine_SwapEffect(1, 2, 3); }},
      {"SetEffectArgs", [&] { return CutEngine_SetEffectArgs(1, 2, &args); }},
      {"GetEffectArgs", [&] { return CutEngine_GetEffectArgs(1, 2, &args); }},
      {"GetEffectCount", [] { return CutEngine_GetEffectCount(1); }},
      {"GetEffectInsanceID", [] { return CutEngine_GetEffectInsanceID(1, 0); }},
      {"GetEffectParentID", [] { return CutEngine_GetEffectParentID(1, 0); }},
      {"DelTranition", [] { return CutEngine_DelTranition(1); }},
      {"SetTranition", [] { return CutEngine_SetTranition(1, 0, 1); }},
      {"DelSubTitleItem", [] { return CutEngine_DelSubTitleItem(1); }},
      {"setSubtitleEffectText", [] { return CutEngine_setSubtitleEffectText(1, "x"); }},
      {"setSubtitleEffectFontSize", [] { return CutEngine_setSubtitleEffectFontSize(1, 20); }},
  };
  // Round 0 runs before this process has had a project, round 1 after one was created and
  // destroyed. A pointer left behind by the destroy would show only in round 1.
  for (int round = 0; round < 2; ++round) {
    for (const auto& [name, call] : calls) EXPECT_EQ(call(), -1) << name << " round " << round;
    // After a project existed and was destroyed, the same holds.
    Add(0, 0, 1000000);
    CutEngineDestory();
  }
}

TEST_F(TimelineEditing, LinesAndItemCounts) {
  EXPECT_EQ(Add(3, 0, 1000000), -1);  // no such line, but the project now exists
  // The caption list exists as soon as the project does, so it counts 0. A line has no track until
  // its first item arrives, and until then its count is -1.
  EXPECT_EQ(CutEngine_GetTimelineItemCount(10003), 0);
  EXPECT_EQ(CutEngine_GetTimelineItemCount(0), -1);
  EXPECT_EQ(CutEngine_GetTimelineItemCount(1), -1);
  EXPECT_EQ(CutEngine_GetTimelineItemCount(7), -1);
  int overlay = Add(1, 0, 1000000);
  EXPECT_EQ(CutEngine_GetTimelineItemCount(1), 1);
  EXPECT_EQ(CutEngine_DelVideo(overlay), 0);
  // Deleting the last item keeps the track: the count is now 0, not the -1 it was before the first
  // item.
  EXPECT_EQ(CutEngine_GetTimelineItemCount(1), 0);
  EXPECT_EQ(CutEngine_DelVideo(overlay), -1);
  // Mute of a line without a track, or of no line, stores nothing.
  EXPECT_EQ(CutEngine_SetTimelineMute(1, 5), 0);
  EXPECT_EQ(CutEngine_SetTimelineMute(1, 2), 0);
  int mute = 7;
  EXPECT_EQ(CutEngine_GetTimelineMute(&mute, 2), 0);
  EXPECT_EQ(mute, 7);
  EXPECT_EQ(CutEngine_SetTimelineMute(1, 1), 0);
  EXPECT_EQ(CutEngine_GetTimelineMute(&mute, 1), 0);
  EXPECT_EQ(mute, 1);
}

TEST_F(TimelineEditing, TracksKeepItemsInStartOrder) {
  // Added in the order 5000000, 0, 2000000, so an index that followed insertion would give a, b, c
  // instead of b, c, a.
  int a = Add(0, 5000000, 6000000), b = Add(0, 0, 1000000), c = Add(0, 2000000, 3000000);
  EXPECT_EQ(CutEngine_GetTimelineItemIDByIndex(0, 0), b);
  EXPECT_EQ(CutEngine_GetTimelineItemIDByIndex(1, 0), c);
  EXPECT_EQ(CutEngine_GetTimelineItemIDByIndex(2, 0), a);
  EXPECT_EQ(CutEngine_GetTimelineItemIDByIndex(3, 0), -1);
  EXPECT_EQ(CutEngine_GetTimelineItemIDByIndex(-1, 0), -1);
  // The new start of 100 falls between b at 0 and c at 2000000, so the item moves from index 2 to
  // index 1. An index is therefore good only until the next change of time, while the identifier
  // stays.
  EXPECT_EQ(CutEngine_SetVideoTime(a, 0, 100, 200), 0);  // re-sorted: b, a, c
  EXPECT_EQ(CutEngine_GetTimelineItemIDByIndex(1, 0), a);
  int captionLate = CutEngine_AddSubTitleItem(99000, 4000000, 5000000);
  int captionEarly = CutEngine_AddSubTitleItem(99000, 1000000, 2000000);
  EXPECT_EQ(CutEngine_GetTimelineItemIDByIndex(0, 10003), captionEarly);
  EXPECT_EQ(CutEngine_GetTimelineItemIDByIndex(1, 10003), captionLate);
}

// After one start changed (or one item was appended) in a list in order,
// the sort finds the same order the whole exchange sort gives, items of
// equal starts included, in one pass over the list.
TEST(SortByStart, OneChangedStartSortsAsTheWholeSortInOnePass) {
  // The id tells items of equal start apart. Comparing starts alone would not notice two of them
  // changing places.
  struct Item {
    int64_t start;
    int id;
  };
  // Counting the calls measures the work of the sort without depending on the clock.
  int starts = 0;  // startOf calls
  const auto startOf = [&starts](const Item& item) {
    ++starts;
    return item.start;
  };
  const auto ids = [](const std::vector<Item>& items) {
    std::vector<int> order;
    for (const Item& item : items) order.push_back(item.id);
    return order;
  };
  uint32_t seed = 2102;
  // A small generator with a fixed seed, so a failing round comes back the same on each run. The
  // low 8 bits are dropped because in a generator of this kind they repeat after short cycles.
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return int64_t((seed >> 8) % n);
  };
  for (int round = 0; round < 400; ++round) {
    // A list in order with many equal starts, one start then changed.
    std::vector<Item> items;
    const int n = 1 + int(next(12));
    // Up to 12 items share the six starts 0 to 5, so ties are frequent.
    for (int i = 0; i < n; ++i) items.push_back({next(6), i});
    engine::SortByStart(items, startOf);
    const size_t changed = size_t(next(uint32_t(n)));
    // Gives -1 to 5: the item may go ahead of all others, land among equals or stay where it is.
    items[changed].start = next(7) - 1;
    // Both sorts must begin from the same arrangement, since the order left among equal starts can
    // depend on it.
    std::vector<Item> whole = items;
    engine::SortByStart(whole, startOf);
    engine::SortByStart(items, startOf, changed);
    ASSERT_EQ(ids(items), ids(whole)) << "round " << round;
  }
  // A list of 1024 in order, an item appended that goes second.
  std::vector<Item> items;
  for (int i = 0; i < 1024; ++i) items.push_back({int64_t(i) * 5, i});
  // The starts are 0, 5, 10 and so on, so 2 belongs at index 1 and the new item has to pass 1023
  // others, nearly the longest way possible.
  items.push_back({2, 1024});
  starts = 0;
  engine::SortByStart(items, startOf, items.size() - 1);
  // The bound grows with the length of the list: 5 * 1025 = 5125 calls. Comparing every pair of
  // 1025 items would mean 524800 comparisons, so falling back to the whole sort fails here.
  EXPECT_LE(starts, 5 * 1025);
  EXPECT_EQ(items[1].id, 1024);
}

TEST_F(TimelineEditing, FullListsRefuseMore) {
  for (int i = 0; i < 1024; ++i) ASSERT_GT(Add(2, i, i + 1), 0);
  EXPECT_EQ(Add(2, 5000, 5001), -1);
  EXPECT_EQ(CutEngine_GetTimelineItemCount(2), 1024);
  // Splitting on a full track is refused too.
  EXPECT_EQ(CutEngine_splitVideo(CutEngine_GetTimelineItemIDByIndex(0, 2), 0), -1);

  int clip = Add(0, 0, 1000000);
  for (int i = 0; i < 1024; ++i) ASSERT_GT(CutEngine_AddEffect(clip, 1013, 0, 0), 0);
  EXPECT_EQ(CutEngine_AddEffect(clip, 1013, 0, 0), -1);
  for (int i = 0; i < 1024; ++i) ASSERT_GT(CutEngine_AddTranition(90030, i, i + 1), 0);
  EXPECT_EQ(CutEngine_AddTranition(90030, 0, 1), -1);
  for (int i = 0; i < 1024; ++i) ASSERT_GT(CutEngine_AddSubTitleItem(99000, i, i + 1), 0);
  EXPECT_EQ(CutEngine_AddSubTitleItem(99000, 0, 1), -1);
  EXPECT_EQ(CutEngine_GetTimelineItemCount(10003), 1024);
}

TEST_F(TimelineEditing, SplitCarriesSettingsAndTimes) {
  DECODER_INFO info = Clip();
  int id = CutEngine_AddVideo("/media/clip.mp4", &info, 1000000, 10000000, 20000000, 0, 0);
  ASSERT_EQ(CutEngine_SetCropRect(id, 10, 20, 300, 200), 0);
  ASSERT_EQ(CutEngine_SetVideoRotate(id, 90, 1, 0), 0);
  // Volume and fades differ from a new item's 80, 0, 0, so the second part can show these values
  // only if they were copied.
  ASSERT_EQ(CutEngine_SetAudio(id, 150, 1, 2, 0), 0);
  ASSERT_GT(CutEngine_AddEffect(id, 1013, 0, 0), 0);

  // The split point is a timeline time. It lies 14000000 - 10000000 = 4000000 into the item, so
  // the second part begins in the source at 1000000 + 4000000 = 5000000. The first part keeps its
  // source point and start, and only its end moves.
  int second = CutEngine_splitVideo(id, 14000000);
  ASSERT_GT(second, 0);
  int64_t in = 0, start = 0, end = 0;
  ASSERT_EQ(CutEngine_GetVideoTime(id, &in, &start, &end), 0);
  EXPECT_EQ(std::vector<int64_t>({in, start, end}), std::vector<int64_t>({1000000, 10000000, 14000000}));
  ASSERT_EQ(CutEngine_GetVideoTime(second, &in, &start, &end), 0);
  EXPECT_EQ(std::vector<int64_t>({in, start, end}), std::vector<int64_t>({5000000, 14000000, 20000000}));
  EXPECT_EQ(CutEngine_GetTimelineItemIDByIndex(1, 0), second);
  int x, y, w, h;
  // ASSERT is needed here: the variables are not initialised and a failed getter leaves them
  // unwritten.
  ASSERT_EQ(CutEngine_GetCropRect(second, &x, &y, &w, &h), 0);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({10, 20, 300, 200}));
  int angle, fh, fv;
  ASSERT_EQ(CutEngine_GetVideoRotate(second, &angle, &fh, &fv), 0);
  EXPECT_EQ(std::vector<int>({angle, fh, fv}), std::vector<int>({90, 1, 0}));
  int volume, fadeIn, fadeOut, mute;
  ASSERT_EQ(CutEngine_GetAudio(second, &volume, &fadeIn, &fadeOut, &mute), 0);
  EXPECT_EQ(std::vector<int>({volume, fadeIn, fadeOut, mute}), std::vector<int>({150, 1, 2, 0}));
  // Its own chain: nothing shared with the first part.
  EXPECT_EQ(CutEngine_GetEffectCount(second), 0);
  EXPECT_EQ(CutEngine_GetEffectCount(id), 1);
  // Outside the item, or at its edges, nothing is split.
  EXPECT_EQ(CutEngine_splitVideo(id, 10000000), -1);
  EXPECT_EQ(CutEngine_splitVideo(id, 25000000), -1);
}

TEST_F(TimelineEditing, CropIsClampedToTheSource) {
  int id = Add(0, 0, 1000000, Clip(1920, 1080));
  struct Case {
    int x, y, w, h;
    int ex, ey, ew, eh;
  };
  // A start outside the picture, on either side, becomes 0 and the size is then cut to what
  // remains: from x = 100 a width of 5000 becomes 1920 - 100 = 1820. At x = -5 the width stays 100
  // and is not shortened to 95.
  const Case cases[] = {
      {2000, 0, 100, 100, 0, 0, 100, 100},
      {100, 0, 5000, 100, 100, 0, 1820, 100},
      {0, 1100, 50, 5000, 0, 0, 50, 1080},
      {-5, -5, 100, 100, 0, 0, 100, 100},
  };
  for (const Case& c : cases) {
    // The setter reports success even when it corrects the values, so only reading back tells
    // which rectangle is in force.
    ASSERT_EQ(CutEngine_SetCropRect(id, c.x, c.y, c.w, c.h), 0);
    int x, y, w, h;
    ASSERT_EQ(CutEngine_GetCropRect(id, &x, &y, &w, &h), 0);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({c.ex, c.ey, c.ew, c.eh})) << c.x << "," << c.y;
  }
}

TEST_F(TimelineEditing, GettersWriteOnlyOnSuccessAndSettersRoundTrip) {
  int id = Add(1, 0, 1000000);
  int a = -7, b = -7, c = -7, d = -7;
  // No item has this identifier. The four markers of -7 must survive the failed call.
  EXPECT_EQ(CutEngine_GetShowRect(id + 100, &a, &b, &c, &d), -1);
  EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({-7, -7, -7, -7}));
  ASSERT_EQ(CutEngine_SetShowRect(id, 203, 129, 203, 129), 0);
  ASSERT_EQ(CutEngine_GetShowRect(id, &a, &b, &c, &d), 0);
  EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({203, 129, 203, 129}));
  ASSERT_EQ(CutEngine_SetAjust(id, 10, -20, 30, 2), 0);
  ASSERT_EQ(CutEngine_GetAjust(id, &a, &b, &c, &d), 0);
  EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({10, -20, 30, 2}));
  ASSERT_EQ(CutEngine_SetDisable(id, 1, 0), 0);
  ASSERT_EQ(CutEngine_GetDisable(id, &a, &b), 0);
  EXPECT_EQ(std::vector<int>({a, b}), std::vector<int>({1, 0}));
  // A new item's sound: 80 %, no fades, not muted.
  int other = Add(2, 0, 1000000);
  ASSERT_EQ(CutEngine_GetAudio(other, &a, &b, &c, &d), 0);
  EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({80, 0, 0, 0}));
  DECODER_INFO info{};
  ASSERT_EQ(CutEngine_GetItemCodeInfo(other, &info), 0);
  EXPECT_EQ(info.m_Width, 1920);
}

TEST_F(TimelineEditing, EffectsOnlyOnPictureTracks) {
  int main = Add(0, 0, 1000000), overlay = Add(1, 0, 1000000), sound = Add(2, 0, 1000000);
  EXPECT_GT(CutEngine_AddEffect(main, 1013, 0, 0), 0);
  EXPECT_GT(CutEngine_AddEffect(overlay, 1036, 0, 0), 0);
  EXPECT_EQ(CutEngine_AddEffect(sound, 1013, 0, 0), -1);
  EXPECT_EQ(CutEngine_AddEffect(main, 4242, 0, 0), -1);  // unknown effect

  int first = CutEngine_GetEffectInsanceID(main, 0);
  int second = CutEngine_AddEffect(main, 1036, 0, 0);
  // The parent identifier is the effect number given to AddEffect, here 1013. The instance
  // identifier is the one AddEffect returned, and the swap, argument and delete calls take that
  // one.
  EXPECT_EQ(CutEngine_GetEffectParentID(main, 0), 1013);
  EXPECT_EQ(CutEngine_SwapEffect(main, first, second), 0);
  EXPECT_EQ(CutEngine_GetEffectParentID(main, 0), 1036);
  EXPECT_EQ(CutEngine_GetEffectInsanceID(main, 1), first);
  EXPECT_EQ(CutEngine_GetEffectInsanceID(main, 2), -1);
  EffectArgs args{};
  args.arg[0] = 40;
  // The arguments belong to the instance, not to its place in the chain: first is at index 1 since
  // the swap and is still reached by its identifier.
  EXPECT_EQ(CutEngine_SetEffectArgs(main, first, &args), 0);
  EffectArgs back{};
  EXPECT_EQ(CutEngine_GetEffectArgs(main, first, &back), 0);
  EXPECT_EQ(back.arg[0], 40);
  EXPECT_EQ(CutEngine_DelEffect(main, first), 0);
  EXPECT_EQ(CutEngine_DelEffect(main, first), -1);
  EXPECT_EQ(CutEngine_GetEffectCount(main), 1);
}

TEST_F(TimelineEditing, TransitionsAndCaptions) {
  int t = CutEngine_AddTranition(90030, 10000000, 11000000);
  EXPECT_EQ(CutEngine_SetTranition(t, 0, 1000000), 0);
  // Unlike setSubTitleTime below, this call fails for an identifier that was never handed out.
  EXPECT_EQ(CutEngine_SetTranition(t + 50, 0, 1000000), -1);
  EXPECT_EQ(CutEngine_DelTranition(t), 0);
  EXPECT_EQ(CutEngine_DelTranition(t), -1);

  int caption = CutEngine_AddSubTitleItem(99000, 0, 2000000);
  EXPECT_EQ(CutEngine_setSubtitleEffectText(caption, "Hello"), 0);
  EXPECT_EQ(CutEngine_setSubtitleEffectFontSize(caption, 30), 0);
  EXPECT_EQ(CutEngine_setSubTitleTime(caption, 0, 3000000), 0);
  // Identifiers never handed out change nothing; known ones of no caption fail.
  EXPECT_EQ(CutEngine_setSubTitleTime(0, 0, 1), 0);
  EXPECT_EQ(CutEngine_setSubTitleTime(caption + 100, 0, 1), 0);
  // The transition is already deleted, but its identifier was handed out once, so this counts as a
  // known one and fails.
  EXPECT_EQ(CutEngine_setSubTitleTime(t, 0, 1), -1);
  EXPECT_EQ(CutEngine_setSubtitleEffectText(t, "x"), -1);
  // A template the captions library does not know: listed, never drawn.
  int unknown = CutEngine_AddSubTitleItem(12345, 0, 1000000);
  EXPECT_GT(unknown, 0);
  EXPECT_EQ(CutEngine_GetTimelineItemCount(10003), 2);
  // The item has an identifier and is counted, yet its text size cannot be set. Code that walks
  // the caption list must expect such items.
  EXPECT_EQ(CutEngine_setSubtitleEffectFontSize(unknown, 20), -1);
  EXPECT_EQ(CutEngine_DelSubTitleItem(caption), 0);
  EXPECT_EQ(CutEngine_GetTimelineItemCount(10003), 1);
}

}  // namespace
