// The change of matrix of 4:2:0 pictures that "ffdec" makes when a plain
// export's pictures change standard (a BT.709 source in an SD output, a BT.601
// one in an HD output): milliseconds per picture at the sizes of both
// standards, best of a few rounds of random pictures.
//
// Usage: yuv420_matrix_bench [rounds (default 5)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Yuv420Matrix.h"

namespace {

constexpr int kPictures = 200;  // a round

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::mt19937 random(709);
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{640, 360}, Size{720, 576}, Size{1280, 720}, Size{1920, 1080}}) {
    const int cw = size.width / 2, ch = size.height / 2;
    std::vector<uint8_t> picture(static_cast<size_t>(size.width) * size.height + 2 * static_cast<size_t>(cw) * ch);
    for (uint8_t& sample : picture) sample = static_cast<uint8_t>(16 + random() % 220);
    uint8_t* planes[3] = {picture.data(), picture.data() + size.width * size.height,
                          picture.data() + size.width * size.height + cw * ch};
    const int strides[3] = {size.width, cw, cw};
    // Back and forth, so that the values stay those of a picture.
    colour::Yuv420MatrixChange toSd(AVCOL_SPC_BT709, AVCOL_SPC_BT470BG), toHd(AVCOL_SPC_BT470BG, AVCOL_SPC_BT709);
    double best = 1e9;
    for (int r = 0; r < rounds; ++r) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kPictures; ++i) (i % 2 == 0 ? toSd : toHd).Apply(planes, strides, size.width, size.height);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%dx%d: %.3f ms per picture (best of %d rounds of %d)\n", size.width, size.height,
                1e3 * best / kPictures, rounds, kPictures);
  }
  return 0;
}
