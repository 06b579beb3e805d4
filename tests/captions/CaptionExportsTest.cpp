// The shared library exports the flat interface under its documented names.
#include <dlfcn.h>
#include <gtest/gtest.h>

TEST(CaptionExports, EveryFunctionIsExported) {
  void* lib = dlopen("./libCaptionBank_mac.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name :
       {"EffectCount", "getSubtitleEffectCount", "getSubtitleEffectIDByIndex", "getSubtitleEffectTypeById",
        "getSubtitleEffectById", "SetSubtitleEffectArgs", "SubtitleEffectProcess", "SubtitleEffectDestroy",
        "getSubtitleEffectParam", "setSubtitleEffectText", "setSubtitleEffectFontName",
        "setSubtitleEffectFontSize", "setSubtitleEffectFontStyle", "setSubtitleEffectFontColor",
        "setSubtitleEffectBorderColor", "setSubtitleEffectShadowColor", "setSubtitleEffectTextPosition",
        "setSubtitleEffectTextAlignment", "setSubtitleEffectHorizontalAlignment",
        "setSubtitleEffectVerticalAlignment", "setSubtitleEffectNoWrap", "setSubtitleEffectTextPositionById"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // Internals stay inside.
  EXPECT_EQ(dlsym(lib, "_Z20FindSubtitleTemplatei"), nullptr);
  EXPECT_EQ(*static_cast<const int*>(dlsym(lib, "EffectCount")), 15);
  using Count = int (*)();
  EXPECT_EQ(reinterpret_cast<Count>(dlsym(lib, "getSubtitleEffectCount"))(), 15);
  // Left loaded: whatever the library's start-up allocates stays reachable.
}
