// SMPTE colour bars as a person sees them: the seven bars of the upper part
// (grey, yellow, cyan, green, magenta, red, blue), each taken at its middle,
// in a picture in memory or in a file decoded as a player decodes it (the
// ffmpeg tool, honouring the file's colour tags and guessing missing ones by
// size). A picture may be pillarboxed: the bars are found between the black
// at its sides.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct BarColours {
  bool found = false;
  std::array<std::array<int, 3>, 7> rgb{};  // red, green, blue of each bar, left to right
  std::string Describe() const;
};

// The bars of a 32-bit picture (bytes blue, green, red, alpha; rows `stride`
// bytes apart). Not found when no row holds picture between black sides.
BarColours BarsInPicture(const uint8_t* bgra, int width, int height, int stride);

// A picture as 32-bit pixels (bytes blue, green, red, alpha), rows packed;
// empty when it could not be read.
struct ShownPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
};

// The first picture of `input` (the ffmpeg tool's input options, then its
// name) after `filter`, as 32-bit pixels of `width` x `height`; empty when
// the tool fails or gives another size.
ShownPixels FfmpegPicture(std::vector<std::string> input, const std::string& filter, int width, int height);

// The first picture of the file at `path` as the ffmpeg tool turns it into
// RGB, `sourceColour` as BarsInFile's, after the filters `rendering` (none
// when empty).
ShownPixels PictureInFile(const std::string& path, const std::string& sourceColour = "",
                          const std::string& rendering = "");

// A planar 4:2:0 picture as BarsInPlanes reads it.
ShownPixels PictureInPlanes(const uint8_t* planes, int width, int height, const std::string& colour);

// The bars of the first picture of the file at `path`, as the ffmpeg tool
// turns it into RGB. `sourceColour`: scale filter options that say what the
// file holds ("in_color_matrix=bt709:in_range=tv"); empty: as a player reads
// the file, by its tags, and where it has none, BT.709 from 720 lines or 1280
// columns up and BT.601 below, in video range.
BarColours BarsInFile(const std::string& path, const std::string& sourceColour = "");

// The bars of a planar 4:2:0 picture (Y, then U, then V, rows packed) of
// `width` x `height` (even) holding the colour that `colour` names (as
// BarsInFile's `sourceColour`), decoded by the ffmpeg tool.
BarColours BarsInPlanes(const uint8_t* planes, int width, int height, const std::string& colour);

// The scale filter's options for the standard of 4:2:0 pictures of that size
// (BT.709 from 720 lines or 1280 columns up, BT.601 below; video range), as
// BarsInFile's `sourceColour`.
std::string StandardOfSize(int width, int height);

// The mean Y, U and V of the grey bar (the leftmost) of the first picture of
// the file at `path`, as stored (4:2:0 read with its chroma brought to every
// pixel, no colour converted); not found when no row holds picture between
// black sides.
struct GreyBar {
  bool found = false;
  double y = 0, u = 0, v = 0;
  std::string Describe() const;
};
GreyBar GreyBarInFile(const std::string& path);

// The largest difference of one channel of one bar between the two; 255 when
// either has no bars.
int WorstBarError(const BarColours& a, const BarColours& b);

// The ffmpeg tool's filters that render a picture in BT.709 primaries with
// zimg (through linear light), in BT.709 4:2:0 at video range.
inline constexpr char kBt709Rendering[] = "zscale=p=bt709:t=bt709:m=bt709:r=tv,format=yuv420p";

// The bar fixtures of make-fixtures.sh: SMPTE bars in sources of both
// standards, tagged or not, in video and in full range, in BT.2020 SDR (1080p
// 10-bit, 4K 8-bit), and 4:3 ones that 16:9 outputs pillarbox. An untagged
// file holds what a player guesses for its size (full range too); JPEG holds
// BT.601 in full range.
struct BarsSource {
  const char* fixture;
  const char* colour;  // what it holds, as BarsInFile's `sourceColour`
  int width, height;   // shown
  // Sources in primaries other than the outputs': the filters that render
  // them in BT.709 (kBt709Rendering), after which `colour` reads them.
  const char* rendering = "";
};
const std::vector<BarsSource>& BarsSources();
// The bars `source` shows, as BarsInFile reads them with its colour and
// rendering.
BarColours BarsOfSource(const BarsSource& source);
// A test name made of the fixture's name.
std::string BarsSourceName(const BarsSource& source);
// How GoogleTest prints one: its fixture's name.
void PrintTo(const BarsSource& source, std::ostream* out);

}  // namespace testsupport
