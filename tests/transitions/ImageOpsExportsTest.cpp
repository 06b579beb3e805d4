// The image operations exported for the engine, through the shared library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>


namespace {

// Loads the built library at run time and calls its image operations by exported name, so the
// tests see what the engine sees. Each case opens the library through this type and casts the
// looked-up symbols to function pointers. The cast is unchecked: the type given to get must match
// the exported signature exactly. The cases then cover allocation, mirroring and resizing,
// including the refusal of bad arguments.
struct Library {
  // The slash makes dlopen take the path as given, relative to the working directory, instead of
  // searching the library path. RTLD_NOW resolves function symbols while loading, so an unresolved
  // one fails here and not in a later call.
  void* handle = dlopen("./libBlendBank.so", RTLD_NOW | RTLD_LOCAL);
  template <typename F>
  F get(const char* name) const {
    return reinterpret_cast<F>(dlsym(handle, name));
  }
};

}  // namespace

TEST(BlendBankExports, EveryFunctionIsExported) {
  Library lib;
  ASSERT_NE(lib.handle, nullptr) << dlerror();
  for (const char* name : {"GetTransitionCount", "GetTransitionID", "GetTransitionType", "GetTransitionName",
                           "GetTransitionByID", "TransitionProc", "TransitionDestory", "imgops_AlignedAlloc",
                           "imgops_AlignedFree", "imgops_Mirror_8u_AC4R", "imgops_ResizeLinearBufferSize",
                           "imgops_ResizeSqrPixelLinear_8u_C4R"})
    EXPECT_NE(dlsym(lib.handle, name), nullptr) << name;
  EXPECT_EQ(dlsym(lib.handle, "_Z14FindTransitioni"), nullptr);  // internals stay inside
  EXPECT_EQ(lib.get<int (*)()>("GetTransitionCount")(), 17);
}

TEST(BlendBankExports, AlignedMemory) {
  Library lib;
  auto alloc = lib.get<void* (*)(size_t)>("imgops_AlignedAlloc");
  auto release = lib.get<void (*)(void*)>("imgops_AlignedFree");
  // Covers sizes below the 64-byte alignment, a multiple of it, and a whole 1920 x 1080 picture at
  // 4 bytes a pixel.
  for (size_t n : {size_t(1), size_t(63), size_t(4096), size_t(1920 * 1080 * 4)}) {
    void* p = alloc(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    std::memset(p, 0xAB, n);
    release(p);
  }
  // A size of 0 gives null, and releasing null is allowed, so a caller can release whatever it
  // got.
  EXPECT_EQ(alloc(0), nullptr);
  release(nullptr);
}

// The mirror moves colours and leaves every alpha byte where it was, in place
// or into another image.
TEST(BlendBankExports, MirrorKeepsAlpha) {
  Library lib;
  auto mirror = lib.get<int (*)(const unsigned char*, int, unsigned char*, int, int, int, int)>("imgops_Mirror_8u_AC4R");
  // 2 x 2 pixels: colour bytes k*10.., alpha 200+k.
  std::vector<uint8_t> src(16);
  for (int k = 0; k < 4; ++k) {
    src[k * 4] = uint8_t(k * 10 + 1);
    src[k * 4 + 1] = uint8_t(k * 10 + 2);
    src[k * 4 + 2] = uint8_t(k * 10 + 3);
    src[k * 4 + 3] = uint8_t(200 + k);
  }
  // Entry k names the source pixel whose colours land on pixel k, with 0 and 1 in the top row and
  // 2 and 3 below. Axis 0 swaps the rows, so pixel 0 takes its colours from pixel 2.
  const int from[3][4] = {{2, 3, 0, 1}, {1, 0, 3, 2}, {3, 2, 1, 0}};  // rows, columns, both
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<uint8_t> inPlace = src, dst(16, 7);
    ASSERT_EQ(mirror(inPlace.data(), 8, inPlace.data(), 8, 2, 2, axis), 0);
    ASSERT_EQ(mirror(src.data(), 8, dst.data(), 8, 2, 2, axis), 0);
    for (int k = 0; k < 4; ++k) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(inPlace[k * 4 + c], src[from[axis][k] * 4 + c]) << axis;
        EXPECT_EQ(dst[k * 4 + c], src[from[axis][k] * 4 + c]) << axis;
      }
      EXPECT_EQ(inPlace[k * 4 + 3], 200 + k);
      // The destination's own alpha of 7 stays. The source's alpha is not copied along with the
      // colours.
      EXPECT_EQ(dst[k * 4 + 3], 7);
    }
  }
  std::vector<uint8_t> img = src;
  EXPECT_EQ(mirror(img.data(), 8, img.data(), 8, 2, 2, 3), -1);
  EXPECT_EQ(mirror(nullptr, 8, img.data(), 8, 2, 2, 0), -1);
  EXPECT_EQ(mirror(img.data(), 4, img.data(), 8, 2, 2, 0), -1);  // stride shorter than a row
  EXPECT_EQ(mirror(img.data(), 8, img.data(), 8, 0, 2, 0), -1);
  // A refused call must not have written anything, or the image would differ from the source here.
  EXPECT_EQ(img, src);
}

