// Converts 725 random 1280x720 BGRA pictures (the benchmark export's frame
// count) to 4:2:0 with "ffenc"'s converter, through the AVX2 path and the SSE2
// path in alternating rounds, and prints wall and thread CPU milliseconds per
// picture for each, their ratio, and whether the two paths' planes agree.
//
// Usage: yuv420_bench [rounds (default 3)] [width height [bt601|bt709 (default bt601)]]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "Yuv420Converter.h"

namespace {

// Pictures converted in one timed run. Both paths do this many, and it is the divisor that turns a
// run's seconds into milliseconds per picture.
constexpr int kFrames = 725;
constexpr int kDistinctPictures = 8;  // cycled; together larger than the caches

// CPU time of the calling thread alone, so work done on another thread would not be counted. Only
// the difference between two calls means anything.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One 4:2:0 picture in a single buffer, Y then the two chroma planes. The plane pointers point
// into data, so an Output must not be copied, nor its vector resized, once built.
struct Output {
  std::vector<uint8_t> data;
  uint8_t* planes[3] = {};
  int strides[3] = {};

  Output(int width, int height) {
    // Chroma sizes round up, so an odd edge still gets a sample: a width of 5 gives 3 chroma
    // columns.
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    strides[0] = width;
    strides[1] = strides[2] = cw;
    data.assign(static_cast<size_t>(width) * height + 2 * static_cast<size_t>(cw) * ch, 0);
    planes[0] = data.data();
    planes[1] = planes[0] + static_cast<size_t>(width) * height;
    planes[2] = planes[1] + static_cast<size_t>(cw) * ch;
  }
};

struct Timing {
  double wall = 0;
  double cpu = 0;
};

// Converts kFrames pictures into the same output, so only the last stays there: f = 724 takes
// picture 724 % 8 = 4. Both paths therefore end on the same picture and their planes can be
// compared.
Timing Run(Yuv420Converter& converter, const std::vector<std::vector<uint8_t>>& pictures, int stride,
           Output& out) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuSeconds();
  for (int f = 0; f < kFrames; ++f) {
    converter.Convert(pictures[f % pictures.size()].data(), stride, out.planes, out.strides);
  }
  Timing t;
  t.cpu = ThreadCpuSeconds() - cpuStart;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  // A size counts only when both numbers are given; a width alone is ignored. Text that is not a
  // number reads as 0 and is raised to 1.
  const int width = argc > 3 ? std::max(1, std::atoi(argv[2])) : 1280;
  const int height = argc > 3 ? std::max(1, std::atoi(argv[3])) : 720;
  const bool bt709 = argc > 4 && std::strcmp(argv[4], "bt709") == 0;
  const Yuv420Converter::Matrix matrix = bt709 ? Yuv420Converter::Matrix::kBt709 : Yuv420Converter::Matrix::kBt601;
  if (!Yuv420Converter::HasWidePath()) {
    std::printf("this processor has no AVX2: only the SSE2 path runs\n");
  }

  // The fixed seed gives the same pictures on every run, so timings of different runs can be
  // compared.
  std::mt19937 random(725);
  const int stride = width * 4;
  std::vector<std::vector<uint8_t>> pictures(kDistinctPictures);
  for (auto& p : pictures) {
    p.resize(static_cast<size_t>(stride) * height);
    for (auto& byte : p) byte = static_cast<uint8_t>(random());
  }

  Yuv420Converter wide(width, height, matrix), narrow(width, height, matrix);
  narrow.UseWidePath(false);
  Output wideOut(width, height), narrowOut(width, height);
  Run(wide, pictures, stride, wideOut);  // warm-up: pages, caches, clocks
  Run(narrow, pictures, stride, narrowOut);

  Timing bestWide{1e9, 1e9}, bestNarrow{1e9, 1e9};
  for (int r = 0; r < rounds; ++r) {
    const Timing n = Run(narrow, pictures, stride, narrowOut);
    const Timing w = Run(wide, pictures, stride, wideOut);
    std::printf("round %d: SSE2 %.3f ms/picture (CPU %.3f), AVX2 %.3f ms/picture (CPU %.3f)\n", r + 1,
                1e3 * n.wall / kFrames, 1e3 * n.cpu / kFrames, 1e3 * w.wall / kFrames, 1e3 * w.cpu / kFrames);
    // Wall and CPU minima are kept apart and may come from different rounds.
    bestNarrow = {std::min(bestNarrow.wall, n.wall), std::min(bestNarrow.cpu, n.cpu)};
    bestWide = {std::min(bestWide.wall, w.wall), std::min(bestWide.cpu, w.cpu)};
  }
  std::printf("%dx%d in %s, %d pictures, best of %d rounds\n", width, height, bt709 ? "BT.709" : "BT.601", kFrames,
              rounds);
  std::printf("SSE2: %.3f ms/picture, %.3f s CPU for %d\n", 1e3 * bestNarrow.wall / kFrames, bestNarrow.cpu, kFrames);
  std::printf("AVX2: %.3f ms/picture, %.3f s CPU for %d\n", 1e3 * bestWide.wall / kFrames, bestWide.cpu, kFrames);
  // Above 1 means the AVX2 path used less CPU time.
  std::printf("SSE2/AVX2 (CPU): %.2f\n", bestNarrow.cpu / bestWide.cpu);
  // Compares all three planes at once; a mismatch makes the program exit with 1.
  const bool same = wideOut.data == narrowOut.data;
  std::printf("planes of the last picture: %s\n", same ? "identical" : "DIFFERENT");
  return same ? 0 : 1;
}
