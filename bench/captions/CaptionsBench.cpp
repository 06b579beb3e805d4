// Frames per second of a two-line caption drawn by each kind of template, on
// the preview size and on 1920 x 1080, into the same frame memory every time
// (as the engine hands it in). Run: QT_QPA_PLATFORM=offscreen ./captions_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdint>
#include <vector>

#include "captionbank/CaptionBank.h"

namespace {

constexpr int64_t kLength = 10000000;

void DrawCaption(benchmark::State& state, int id) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::vector<unsigned char> frame(size_t(width) * height * 4, 128);
  SubtitleHandle h = getSubtitleEffectById(id, 0, 0, kLength);
  SetSubtitleEffectArgs(h, width, height, kLength);
  setSubtitleEffectText(h, "A caption of two lines\nthe second one shorter");
  setSubtitleEffectFontSize(h, height >= 720 ? 72 : 32);
  int64_t t = 0;
  for (auto _ : state) {
    SubtitleEffectProcess(h, frame.data(), t);
    benchmark::DoNotOptimize(frame.data());
    t = (t + 40000) % kLength;  // 25 frames per second through the whole caption
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  SubtitleEffectDestroy(h);
}

void Sizes(benchmark::internal::Benchmark* b) { b->Args({406, 258})->Args({1920, 1080})->Unit(benchmark::kMicrosecond); }

BENCHMARK_CAPTURE(DrawCaption, Simple, 99000)->Apply(Sizes);
BENCHMARK_CAPTURE(DrawCaption, Fade, 99001)->Apply(Sizes);
BENCHMARK_CAPTURE(DrawCaption, FlyingLeftToRight, 99002)->Apply(Sizes);
BENCHMARK_CAPTURE(DrawCaption, ScrollRight, 99010)->Apply(Sizes);
BENCHMARK_CAPTURE(DrawCaption, ScrollLeftTop, 99017)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
