// numpy as the referee of the background fit and the crunch: it makes a frame with a sloped and
// curved sky, a Gaussian trace and noise, and computes per column the median or numpy.polyfit
// background and the aperture sum above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/store.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/crunch.h"
#include "reduction_test.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

constexpr int kRows = 240, kCols = 900;
// Both ends of each range count, from row 1: the aperture has 20 rows and the background 56 + 70 =
// 126. The trace centre swings between 117.5 and 125.5, so it stays inside the aperture and far
// from both background ranges.
constexpr int kApLo = 112, kApHi = 131, kLo1 = 15, kHi1 = 70, kLo2 = 160, kHi2 = 229;
// Lies in the gap between the background ranges, so a fitted line or parabola is compared where it
// has to interpolate.
constexpr int kProbeRow = 120;  // where the models are compared

// Writes the frame row by row, then six runs of `cols` doubles: the model at the probe row and the
// flux, for powers 0, 1 and 2 in turn. The fixed seed makes the noise repeatable.
const char* kScript = R"(
import sys, numpy as np
folder, rows, cols, ap_lo, ap_hi, lo1, hi1, lo2, hi2, probe = sys.argv[1], *map(int, sys.argv[2:])
rng = np.random.default_rng(20240307)
r = np.arange(1, rows + 1, dtype=float)[:, None]
c = np.arange(1, cols + 1, dtype=float)[None, :]
sky = 800 + 1.7 * r - 0.0042 * r * r + 0.08 * c + 30 * np.sin(c / 140)
centre = 121.5 + 4 * np.sin(c / 170)
trace = 6000 * (1 + 0.3 * np.cos(c / 90)) * np.exp(-0.5 * ((r - centre) / 2.8) ** 2)
frame = sky + trace + rng.normal(0, 12, (rows, cols))
frame.astype('<f8').tofile(folder + '/frame.f8')
bg_rows = np.concatenate([np.arange(lo1, hi1 + 1), np.arange(lo2, hi2 + 1)])
ap_rows = np.arange(ap_lo, ap_hi + 1)
out = []
for power in (0, 1, 2):
    model_probe = np.empty(cols)
    flux = np.empty(cols)
    for j in range(cols):
        vals = frame[bg_rows - 1, j]
        ap = frame[ap_rows - 1, j]
        if power == 0:
            m = np.median(vals)
            model_probe[j] = m
            flux[j] = ap.sum() - m * len(ap_rows)
        else:
            p = np.polyfit(bg_rows.astype(float), vals, power)
            model_probe[j] = np.polyval(p, probe)
            flux[j] = (ap - np.polyval(p, ap_rows.astype(float))).sum()
    out += [model_probe, flux]
np.array(out).astype('<f8').tofile(folder + '/reference.f8')
)";


class RefereeTest : public ReductionTest {};

TEST_F(RefereeTest, FitAndCrunchAgreeWithNumpy) {
  REQUIRE_PYTHON("numpy");
  TempDir dir;
  std::vector<std::string> args = {dir.path()};
  // The order must match the script's unpacking of sys.argv, where the folder comes first.
  for (int v : {kRows, kCols, kApLo, kApHi, kLo1, kHi1, kLo2, kHi2, kProbeRow}) args.push_back(std::to_string(v));
  ASSERT_EQ(RunPython(kScript, args), 0);
  const std::vector<double> frame = ReadLittleEndianDoubles(dir.File("frame.f8"));
  const std::vector<double> ref = ReadLittleEndianDoubles(dir.File("reference.f8"));
  // Both sizes are asserted before the unchecked indexing below.
  ASSERT_EQ(frame.size(), static_cast<size_t>(kRows) * kCols);
  ASSERT_EQ(ref.size(), static_cast<size_t>(6) * kCols);
  // Frame2D counts rows and columns from 1, the file from 0: row 2, column 1 is frame[900].
  LoadFrame(kRows, kCols, [&](int r, int c) { return frame[static_cast<size_t>(r - 1) * kCols + (c - 1)]; });
  SetRanges(kApLo, kApHi, kLo1, kHi1, kLo2, kHi2);
  SlotFileName[0] = "frame.fits";

  for (int16_t power : {0, 1, 2}) {
    BgPower = power;
    ASSERT_TRUE(FitBackground()) << power;
    ASSERT_TRUE(Crunch2DTo1D()) << power;
    // Two runs per power: for power 1 the model starts at 1800 and the flux at 2700.
    const double* modelRef = &ref[static_cast<size_t>(2 * power) * kCols];
    const double* specRef = &ref[static_cast<size_t>(2 * power + 1) * kCols];
    double worstModel = 0, worstSpec = 0, peak = 0;
    for (int c = 1; c <= kCols; ++c) {
      const double x = kProbeRow;
      // The coefficients apply to the row number itself, counted from 1, as in the script's
      // polyfit.
      const double model = power == 0 ? BgMedian[c]
                           : power == 1 ? BgLineA[c] + BgLineB[c] * x
                                        : BgParabolaC0[c] + BgParabolaC1[c] * x + BgParabolaC2[c] * x * x;
      // Keeping only the worst error gives one verdict per power instead of 900.
      worstModel = std::max(worstModel, RelativeError(model, modelRef[c - 1]));
      worstSpec = std::max(worstSpec, RelativeError(Spec[3][c], specRef[c - 1]));
      // Taken from the reference, not from Spec[3], so that SpecPeak is checked independently.
      peak = std::max(peak, specRef[c - 1]);
    }
    EXPECT_LT(worstModel, 1e-9) << "power " << power;
    EXPECT_LT(worstSpec, 1e-9) << "power " << power;
    EXPECT_LT(RelativeError(SpecPeak[3], peak), 1e-9) << "power " << power;
  }
  // Covers all three passes, since the messages are not cleared between them.
  EXPECT_TRUE(port.messages.empty());
}

}  // namespace
