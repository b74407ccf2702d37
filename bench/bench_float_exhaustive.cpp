// Every one of the 2^32 single-precision bit patterns: the decoded value equals the value that
// sign, exponent and fraction give (and std::bit_cast's for every exponent below 255), and
// encoding the decoded value gives the same pattern back. Too long for the test suite; run
// here once, split over a few threads.

#include <benchmark/benchmark.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/fits_samples.h"

namespace {

bool failed = false;

using tolmek::fits::DecodeReal32;
using tolmek::fits::EncodeReal32;

struct Tally {
  uint64_t valueMismatches = 0;
  uint64_t bitCastMismatches = 0;
  uint64_t roundTripMismatches = 0;
  uint32_t firstBad = 0;
};

// s * 2^(e - 127) * (1 + f), or s * 2^-126 * f for e = 0; every product is exact.
double FromParts(uint32_t bits, const double* pow2) {
  double s = (bits >> 31) ? -1.0 : 1.0;
  uint32_t e = bits >> 23 & 0xFF;
  double f = (bits & 0x7FFFFF) * 0x1p-23;
  return e > 0 ? s * pow2[e] * (1 + f) : s * 0x1p-126 * f;
}

Tally Check(uint64_t from, uint64_t to, const double* pow2) {
  Tally t;
  for (uint64_t k = from; k < to; ++k) {
    const auto bits = static_cast<uint32_t>(k);
    const double v = DecodeReal32(bits);
    const uint64_t got = std::bit_cast<uint64_t>(v);
    bool bad = got != std::bit_cast<uint64_t>(FromParts(bits, pow2));
    t.valueMismatches += bad;
    if ((bits & 0x7F800000u) != 0x7F800000u &&
        got != std::bit_cast<uint64_t>(static_cast<double>(std::bit_cast<float>(bits)))) {
      ++t.bitCastMismatches;
      bad = true;
    }
    uint32_t back = 0;
    if (!EncodeReal32(v, back) || back != bits) {
      ++t.roundTripMismatches;
      bad = true;
    }
    if (bad && t.firstBad == 0) t.firstBad = bits;
  }
  return t;
}

void BM_EveryFloatPattern(benchmark::State& state) {
  double pow2[256];
  for (int e = 0; e < 256; ++e) pow2[e] = std::ldexp(1.0, e - 127);
  Tally total;
  for (auto _ : state) {
    const unsigned threads = 8;
    std::vector<Tally> parts(threads);
    std::vector<std::thread> pool;
    const uint64_t span = (uint64_t{1} << 32) / threads;
    for (unsigned t = 0; t < threads; ++t)
      pool.emplace_back([&, t] { parts[t] = Check(t * span, (t + 1) * span, pow2); });
    for (auto& th : pool) th.join();
    total = {};
    for (const auto& p : parts) {
      total.valueMismatches += p.valueMismatches;
      total.bitCastMismatches += p.bitCastMismatches;
      total.roundTripMismatches += p.roundTripMismatches;
      if (total.firstBad == 0) total.firstBad = p.firstBad;
    }
  }
  state.counters["value_mismatches"] = static_cast<double>(total.valueMismatches);
  state.counters["bit_cast_mismatches"] = static_cast<double>(total.bitCastMismatches);
  state.counters["round_trip_mismatches"] = static_cast<double>(total.roundTripMismatches);
  const uint64_t bad = total.valueMismatches + total.bitCastMismatches + total.roundTripMismatches;
  std::printf("all 2^32 single-precision patterns: %s\n", bad == 0 ? "every one decodes exactly and round-trips" : "MISMATCHES");
  if (bad) {
    std::printf("first bad pattern: %08X\n", total.firstBad);
    failed = true;
    state.SkipWithError("mismatches");
  }
}
BENCHMARK(BM_EveryFloatPattern)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
