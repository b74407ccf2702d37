// Background fit and crunch of the largest frame (500 rows x 3000 columns) for the median, the
// line and the parabola; one iteration is one whole frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "core/store.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/crunch.h"

using namespace tolmek;

namespace {

void Setup(int power) {
  static bool filled = false;
  if (!filled) {
    ResetStore();
    std::mt19937_64 rng(42);
    std::normal_distribution<double> noise(0.0, 10.0);
    for (int r = 1; r <= kMaxRows; ++r)
      for (int c = 1; c <= kMaxCols; ++c)
        Frame2D[r][c] = 700 + 0.9 * r - 0.001 * r * r + 0.05 * c +
                        5000 * std::exp(-0.5 * std::pow((r - 250) / 3.0, 2)) + noise(rng);
    NAxis1[0] = kMaxCols;
    NAxis2[0] = kMaxRows;
    SlotFileName[0] = "bench.fits";
    HeaderCardCount[0] = 30;
    for (int i = 1; i <= 30; ++i) HeaderCard[0][i] = "COMMENT bench";
    SetDateTextProvider([] { return std::string("03-07-2024"); });
    filled = true;
  }
  // The widest aperture and background the window allows: 200 background rows in all.
  ApertureLo = 230;
  ApertureHi = 270;
  BgLo1 = 1;
  BgHi1 = 100;
  BgLo2 = 401;
  BgHi2 = 500;
  BgPower = static_cast<int16_t>(power);
}

void BM_FitBackground(benchmark::State& state) {
  Setup(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!FitBackground()) state.SkipWithError("fit refused");
    benchmark::DoNotOptimize(BgMedian[1500] + BgLineA[1500] + BgParabolaC0[1500]);
  }
  state.SetLabel("power " + std::to_string(state.range(0)));
}
BENCHMARK(BM_FitBackground)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Crunch2DTo1D(benchmark::State& state) {
  Setup(static_cast<int>(state.range(0)));
  if (!FitBackground()) state.SkipWithError("fit refused");
  for (auto _ : state) {
    if (!Crunch2DTo1D()) state.SkipWithError("crunch refused");
    benchmark::DoNotOptimize(Spec[3][1500]);
  }
  state.SetLabel("power " + std::to_string(state.range(0)));
}
BENCHMARK(BM_Crunch2DTo1D)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
