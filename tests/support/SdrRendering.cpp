/*
 * Renders an HDR file's picture through the ffmpeg tool and scores another picture against such a
 * reference. Both pictures are cut into the same grid of patches, the reference alone decides
 * which patches are flat, and the largest gap between patch means becomes the score. Pixels are
 * read as rows of width x 4 bytes without padding.
 */
#include "SdrRendering.h"

#include <algorithm>
#include <cmath>


namespace testsupport {
namespace {

constexpr int kPatch = 8;       // side of a compared patch, in pixels
constexpr int kFlatLevels = 3;  // a patch is flat when no channel varies more within it

}  // namespace

ShownPixels SdrRenderingOf(const std::string& path, int width, int height) {
  const std::string scale = ",scale=" + std::to_string(width) + ":" + std::to_string(height) +
                            ":flags=bicubic+accurate_rnd+full_chroma_int:in_color_matrix=bt709:in_range=tv";
  return FfmpegPicture({"-i", path}, kSdrRenderingFilters + scale, width, height);
}

std::string PatchDifference::Describe() const {
  return "worst " + std::to_string(worst) + " levels at " + std::to_string(worstX) + "," + std::to_string(worstY) +
         " over " + std::to_string(flatPatches) + " flat patches of " + std::to_string(patches);
}

PatchDifference FlatPatchDifference(const ShownPixels& reference, const ShownPixels& got) {
  PatchDifference d;
  const int width = reference.width, height = reference.height;
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  // A mismatch takes the worst score before any pixel is read; the patch counts stay 0.
  if (width <= 0 || height <= 0 || got.width != width || got.height != height || reference.bgra.size() != bytes ||
      got.bgra.size() != bytes) {
    d.worst = 255;
    return d;
  }
  auto at = [width](const ShownPixels& p, int x, int y, int c) {
    return static_cast<int>(p.bgra[(static_cast<size_t>(y) * width + x) * 4 + c]);
  };
  // Whole patches only: 320 x 180 gives 40 x 22 = 880, and the last 4 rows are not compared.
  for (int py = 0; py + kPatch <= height; py += kPatch) {
    for (int px = 0; px + kPatch <= width; px += kPatch) {
      ++d.patches;
      bool flat = true;
      double sums[2][3] = {};
      for (int c = 0; c < 3 && flat; ++c) {
        int low = 255, high = 0;
        for (int y = py; y < py + kPatch; ++y) {
          for (int x = px; x < px + kPatch; ++x) {
            low = std::min(low, at(reference, x, y, c));
            high = std::max(high, at(reference, x, y, c));
            sums[0][c] += at(reference, x, y, c);
            sums[1][c] += at(got, x, y, c);
          }
        }
        flat = high - low <= kFlatLevels;
      }
      // When no patch is flat, worst stays 0, so flatPatches tells whether that 0 means anything.
      if (!flat) continue;
      ++d.flatPatches;
      for (int c = 0; c < 3; ++c) {
        // Sums 128 apart over the 64 pixels are means 2 levels apart.
        const double off = std::abs(sums[0][c] - sums[1][c]) / (kPatch * kPatch);
        if (off > d.worst) {
          d.worst = off;
          d.worstX = px;
          d.worstY = py;
        }
      }
    }
  }
  return d;
}

}  // namespace testsupport
