/*
 * Reduces pictures of colour bars to one averaged colour per bar, so that tests can compare them
 * as numbers. Files and raw planes are decoded by the ffmpeg tool into packed 32-bit pixels, and
 * BarsInPicture then measures these. A failed step gives an empty picture, which becomes bars that
 * are not found and at last the error 255 in WorstBarError, so callers need no separate error
 * path. GreyBarInFile takes its own way and measures stored Y, U and V without a turn into RGB.
 */
#include "ColourBars.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "TestSupport.h"

namespace testsupport {
namespace {

constexpr int kBars = 7;
// A pixel whose brightest channel is above this is picture, not the black
// of a pillarbox (the darkest bar's brightest channel is about 190).
constexpr int kBlackBelow = 48;
constexpr double kSampleRow = 0.3;  // of the height: the middle of the bars' upper part
constexpr int kWindowRows = 9;      // averaged around each bar's middle
constexpr int kWindowColumns = 9;   // at most; a quarter of a bar's width on small pictures

// The largest of the three colour channels, alpha left out. A sum or mean would put the blue bar,
// with two dark channels, much nearer to black.
int Brightest(const uint8_t* pixel) { return std::max({pixel[0], pixel[1], pixel[2]}); }

}  // namespace

std::string BarColours::Describe() const {
  if (!found) return "no bars";
  std::string text;
  for (const auto& bar : rgb)
    text += "(" + std::to_string(bar[0]) + "," + std::to_string(bar[1]) + "," + std::to_string(bar[2]) + ") ";
  return text;
}

BarColours BarsInPicture(const uint8_t* bgra, int width, int height, int stride) {
  BarColours bars;
  // The smallest height, 36, samples around row 10, so rows 6 to 14 lie inside the picture. An
  // empty picture ends here too, by its width of 0.
  if (bgra == nullptr || width < kBars * 4 || height < kWindowRows * 4) return bars;
  const int row = static_cast<int>(height * kSampleRow);
  const uint8_t* line = bgra + static_cast<size_t>(row) * stride;
  // Both ends move inwards over black on this one row. If the whole row is black, left stops at
  // width and right at width - 1, which makes the span 0 and the bars not found.
  int left = 0, right = width - 1;
  while (left < width && Brightest(line + 4 * left) <= kBlackBelow) ++left;
  while (right > left && Brightest(line + 4 * right) <= kBlackBelow) --right;
  const int span = right - left + 1;
  if (span < kBars * 4) return bars;
  // Keeps the window well inside its bar. A span of 640 gives 640 / 7 / 8 = 11, cut to 4, thus 9
  // columns; a span of 28 gives 0, thus a single column.
  const int halfColumns = std::clamp(span / kBars / 8, 0, kWindowColumns / 2);
  for (int i = 0; i < kBars; ++i) {
    // With left 0 and a span of 640 the first bar is sampled at column 45 and the last at 594.
    // Multiplying by the span before dividing keeps rounding errors from adding up across the
    // bars.
    const int middle = left + static_cast<int>((i + 0.5) * span / kBars);
    long sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = row - kWindowRows / 2; y <= row + kWindowRows / 2; ++y) {
      for (int x = middle - halfColumns; x <= middle + halfColumns; ++x) {
        const uint8_t* pixel = bgra + static_cast<size_t>(y) * stride + 4 * static_cast<size_t>(x);
        // The bytes are blue, green, red, while rgb starts with red, hence 2 - c.
        for (int c = 0; c < 3; ++c) sum[c] += pixel[2 - c];
        ++count;
      }
    }
    // Adding half the count rounds to the nearest level. With 81 samples a sum of 15430 gives 190
    // and 15431 gives 191.
    for (int c = 0; c < 3; ++c) bars.rgb[i][c] = static_cast<int>((sum[c] + count / 2) / count);
  }
  bars.found = true;
  return bars;
}

// The caller's input options must stand before the output options, as ffmpeg applies options to
// the file that follows them. `filter` must not be empty, because ",format=bgra" is joined to it.
ShownPixels FfmpegPicture(std::vector<std::string> input, const std::string& filter, int width, int height) {
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-noautorotate"};
  argv.insert(argv.end(), input.begin(), input.end());
  argv.insert(argv.end(), {"-frames:v", "1", "-vf", filter + ",format=bgra", "-f", "rawvideo", "-"});
  const CommandResult result = Run(argv);
  // The signs are checked before the casts, since a negative size would turn into a huge size_t.
  // The byte count must then match exactly: 640 x 480 needs 1228800.
  if (result.status != 0 || width <= 0 || height <= 0 ||
      result.output.size() != static_cast<size_t>(width) * height * 4)
    return {};
  ShownPixels picture;
  picture.width = width;
  picture.height = height;
  picture.bgra.assign(result.output.begin(), result.output.end());
  return picture;
}

