// The shared library exports the flat interface under its documented names.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(CaptionExports, EveryFunctionIsExported) {
  // The path is relative, so the test must run from the directory that holds the library. RTLD_NOW
  // resolves its functions at load, so an unresolved one fails here and not at a later call.
  void* lib = dlopen("./libCaptionBank_mac.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  // Lookups use plain names, so a function that lost its C linkage would be missing under its name
  // even though it was still compiled in.
  for (const char* name :
       {"EffectCount", "getSubtitleEffectCount", "getSubtitleEffectIDByIndex", "getSubtitleEffectTypeById",
        "getSubtitleEffectById", "SetSubtitleEffectArgs", "SetSubtitleEffectDesignSize", "SubtitleEffectProcess",
        "SubtitleEffectDestroy",
        "getSubtitleEffectParam", "setSubtitleEffectText", "setSubtitleEffectFontName",
        "setSubtitleEffectFontSize", "setSubtitleEffectFontStyle", "setSubtitleEffectFontColor",
        "setSubtitleEffectBorderColor", "setSubtitleEffectShadowColor", "setSubtitleEffectTextPosition",
        "setSubtitleEffectTextAlignment", "setSubtitleEffectHorizontalAlignment",
        "setSubtitleEffectVerticalAlignment", "setSubtitleEffectNoWrap", "setSubtitleEffectTextPositionById"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // Internals stay inside.
  EXPECT_EQ(dlsym(lib, "_Z20FindSubtitleTemplatei"), nullptr);
  // For a variable dlsym returns its address, hence the dereference, whereas functions are cast
  // and called. 15 includes the closing row.
  EXPECT_EQ(*static_cast<const int*>(dlsym(lib, "EffectCount")), 15);
  using Count = int (*)();
  EXPECT_EQ(reinterpret_cast<Count>(dlsym(lib, "getSubtitleEffectCount"))(), 15);
  // Left loaded: whatever the library's start-up allocates stays reachable.
}

// This process has no QGuiApplication: captions are made and take their
// edits, but draw nothing rather than failing.
TEST(CaptionExports, WithoutAGuiApplicationNothingIsDrawn) {
  // Opened again so that this test can also run alone; a library already loaded is simply reused.
  void* lib = dlopen("./libCaptionBank_mac.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  // dlsym carries no types, so these hand-written signatures must be kept in step with the
  // exported functions.
  auto create = reinterpret_cast<void* (*)(int, int, int, int64_t)>(dlsym(lib, "getSubtitleEffectById"));
  auto setArgs = reinterpret_cast<int (*)(void*, int, int, int64_t)>(dlsym(lib, "SetSubtitleEffectArgs"));
  auto setText = reinterpret_cast<int (*)(void*, const char*)>(dlsym(lib, "setSubtitleEffectText"));
  auto process = reinterpret_cast<int (*)(void*, unsigned char*, int64_t)>(dlsym(lib, "SubtitleEffectProcess"));
  auto destroy = reinterpret_cast<void (*)(void*)>(dlsym(lib, "SubtitleEffectDestroy"));
  // Made with a 0 x 0 size and given its real one afterwards, the same order the Caption helper
  // uses.
  void* caption = create(99000, 0, 0, 1000000);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(setArgs(caption, 32, 16, 1000000), 0);
  EXPECT_EQ(setText(caption, "text"), 0);
  // A uniform fill makes any written byte show in the comparison below. Processing still reports
  // 0, so drawing nothing isn't an error.
  std::vector<unsigned char> frame(32 * 16 * 4, 77);
  EXPECT_EQ(process(caption, frame.data(), 0), 0);
  EXPECT_EQ(frame, std::vector<unsigned char>(32 * 16 * 4, 77));
  destroy(caption);
}
