// The preview's choice between the OpenGL and the painted-image view: software
// OpenGL renderers get the painted image unless OpenGL is forced.
#include <gtest/gtest.h>

#include "PreviewSurface.h"

namespace {

// Two tables drive the checks: the first pins which renderer strings count as software
// rasterisers, the second pairs such strings with a force value and pins whether OpenGL is chosen.
struct RendererCase {
  const char* renderer;
  bool software;
};

TEST(SoftwareRenderer, KnowsTheSoftwareRasterisersByName) {
  const RendererCase cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"LLVMPIPE", true},
      {"Gallium 0.4 on softpipe", true},
      {"Software Rasterizer (swrast)", true},
      {"SWRast", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"llvm", false},
      {"", false},
      {nullptr, false},
  };
  for (const RendererCase& c : cases) {
    // The match ignores case and finds a name inside a longer string. The AMD row contains "LLVM
    // 15.0.6" and still counts as hardware, so "llvm" alone must not match.
    EXPECT_EQ(render::IsSoftwareRenderer(c.renderer), c.software) << (c.renderer ? c.renderer : "(null)");
  }
}

struct ChoiceCase {
  const char* renderer;
  // Null stands for unset. "1" turns OpenGL on even for llvmpipe, "0" turns it off even on the
  // Intel GPU.
  const char* force;
  bool openGL;
};

TEST(SoftwareRenderer, PrefersOpenGLOnAGpuOrWhenForced) {
  const ChoiceCase cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "1", true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "0", false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "", false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "yes", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "0", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "1", true},
      {nullptr, nullptr, true},
  };
  for (const ChoiceCase& c : cases) {
    // A null renderer with nothing forced gives OpenGL, in line with null not being software in
    // the first table.
    EXPECT_EQ(render::PreferOpenGL(c.renderer, c.force), c.openGL)
        << (c.renderer ? c.renderer : "(null)") << " / " << (c.force ? c.force : "(unset)");
  }
}

}  // namespace
