// Every effect id with its default arguments on a 406 x 258 preview frame and
// on a 1920 x 1080 frame. Prints the time per frame and frames per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FxBank.h"

namespace {

std::vector<uint8_t> MakeFrame(int w, int h) {
  std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 4);
  std::mt19937 gen(1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &frame[(static_cast<size_t>(y) * w + x) * 4];
      // A picture with smooth areas, edges and some grain.
      p[0] = static_cast<uint8_t>((x * 255 / w + (gen() & 15)) & 0xFF);
      p[1] = static_cast<uint8_t>((y * 255 / h) ^ ((x / 64 % 2) * 0x80));
      p[2] = static_cast<uint8_t>(((x + y) / 3 + (gen() & 7)) & 0xFF);
      p[3] = 255;
    }
  return frame;
}

// args: set after creation when not null (as the engine does for its
// built-in adjustments).
void RunEffect(benchmark::State& state, int id, int w, int h, const EffectArgs* args) {
  const std::vector<uint8_t> source = MakeFrame(w, h);
  std::vector<uint8_t> frame = source;
  void* fx = FxBank_NewInstance(id);
  if (fx == nullptr) {
    state.SkipWithError("no such effect");
    return;
  }
  if (args != nullptr) {
    EffectArgs copy = *args;
    FxBank_SetEffectArgs(fx, &copy);
  }
  FxBank_Proc(fx, frame.data(), w, h);  // work memory made outside the timing
  for (auto _ : state) {
    state.PauseTiming();
    frame = source;  // effects that work in place see the same picture every time
    state.ResumeTiming();
    benchmark::DoNotOptimize(FxBank_Proc(fx, frame.data(), w, h));
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  FxBank_Destory(fx);
}

const bool registered = [] {
  const std::pair<int, int> sizes[] = {{406, 258}, {1920, 1080}};
  for (auto [w, h] : sizes) {
    for (int i = 0; i < FxBank_AllEffectCount(); ++i) {
      const int id = FxBank_EffectID(i);
      const std::string name = std::to_string(id) + " " + FxBank_EffectName(id) + " " +
                               std::to_string(w) + "x" + std::to_string(h);
      benchmark::RegisterBenchmark(name.c_str(), RunEffect, id, w, h, nullptr)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
    // Settings other than the table defaults where those do little: the
    // engine's built-in adjustments as a user would set them (the defaults
    // of 1040 do nothing; 1017 is set before every use), and a Wiener filter
    // whose noise levels it accepts (the default levels lie above 1).
    static const EffectArgs kColour{{-30, 40, 40}}, kUpright{{0}}, kTilted{{15}}, kWiener{{5, 0, 0, 0}};
    const std::pair<int, const EffectArgs*> extra[] = {
        {1040, &kColour}, {1017, &kUpright}, {1017, &kTilted}, {1058, &kWiener}};
    for (auto [id, args] : extra) {
      const int used = id == 1040 ? 3 : (id == 1058 ? 4 : 1);
      std::string values;
      for (int i = 0; i < used; ++i) values += (i ? "," : "") + std::to_string(args->arg[i]);
      const std::string name = std::to_string(id) + " " + FxBank_EffectName(id) + " (" + values + ") " +
                               std::to_string(w) + "x" + std::to_string(h);
      benchmark::RegisterBenchmark(name.c_str(), RunEffect, id, w, h, args)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
