// Frames per second of every transition, single-threaded, on the preview size
// and on 1920 x 1080, with t running through the whole transition.
// Run: ./transitions_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "blendbank/BlendBank.h"

namespace {

constexpr int64_t kLength = 2000000;  // 2 s
constexpr int64_t kStep = 40000;      // 25 frames per second

void RunTransition(benchmark::State& state, int id) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::vector<unsigned char> a(size_t(width) * height * 4, 60), b(size_t(width) * height * 4, 190);
  TransitionHandle h = GetTransitionByID(id, width, height, kLength);
  int64_t t = 0;
  for (auto _ : state) {
    TransitionProc(h, a.data(), b.data(), t);
    benchmark::DoNotOptimize(a.data());
    t = t >= kLength ? 0 : t + kStep;
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  TransitionDestory(h);
}

const bool registered = [] {
  for (int row = 0; row < GetTransitionCount(); ++row) {
    const int id = GetTransitionID(row);
    const std::string name = "Transition/" + std::to_string(id) + " " + GetTransitionName(id);
    benchmark::RegisterBenchmark(name.c_str(), RunTransition, id)
        ->Args({406, 258})
        ->Args({1920, 1080})
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
