// Background fit and crunch of the largest frame (500 rows x 3000 columns, 200 background rows,
// 41 aperture rows) for the median, the line and the parabola; one iteration is one whole frame.
// After the Google Benchmark runs, the same frame and rows go to numpy (/usr/bin/python3) in the
// same run, and the program prints our times beside numpy's median and lstsq and their ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/store.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/crunch.h"

using namespace tolmek;

namespace {

constexpr int kApLo = 230, kApHi = 270, kLo1 = 1, kHi1 = 100, kLo2 = 401, kHi2 = 500;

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
  ApertureLo = kApLo;
  ApertureHi = kApHi;
  BgLo1 = kLo1;
  BgHi1 = kHi1;
  BgLo2 = kLo2;
  BgHi2 = kHi2;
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

// ---- Against numpy ---------------------------------------------------------------------------

constexpr int kRepeats = 30;

// The fastest of kRepeats runs, in milliseconds (numpy's side is timed the same way).
double BestOf(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRepeats; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

// numpy's fit and fit + crunch on the same frame and rows: the median over the background rows,
// lstsq of the line and of the parabola in the row number, and the aperture sum above the model.
// Prints one line per power: power, fit ms, fit + crunch ms.
const char* kNumpyScript = R"(
import sys, time, numpy as np
path, rows, cols, ap_lo, ap_hi, lo1, hi1, lo2, hi2, repeats = sys.argv[1], *map(int, sys.argv[2:])
frame = np.fromfile(path, dtype='<f8').reshape(rows, cols)
bg = np.concatenate([np.arange(lo1, hi1 + 1), np.arange(lo2, hi2 + 1)])
ap = np.arange(ap_lo, ap_hi + 1)
def best(f):
    t = []
    for _ in range(repeats):
        t0 = time.perf_counter(); f(); t.append(time.perf_counter() - t0)
    return min(t) * 1e3
def fit(power):
    if power == 0:
        return np.median(frame[bg - 1], axis=0)
    v = np.vander(bg.astype(float), power + 1)
    return np.linalg.lstsq(v, frame[bg - 1], rcond=None)[0]
def fit_crunch(power):
    m = fit(power)
    if power == 0:
        return frame[ap - 1].sum(axis=0) - m * len(ap)
    return (frame[ap - 1] - np.vander(ap.astype(float), power + 1) @ m).sum(axis=0)
for power in (0, 1, 2):
    print(power, best(lambda: fit(power)), best(lambda: fit_crunch(power)))
)";

struct NumpyTimes {
  double fit[3] = {}, fitCrunch[3] = {};
};

// Runs the script on the frame; false (with the reason printed) when numpy cannot be run.
bool RunNumpy(NumpyTimes& out) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tolmek_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string frame = (dir / "frame.f8").string(), script = (dir / "numpy_fit.py").string();
  {
    std::ofstream f(frame, std::ios::binary);
    for (int r = 1; r <= kMaxRows; ++r) f.write(reinterpret_cast<const char*>(&Frame2D[r][1]), kMaxCols * 8);
    std::ofstream(script) << kNumpyScript;
  }
  std::ostringstream cmd;
  cmd << "/usr/bin/python3 " << script << ' ' << frame << ' ' << kMaxRows << ' ' << kMaxCols << ' ' << kApLo << ' '
      << kApHi << ' ' << kLo1 << ' ' << kHi1 << ' ' << kLo2 << ' ' << kHi2 << ' ' << kRepeats;
  FILE* p = ::popen(cmd.str().c_str(), "r");
  int lines = 0;
  if (p) {
    int power;
    double fit, fitCrunch;
    while (std::fscanf(p, "%d %lf %lf", &power, &fit, &fitCrunch) == 3)
      if (power >= 0 && power <= 2) out.fit[power] = fit, out.fitCrunch[power] = fitCrunch, ++lines;
    ::pclose(p);
  }
  std::filesystem::remove_all(dir);
  if (lines != 3) std::printf("numpy could not be run (/usr/bin/python3 with numpy): no comparison\n");
  return lines == 3;
}

void CompareWithNumpy() {
  // Ours first, while the frame is where the benchmarks left it; then numpy on the same frame.
  double fit[3], both[3];
  for (int power = 0; power <= 2; ++power) {
    Setup(power);
    fit[power] = BestOf([] { benchmark::DoNotOptimize(FitBackground()); });
    both[power] = BestOf([] {
      benchmark::DoNotOptimize(FitBackground());
      benchmark::DoNotOptimize(Crunch2DTo1D());
    });
  }
  NumpyTimes numpy;
  if (!RunNumpy(numpy)) return;
  std::printf("\nBackground fit and crunch against numpy, %d x %d frame, %d background and %d aperture rows,\n"
              "the fastest of %d runs each, milliseconds:\n",
              kMaxRows, kMaxCols, (kHi1 - kLo1 + 1) + (kHi2 - kLo2 + 1), kApHi - kApLo + 1, kRepeats);
  std::printf("%-6s %9s %16s %7s %8s   %13s %13s %7s\n", "power", "our fit", "numpy fit", "ratio", "target",
              "our fit+crunch", "numpy", "ratio");
  static const char* const kNumpyFit[] = {"(median)", "(lstsq)", "(lstsq)"};
  static const double kTarget[] = {0.2, 0.1, 0.1};
  for (int power = 0; power <= 2; ++power) {
    const double ratio = fit[power] / numpy.fit[power], ratioBoth = both[power] / numpy.fitCrunch[power];
    std::printf("%-6d %9.3f %7.3f %-8s %7.3f %5.2f %-4s %13.3f %13.3f %7.3f\n", power, fit[power], numpy.fit[power],
                kNumpyFit[power], ratio, kTarget[power], ratio <= kTarget[power] ? "met" : "MISS", both[power],
                numpy.fitCrunch[power], ratioBoth);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CompareWithNumpy();
  return 0;
}
