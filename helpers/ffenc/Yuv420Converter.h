// Converts the engine's 32-bit BGRA pictures into planar 4:2:0 (BT.601 or
// BT.709, video range) for the encoder, in one pass that keeps its working
// rows in cache. It gives the pictures the scaler library gives (bicubic,
// default settings, the same matrix) to within 1 per channel, several times
// faster.
//
// Luma is computed per pixel. Chroma is the average of each horizontal pixel
// pair, filtered vertically by the 8-tap bicubic (B = 0, C = 0.6) that halves
// the height with each chroma row centred between its two picture rows;
// rows beyond the picture repeat its edge.
//
// Rows go through 32-pixel AVX2 steps where the CPU has them (checked once at
// run time), then 16-pixel SSE2 steps, then single pixels: every path does the
// same integer arithmetic, so the planes are the same byte for byte.
//
// One converter per picture size; used by one thread at a time (the
// conversion thread of "ffenc").
#pragma once

#include <cstdint>
#include <vector>

class Yuv420Converter {
 public:
  enum class Matrix { kBt601, kBt709 };

  // Widths and heights of at least 1. Odd sizes round the chroma planes up.
  Yuv420Converter(int width, int height, Matrix matrix = Matrix::kBt601);

  // True for the sizes where the pictures match the scaler's: even widths and
  // heights of at least kMinimumSide. (At odd or tiny sizes the scaler places
  // and folds its chroma taps differently; "ffenc" keeps the scaler there.)
  static bool MatchesScalerAt(int width, int height);
  static constexpr int kMinimumSide = 16;

  // `bgra`: width × height × 4 bytes, rows `bgraStride` bytes apart.
  // `planes`/`strides`: the Y, U and V planes (U and V of (width + 1) / 2 ×
  // (height + 1) / 2).
  void Convert(const uint8_t* bgra, int bgraStride, uint8_t* const planes[3], const int strides[3]);

  // True where this CPU runs the AVX2 path; new converters then use it.
  static bool HasWidePath();
  // Turns the AVX2 path off or back on (on only where HasWidePath()); tests
  // compare the two paths with it.
  void UseWidePath(bool use);
  bool usesWidePath() const { return wide_; }

  int width() const { return width_; }
  int height() const { return height_; }
  Matrix matrix() const { return matrix_; }

 private:
  // Luma of picture row `y` into `luma`; the pair-averaged chroma of the row
  // into the working rows (value × 64, around 0).
  void ConvertRow(const uint8_t* bgra, uint8_t* luma, int16_t* u, int16_t* v) const;
  void FilterChromaRow(int chromaRow, uint8_t* u, uint8_t* v) const;

  int width_;
  int height_;
  int chromaWidth_;
  bool wide_;
  Matrix matrix_;
  std::vector<int16_t> uRows_;  // kWorkRows rows of chromaWidth_, by picture row % kWorkRows
  std::vector<int16_t> vRows_;
};
