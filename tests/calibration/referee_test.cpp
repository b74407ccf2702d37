// numpy as the referee of the centroids and the running linear fit: it makes an arc with
// noisy Gaussian lines, finds each line's highest pixel, centroids it by the bisector rule in
// its own code, and fits the lines identified so far with numpy.polyfit after each one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/arc_plot.h"
#include "calibration/centroid.h"
#include "calibration/identify.h"
#include "calibration_test.h"
#include "core/format.h"
#include "core/store.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

constexpr int kN = 1400;
// Line centres and heights, in the order they are clicked (not pixel order), and wavelengths.
const double kCentres[] = {700.1, 150.3, 1250.8, 402.65, 903.45, 1100.37, 260.92};
const double kHeights[] = {7000, 9000, 6000, 5200, 3000, 4400, 2500};

const char* kScript = R"(
import sys, numpy as np
folder, n = sys.argv[1], int(sys.argv[2])
centres = np.array([700.1, 150.3, 1250.8, 402.65, 903.45, 1100.37, 260.92])
heights = np.array([7000, 9000, 6000, 5200, 3000, 4400, 2500.])
rng = np.random.default_rng(20241219)
x = np.arange(1, n + 1, dtype=float)
sigma = np.array([3.1, 3.6, 4.2, 2.9, 3.3, 5.0, 3.8]) / (2 * np.sqrt(2 * np.log(2)))
spec = 120 + 0.02 * x + rng.normal(0, 6, n)
for c, h, s in zip(centres, heights, sigma):
    spec += h * np.exp(-0.5 * ((x - c) / s) ** 2)
v = np.concatenate([[0.0], spec])  # v[i] is pixel i

def centroid(m):
    t = 0.15 * v[m]
    a = m
    while a - 1 >= 1 and v[a - 1] > t: a -= 1
    b = m
    while b + 1 <= n and v[b + 1] > t: b += 1
    mids = []
    for i in range(a, m):
        L = v[i]; j = m + 1
        while j <= n and v[j] > L: j += 1
        mids.append((i + (j - 1) + (v[j - 1] - L) / (v[j - 1] - v[j])) / 2)
    for i in range(m + 1, b + 1):
        L = v[i]; j = m - 1
        while j >= 1 and v[j] > L: j -= 1
        mids.append((i + (j + 1) - (v[j + 1] - L) / (v[j + 1] - v[j])) / 2)
    mids = np.array(mids)
    k = len(mids)
    return mids.mean(), mids.std(ddof=1) / np.sqrt(k)

wl = lambda p: 4000 + 0.5 * p + 2e-6 * p * p
out = [spec]
known = {}
rows = []
for c in centres:
    m = int(round(c))
    lo, hi = max(m - 10, 1), min(m + 10, n)
    m = lo + int(np.argmax(v[lo:hi + 1]))
    cen, err = centroid(m)
    known[m] = (cen, round(wl(cen), 4))
    row = [m, cen, err]
    if len(known) >= 2:
        ps = sorted(known)
        xs = np.array([known[p][0] for p in ps]); ys = np.array([known[p][1] for p in ps])
        slope, intercept = np.polyfit(xs, ys, 1)
        resid = ys - (intercept + slope * xs)
        row += [intercept, slope, np.sqrt((resid ** 2).sum() / (len(xs) - 1))]
    else:
        row += [0, 0, 0]
    rows.append(row)
out.append(np.array(rows).ravel())
np.concatenate(out).astype('<f8').tofile(folder + '/arc.f8')
)";

class Referee : public CalibrationTest {};

TEST_F(Referee, CentroidsAndRunningFitAgreeWithNumpy) {
  REQUIRE_PYTHON("numpy");
  TempDir dir;
  ASSERT_EQ(RunPython(kScript, {dir.path(), std::to_string(kN)}), 0);
  const std::vector<double> got = ReadLittleEndianDoubles(dir.File("arc.f8"));
  const size_t lines = std::size(kCentres);
  ASSERT_EQ(got.size(), kN + 6 * lines);
  LoadArc(1, kN, [&](int i) { return got[static_cast<size_t>(i - 1)]; });
  SetArcAxes(1);
  CurrentSlot = 1;
  const double* ref = got.data() + kN;
  for (size_t k = 0; k < lines; ++k, ref += 6) {
    SCOPED_TRACE(kCentres[k]);
    const int pixel = static_cast<int>(std::lround(kCentres[k]));
    ClickX = static_cast<int16_t>(std::lround(ArcLeft[1] + (pixel - 1.0) / (kN - 1) * (ArcRight[1] - ArcLeft[1])));
    ClickY = 2000;
    ASSERT_TRUE(LocatePeakAtClick());
    ASSERT_EQ(MaxPix, ref[0]);
    EXPECT_NEAR(PeakCentroid[1][MaxPix], ref[1], 1e-9);
    // The error comes from the sums of the midpoints and of their squares, which lose about
    // eight digits to cancellation at pixel numbers near 1000; numpy's two-pass figure is exact.
    EXPECT_NEAR(PeakCentroidErr[1][MaxPix], ref[2], 1e-6 * ref[2]);
    // The wavelength typed as the table would give it, four decimals.
    const double c = PeakCentroid[1][MaxPix];
    const std::string typed = FormatFixed(4000 + 0.5 * c + 2e-6 * c * c, 11, 4);
    double est = 0, lambda = 0;
    ASSERT_NE(UpdateFit(typed, est, lambda), UpdateResult::kRefused);
    if (k >= 1) {
      EXPECT_NEAR(LinIntercept[1], ref[3], 1e-9 * std::fabs(ref[3]));
      EXPECT_NEAR(LinSlope[1], ref[4], 1e-9 * std::fabs(ref[4]));
      EXPECT_NEAR(LinRMS[1], ref[5], 1e-9 + 1e-9 * ref[5]);
    }
  }
  EXPECT_EQ(NLines[1], static_cast<int>(lines));
  EXPECT_GT(LinRMS[1], 0.01);  // the curvature leaves residuals
}

}  // namespace
