// HDR files as a player shows them on an SDR screen, and how near another
// picture comes to that: ffmpeg's own rendering (zimg's zscale to linear
// light and BT.709 primaries, Hable's tone curve, BT.709 at video range),
// compared over the picture's flat patches (bars, grey steps), whose means
// do not depend on how each side resampled their edges.
#pragma once

#include <string>

#include "ColourBars.h"

namespace testsupport {

// The HDR fixtures of make-fixtures.sh: 320x180 of bars over grey steps,
// PQ with HDR10's notes, and HLG.
inline constexpr const char* kHdrFixtures[] = {"hdr-pq.mp4", "hdr-hlg.mp4"};

// The ffmpeg tool's filters that render an HDR picture for an SDR screen,
// ending in 4:2:0 BT.709 at video range.
inline constexpr char kSdrRenderingFilters[] =
    "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
    "zscale=t=bt709:m=bt709:r=tv,format=yuv420p";

// ffmpeg's SDR rendering of the first picture of the HDR file at `path`,
// scaled to `width` x `height`.
ShownPixels SdrRenderingOf(const std::string& path, int width, int height);

struct PatchDifference {
  int patches = 0;      // compared in all
  int flatPatches = 0;  // of those, flat in the reference: the ones counted
  double worst = 0;     // the largest difference of a patch's mean in one channel, in levels
  int worstX = -1, worstY = -1;
  std::string Describe() const;
};

// How far `got` lies from `reference` (the same size) over the reference's
// flat patches of 8 x 8 pixels; worst 255 when the sizes differ or either
// is empty.
PatchDifference FlatPatchDifference(const ShownPixels& reference, const ShownPixels& got);

}  // namespace testsupport