// Square-pixel resize: a 2 x 2 image doubled repeats its edges and puts the
// midpoints between; a same-size resize copies; bad regions are refused.
TEST(BlendBankExports, Resize) {
  Library lib;
  auto size = lib.get<int (*)(int, int, int, int, size_t*)>("imgops_ResizeLinearBufferSize");
  auto resize = lib.get<int (*)(const unsigned char*, int, int, int, int, int, int, int, unsigned char*, int, int,
                                int, int, int, int, int, unsigned char*)>("imgops_ResizeSqrPixelLinear_8u_C4R");
  size_t bytes = 0;
  ASSERT_EQ(size(2, 2, 4, 4, &bytes), 0);
  // The extra byte keeps data() from being null even if the reported size were 0, since resize
  // refuses a null buffer.
  std::vector<uint8_t> buffer(bytes + 1);
  EXPECT_EQ(size(0, 2, 4, 4, &bytes), -1);
  EXPECT_EQ(size(2, 2, 4, 4, nullptr), -1);

  const uint8_t src[16] = {0, 0, 0, 0, 200, 200, 200, 200, 0, 0, 0, 0, 200, 200, 200, 200};
  std::vector<uint8_t> dst(4 * 4 * 4, 9);
  ASSERT_EQ(resize(src, 8, 2, 2, 0, 0, 2, 2, dst.data(), 16, 4, 4, 0, 0, 4, 4, buffer.data()), 0);
  // Columns sample the source at -0.25, 0.25, 0.75, 1.25: 0, 50, 150, 200.
  const int expect[4] = {0, 50, 150, 200};
  // At 0.25 the value is a quarter of the way from 0 to 200, so 50. Positions -0.25 and 1.25 lie
  // outside the pixel centres and take the edge values. A difference of 1 is allowed for rounding.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(dst[(y * 4 + x) * 4 + c], expect[x], 1) << x << "," << y;

  std::vector<uint8_t> same(16, 9);
  ASSERT_EQ(size(2, 2, 2, 2, &bytes), 0);
  std::vector<uint8_t> buffer2(bytes + 1);
  ASSERT_EQ(resize(src, 8, 2, 2, 0, 0, 2, 2, same.data(), 8, 2, 2, 0, 0, 2, 2, buffer2.data()), 0);
  EXPECT_EQ(0, std::memcmp(same.data(), src, 16));

  std::vector<uint8_t> untouched(16, 9);
  // A region starting at x = 1 and 2 wide would end at column 3 of a picture only 2 wide.
  EXPECT_EQ(resize(src, 8, 2, 2, 1, 0, 2, 2, untouched.data(), 8, 2, 2, 0, 0, 2, 2, buffer2.data()), -1);
  EXPECT_EQ(resize(nullptr, 8, 2, 2, 0, 0, 2, 2, untouched.data(), 8, 2, 2, 0, 0, 2, 2, buffer2.data()), -1);
  EXPECT_EQ(resize(src, 8, 2, 2, 0, 0, 2, 2, untouched.data(), 8, 2, 2, 0, 0, 2, 2, nullptr), -1);
  EXPECT_EQ(untouched, std::vector<uint8_t>(16, 9));
}