namespace {

// The first picture of `input` of `width` x `height`, turned into RGB as
// `colour` says (empty: by the file's tags).
// `rendering`: filters before the turn into RGB (none when empty).
ShownPixels DecodedPicture(std::vector<std::string> input, int width, int height, const std::string& colour,
                           const std::string& rendering = "") {
  // Accurate rounding and full chroma: the decoding itself adds no error
  // worth a level.
  std::string filter = (rendering.empty() ? "" : rendering + ",") + "scale=flags=accurate_rnd+full_chroma_int";
  // `colour` continues the scale filter's option list, so it has to be written as options joined
  // by colons, such as "in_color_matrix=bt709:in_range=tv".
  if (!colour.empty()) filter += ":" + colour;
  return FfmpegPicture(std::move(input), filter, width, height);
}

// An empty picture has width 0, which BarsInPicture turns down before it reads a pixel.
BarColours BarsOf(const ShownPixels& picture) {
  return BarsInPicture(picture.bgra.data(), picture.width, picture.height, picture.width * 4);
}

}  // namespace

ShownPixels PictureInFile(const std::string& path, const std::string& sourceColour, const std::string& rendering) {
  // Width, height, pixel format, range and matrix of the first picture stream.
  const CommandResult probed = Run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                    "stream=width,height,pix_fmt,color_range,color_space", "-of", "csv=p=0", path});
  // Splits a line such as "1920,1080,yuv420p,tv,bt709" at its commas. The list starts with one
  // empty field for the characters before the first comma, and line ends are dropped so that they
  // don't stick to the matrix.
  std::vector<std::string> fields(1);
  for (const char c : probed.output) {
    if (c == ',')
      fields.emplace_back();
    else if (c != '\n' && c != '\r')
      fields.back() += c;
  }
  if (probed.status != 0 || fields.size() < 5) return {};
  // Text that is no number becomes 0 here, and FfmpegPicture answers such a size with an empty
  // picture.
  const int width = std::atoi(fields[0].c_str()), height = std::atoi(fields[1].c_str());
  std::string colour = sourceColour;
  // A colour given by the caller skips all guessing. When both tags are present, `colour` stays
  // empty and the scale filter goes by the file's tags.
  if (colour.empty()) {
    // As players read a file: its tags, and for those it lacks what they
    // guess (the ffmpeg tool would take every untagged picture for BT.601).
    const bool untagged = fields[4] == "unknown" || fields[4].empty();
    const bool noRange = fields[3] == "unknown" || fields[3].empty();
    if (untagged) colour = height >= 720 || width >= 1280 ? "in_color_matrix=bt709" : "in_color_matrix=bt601";
    // The yuvj formats mean full range by their name, so they must not be forced to video range.
    // An untagged 640 x 480 yuv420p file ends up with "in_color_matrix=bt601:in_range=tv".
    if (noRange && fields[2].rfind("yuvj", 0) != 0) colour += std::string(colour.empty() ? "" : ":") + "in_range=tv";
  }
  return DecodedPicture({"-i", path}, width, height, colour, rendering);
}

BarColours BarsInFile(const std::string& path, const std::string& sourceColour) {
  return BarsOf(PictureInFile(path, sourceColour));
}

ShownPixels PictureInPlanes(const uint8_t* planes, int width, int height, const std::string& colour) {
  // Sizes must be even because each chroma plane has half the width and half the height.
  if (planes == nullptr || width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0) return {};
  TempDir dir;
  const std::string path = dir.File("planes.yuv");
  {
    // The inner block closes the stream, which writes out its buffer, before ffmpeg opens the
    // file. `dir` stands outside the block because the file is still needed then.
    std::ofstream out(path, std::ios::binary);
    // Y takes width x height bytes, U and V a quarter of that each. For 640 x 480 that is 307200 +
    // 2 x 76800 = 460800 bytes.
    out.write(reinterpret_cast<const char*>(planes), static_cast<std::streamsize>(width) * height * 3 / 2);
    if (!out) return {};
  }
  return DecodedPicture(
      {"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", std::to_string(width) + "x" + std::to_string(height), "-i", path},
      width, height, colour);
}

BarColours BarsInPlanes(const uint8_t* planes, int width, int height, const std::string& colour) {
  return BarsOf(PictureInPlanes(planes, width, height, colour));
}

std::string GreyBar::Describe() const {
  if (!found) return "no grey bar";
  char text[64];
  std::snprintf(text, sizeof text, "Y %.2f U %.2f V %.2f", y, u, v);
  return text;
}

