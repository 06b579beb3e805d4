// Renders 10-bit 4:2:0 BT.2020 pictures (a ramp with noise) in SDR BT.709
// with "ffdec"'s renderer at 1920x1080 and 3840x2160 (or the size given),
// SDR ones (their primaries converted) and PQ ones (tone-mapped), and prints
// for each the first picture's time (loading libavfilter and making the graph),
// then per picture the median wall milliseconds and the processor
// milliseconds of the whole process (the graph's slice threads included),
// and how much the process's peak resident memory grew from before the first
// picture (the library, the graph and its pictures; run one size at a time
// for each size's own).
//
// Usage: hdr_bench [pictures per size (default 60)] [width height]
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "Ffmpeg.h"
#include "Bt709Renderer.h"

namespace {

constexpr int kDistinctPictures = 4;  // cycled, so no picture stays in the caches

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

ffdec::FramePtr Bt2020Picture(int width, int height, AVColorTransferCharacteristic transfer, unsigned seed) {
  ffdec::FramePtr p = ffdec::NewFrame();
  p->format = AV_PIX_FMT_YUV420P10LE;
  p->width = width;
  p->height = height;
  p->color_trc = transfer;
  p->color_primaries = AVCOL_PRI_BT2020;
  p->colorspace = AVCOL_SPC_BT2020_NCL;
  p->color_range = AVCOL_RANGE_MPEG;
  if (av_frame_get_buffer(p.get(), 0) < 0) return nullptr;
  std::mt19937 random(seed);
  for (int plane = 0; plane < 3; ++plane) {
    const int w = plane ? (width + 1) / 2 : width, h = plane ? (height + 1) / 2 : height;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(p->data[plane] + static_cast<ptrdiff_t>(y) * p->linesize[plane]);
      for (int x = 0; x < w; ++x) {
        const int base = plane ? 512 + (x - w / 2) * 200 / w : 64 + x * 876 / w;
        row[x] = static_cast<uint16_t>(std::clamp(base + static_cast<int>(random() % 17) - 8, 64, 940));
      }
    }
  }
  return p;
}

void Measure(int width, int height, AVColorTransferCharacteristic transfer, int pictures) {
  const char* const kind = transfer == AVCOL_TRC_SMPTE2084 ? "PQ" : "BT.2020 SDR";
  std::vector<ffdec::FramePtr> sources;
  for (int i = 0; i < kDistinctPictures; ++i) sources.push_back(Bt2020Picture(width, height, transfer, 59 + i));
  if (!sources.back()) {
    std::printf("%dx%d %s: cannot make the pictures\n", width, height, kind);
    return;
  }
  const long residentBefore = PeakResidentKb();
  ffdec::Bt709Renderer renderer;
  auto start = std::chrono::steady_clock::now();
  if (renderer.Render(*sources[0]) == nullptr) {
    std::printf("%dx%d %s: not rendered\n", width, height, kind);
    return;
  }
  const double first = Milliseconds(std::chrono::steady_clock::now() - start);

  std::vector<double> walls;
  const double cpuStart = ProcessCpuSeconds();
  for (int i = 0; i < pictures; ++i) {
    start = std::chrono::steady_clock::now();
    renderer.Render(*sources[i % sources.size()]);
    walls.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
  }
  const double cpu = (ProcessCpuSeconds() - cpuStart) * 1000 / pictures;
  std::sort(walls.begin(), walls.end());
  std::printf("%dx%d %s: first picture %.1f ms; per picture: median %.1f ms (fastest %.1f, slowest %.1f), "
              "processor %.1f ms; peak resident memory +%ld MB\n",
              width, height, kind, first, walls[walls.size() / 2], walls.front(), walls.back(), cpu,
              (PeakResidentKb() - residentBefore) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  const int pictures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  std::vector<std::pair<int, int>> sizes = {{1920, 1080}, {3840, 2160}};
  if (argc > 3) sizes = {{std::max(2, std::atoi(argv[2])), std::max(2, std::atoi(argv[3]))}};
  for (const auto& [width, height] : sizes) {
    // SDR first: its peak memory is smaller, and would not show after the tone map's.
    for (const AVColorTransferCharacteristic transfer : {AVCOL_TRC_BT2020_10, AVCOL_TRC_SMPTE2084})
      Measure(width, height, transfer, pictures);
  }
  return 0;
}
