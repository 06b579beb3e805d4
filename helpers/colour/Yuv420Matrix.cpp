#include "Yuv420Matrix.h"

#include <algorithm>
#include <cmath>

#include "PictureColour.h"

namespace colour {
namespace {

constexpr int kShift = 14;
constexpr int kRound = 1 << (kShift - 1);
// Video range: luma spans 219 steps, chroma 224 either side of 128.
constexpr double kLumaSteps = 219, kChromaSteps = 224;

// The luma weights of red and blue of a matrix, as the scaler takes it
// (anything it does not know is BT.601).
struct LumaWeights {
  double red, blue;
};

LumaWeights WeightsOf(AVColorSpace matrix) {
  switch (matrix) {
    case AVCOL_SPC_BT709:
      return {0.2126, 0.0722};
    case AVCOL_SPC_FCC:
      return {0.30, 0.11};
    case AVCOL_SPC_SMPTE240M:
      return {0.212, 0.087};
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
      return {0.2627, 0.0593};
    default:
      return {0.299, 0.114};
  }
}

struct Yuv {
  double y, pb, pr;  // luma 0..1, colour differences -0.5..0.5
};

// A colour in one matrix, in the other.
Yuv Convert(const Yuv& in, const LumaWeights& from, const LumaWeights& to) {
  const double r = in.y + 2 * (1 - from.red) * in.pr;
  const double b = in.y + 2 * (1 - from.blue) * in.pb;
  const double g = (in.y - from.red * r - from.blue * b) / (1 - from.red - from.blue);
  const double y = to.red * r + (1 - to.red - to.blue) * g + to.blue * b;
  return {y, (b - y) / (2 * (1 - to.blue)), (r - y) / (2 * (1 - to.red))};
}

int Fixed(double value) { return static_cast<int>(std::lround(value * (1 << kShift))); }

uint8_t ClampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

Yuv420MatrixChange::Yuv420MatrixChange(AVColorSpace from, AVColorSpace to) : changes_(!SameMatrix(from, to)) {
  if (!changes_) return;
  const LumaWeights a = WeightsOf(from), b = WeightsOf(to);
  // Grey stays grey: only the colour differences move anything.
  const Yuv fromPb = Convert({0, 1, 0}, a, b), fromPr = Convert({0, 0, 1}, a, b);
  lumaFromU_ = Fixed(fromPb.y * kLumaSteps / kChromaSteps);
  lumaFromV_ = Fixed(fromPr.y * kLumaSteps / kChromaSteps);
  uFromU_ = Fixed(fromPb.pb);
  uFromV_ = Fixed(fromPr.pb);
  vFromU_ = Fixed(fromPb.pr);
  vFromV_ = Fixed(fromPr.pr);
}

void Yuv420MatrixChange::Apply(uint8_t* const planes[3], const int strides[3], int width, int height) {
  if (!changes_ || width <= 0 || height <= 0) return;
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  lift_.resize(static_cast<size_t>(chromaWidth));
  for (int j = 0; j < chromaHeight; ++j) {
    uint8_t* u = planes[1] + static_cast<ptrdiff_t>(j) * strides[1];
    uint8_t* v = planes[2] + static_cast<ptrdiff_t>(j) * strides[2];
    for (int i = 0; i < chromaWidth; ++i) {
      const int cu = u[i] - 128, cv = v[i] - 128;
      lift_[i] = static_cast<int16_t>((lumaFromU_ * cu + lumaFromV_ * cv + kRound) >> kShift);
      u[i] = ClampByte(128 + ((uFromU_ * cu + uFromV_ * cv + kRound) >> kShift));
      v[i] = ClampByte(128 + ((vFromU_ * cu + vFromV_ * cv + kRound) >> kShift));
    }
    for (int row = 2 * j; row < std::min(2 * j + 2, height); ++row) {
      uint8_t* y = planes[0] + static_cast<ptrdiff_t>(row) * strides[0];
      for (int x = 0; x < width; ++x) y[x] = ClampByte(y[x] + lift_[x >> 1]);
    }
  }
}

}  // namespace colour