// Finds the bars as BarsInPicture does, but by luma, and averages the first one only. The same
// sample row and window are used, so both measure the same place.
GreyBar GreyBarInFile(const std::string& path) {
  // Black sides are video-range black; the darkest bar (blue) is well above.
  constexpr int kBlackLumaBelow = 24;
  GreyBar grey;
  const CommandResult probed = Run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                    "stream=width,height", "-of", "csv=p=0:s=x", path});
  int width = 0, height = 0;
  if (probed.status != 0 || std::sscanf(probed.output.c_str(), "%dx%d", &width, &height) != 2) return grey;
  // In yuv444p all three planes have the same size, so one index formula serves Y, U and V.
  const CommandResult decoded =
      Run({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-frames:v", "1", "-vf",
           "scale=flags=accurate_rnd+full_chroma_int+bicubic,format=yuv444p", "-f", "rawvideo", "-"});
  const size_t plane = static_cast<size_t>(width) * height;
  if (decoded.status != 0 || width < kBars * 4 || height < kWindowRows * 4 || decoded.output.size() != plane * 3)
    return grey;
  // Sample (x, y) of plane p. The cast matters where char is signed: a stored 180 would otherwise
  // read as -76.
  const auto at = [&](int p, int x, int y) {
    return static_cast<uint8_t>(decoded.output[p * plane + static_cast<size_t>(y) * width + x]);
  };
  const int row = static_cast<int>(height * kSampleRow);
  int left = 0, right = width - 1;
  while (left < width && at(0, left, row) < kBlackLumaBelow) ++left;
  while (right > left && at(0, right, row) < kBlackLumaBelow) --right;
  const int span = right - left + 1;
  if (span < kBars * 4) return grey;
  const int halfColumns = std::clamp(span / kBars / 8, 0, kWindowColumns / 2);
  const int middle = left + static_cast<int>(0.5 * span / kBars);
  double sums[3] = {0, 0, 0};
  int count = 0;
  for (int y = row - kWindowRows / 2; y <= row + kWindowRows / 2; ++y) {
    for (int x = middle - halfColumns; x <= middle + halfColumns; ++x) {
      for (int p = 0; p < 3; ++p) sums[p] += at(p, x, y);
      ++count;
    }
  }
  // The means stay fractions, so a shift of less than one level still shows.
  grey = {true, sums[0] / count, sums[1] / count, sums[2] / count};
  return grey;
}

// Either limit is enough: 1280 x 544 counts as BT.709 by its width alone, while 640 x 480 is
// BT.601.
std::string StandardOfSize(int width, int height) {
  return height >= 720 || width >= 1280 ? "in_color_matrix=bt709:in_range=tv" : "in_color_matrix=bt601:in_range=tv";
}

BarColours BarsOfSource(const BarsSource& source) {
  return BarsOf(PictureInFile(Fixture(source.fixture), source.colour, source.rendering));
}

int WorstBarError(const BarColours& a, const BarColours& b) {
  // 255 is the largest difference two 8-bit channels can have, so missing bars fail any smaller
  // tolerance.
  if (!a.found || !b.found) return 255;
  int worst = 0;
  for (int i = 0; i < kBars; ++i)
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgb[i][c] - b.rgb[i][c]));
  return worst;
}

const std::vector<BarsSource>& BarsSources() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Rows without a fifth value get the empty `rendering`; in those with one, `colour`
  // describes the picture after these filters.
  static const std::vector<BarsSource> kSources = {
      {"bars-sd601-wide.mp4", "in_color_matrix=bt601:in_range=tv", 1024, 576},
      {"bars-hd709.mp4", "in_color_matrix=bt709:in_range=tv", 1920, 1080},
      {"bars-sd.mp4", "in_color_matrix=bt601:in_range=tv", 640, 480},
      {"bars-hd.mp4", "in_color_matrix=bt709:in_range=tv", 1280, 720},
      {"bars-mjpeg.avi", "in_color_matrix=bt601:in_range=pc", 640, 480},
      {"bars-full.mp4", "in_color_matrix=bt709:in_range=pc", 1280, 720},
      {"bars-vp9-full.webm", "in_color_matrix=bt709:in_range=pc", 640, 360},
      {"bars-full1080.mp4", "in_color_matrix=bt709:in_range=pc", 1920, 1080},
      {"bars-full1080-hevc.mp4", "in_color_matrix=bt709:in_range=pc", 1920, 1080},
      {"bars-bt2020.mp4", "in_color_matrix=bt709:in_range=tv", 1920, 1080, kBt709Rendering},
      {"bars-bt2020-4k.mp4", "in_color_matrix=bt709:in_range=tv", 3840, 2160, kBt709Rendering},
      {"bars-full-sd.mp4", "in_color_matrix=bt601:in_range=pc", 640, 480},
      {"bars-ntsc.mpg", "in_color_matrix=bt601:in_range=tv", 720, 540},
  };
  return kSources;
}

std::string BarsSourceName(const BarsSource& source) {
  std::string name = source.fixture;
  // GoogleTest allows only letters, digits and underscores in parameter names: "bars-sd.mp4"
  // becomes "bars_sd_mp4". The cast is needed because isalnum is undefined for negative values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BarsSource.
void PrintTo(const BarsSource& source, std::ostream* out) { *out << source.fixture; }

}  // namespace testsupport
