// The engine library exports its interface and nothing of its internals.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "TestSupport.h"

namespace {

TEST(EngineExports, InterfaceIsExportedAndInternalsAreNot) {
  void* lib = ::dlopen("./libCutEngine_mac.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  EXPECT_NE(::dlsym(lib, "CutEngine_GetMediaInfo"), nullptr);
  EXPECT_NE(::dlsym(lib, "i_name_count"), nullptr);
  // The log code is the library's own, not shared with other libraries.
  EXPECT_EQ(::dlsym(lib, "WriteLog1"), nullptr);
  EXPECT_EQ(::dlsym(lib, "_Z9WriteLog1iPKcz"), nullptr);
  EXPECT_EQ(::dlsym(lib, "_ZN10DecFactory4InitEPK9DecodeArg"), nullptr);
  ::dlclose(lib);
}

}  // namespace
