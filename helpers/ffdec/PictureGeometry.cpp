#include "PictureGeometry.h"

#include <algorithm>
#include <cmath>

namespace ffdec {
namespace {

// Matrix entries nearer zero than this (of 1.0) count as zero.
constexpr double kZero = 0.01;
// A sample aspect further from square than this is taken as a broken header.
constexpr double kMostSampleAspect = 10.0;

double Entry(const int32_t* matrix, int index) { return matrix[index] / 65536.0; }

int RoundedSize(double size) {
  return static_cast<int>(std::clamp(std::lround(size), 1L, static_cast<long>(INT32_MAX)));
}

}  // namespace

PictureTurn OrientationFromMatrix(const int32_t* matrix) {
  PictureTurn o;
  if (matrix == nullptr) return o;
  // A stored point (p, q) is shown at (a·p + c·q, b·p + d·q), moved back into
  // the picture; rows count downwards in both.
  const double a = Entry(matrix, 0), b = Entry(matrix, 1), c = Entry(matrix, 3), d = Entry(matrix, 4);
  const auto zero = [](double v) { return std::fabs(v) < kZero; };
  if (zero(b) && zero(c) && !zero(a) && !zero(d)) {
    o.reverseX = a < 0;
    o.reverseY = d < 0;
  } else if (zero(a) && zero(d) && !zero(b) && !zero(c)) {
    o.transpose = true;
    o.reverseX = b < 0;  // a shown row y comes from upright column p = b·y
    o.reverseY = c < 0;  // a shown column x from upright row q = c·x
  }
  return o;
}

PictureGeometry MakeGeometry(int storedWidth, int storedHeight, AVRational sampleAspect, const PictureTurn& orientation) {
  PictureGeometry g;
  g.storedWidth = storedWidth;
  g.storedHeight = storedHeight;
  g.orientation = orientation;
  double ratio = 1.0;
  if (sampleAspect.num > 0 && sampleAspect.den > 0) ratio = av_q2d(sampleAspect);
  if (!(ratio >= 1.0 / kMostSampleAspect && ratio <= kMostSampleAspect)) ratio = 1.0;
  g.sampleAspect = ratio == 1.0 ? AVRational{1, 1} : sampleAspect;
  g.uprightWidth = storedWidth;
  g.uprightHeight = storedHeight;
  if (storedWidth > 0 && storedHeight > 0) {
    if (ratio > 1.0)
      g.uprightWidth = RoundedSize(storedWidth * ratio);
    else if (ratio < 1.0)
      g.uprightHeight = RoundedSize(storedHeight / ratio);
  }
  TurnedSize(orientation, g.uprightWidth, g.uprightHeight, g.width, g.height);
  return g;
}

int LowresFor(int uprightWidth, int uprightHeight, int wantedWidth, int wantedHeight, int maxLowres) {
  int k = 0;
  while (k < maxLowres && (uprightWidth >> (k + 1)) >= std::max(wantedWidth, 1) &&
         (uprightHeight >> (k + 1)) >= std::max(wantedHeight, 1))
    ++k;
  return k;
}

}  // namespace ffdec
