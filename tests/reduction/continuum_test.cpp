// The continuum routines without the window: Auto sampling, click points, the fit with numpy as
// its referee, the division and its undo, and the guards of the screen mappings.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/plotframe.h"
#include "core/store.h"
#include "reduction/continuum.h"
#include "reduction/crunch.h"
#include "reduction_test.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

class ContinuumTest : public ReductionTest {
 protected:
  void SetUp() override {
    ReductionTest::SetUp();
    ResetPlotFrame();
    ResetContinuum();
    ContPower = 4;
    ContFormWidth = 14000;
    ContFormHeight = 6000;
  }

  // Slot 3 as the crunch leaves it: n pixels in both lengths, the peak from 0 upward.
  static void FillSpectrum(int n, const std::function<double(int)>& value) {
    NAxis1[0] = NAxis1[3] = n;
    SpecPeak[3] = 0;
    for (int i = 1; i <= n; ++i) {
      Spec[3][i] = value(i);
      SpecPeak[3] = std::max(SpecPeak[3], Spec[3][i]);
    }
  }
  // A continuum rising and falling over the frame, with absorption lines and a ripple.
  static double Star(int i) {
    return 18000 + 9000 * std::sin(i / 700.0) - 4000 * std::exp(-0.5 * std::pow((i - 905) / 5.0, 2)) +
           300 * std::sin(i * 1.3);
  }
  static std::vector<double> SpectrumCopy(int n) { return std::vector<double>(Spec[3] + 1, Spec[3] + n + 1); }
  void SetPoints(const std::vector<std::pair<double, double>>& points) {
    ContSampleCount = 0;
    for (auto [x, y] : points) {
      ++ContSampleCount;
      ContSampleX[ContSampleCount] = x;
      ContSampleY[ContSampleCount] = y;
    }
  }
};

TEST_F(ContinuumTest, AutoSamplingTakesTheHighestPixelOfEachInterval) {
  FillSpectrum(1748, [](int i) { return 1000.0 + (i * 37 % 101); });
  Spec[3][23] = Spec[3][27] = 5000;  // equal maxima in the third interval
  Spec[3][1745] = 6000;              // in the last, short interval 1741 .. 1748
  SpecPeak[3] = 6000;
  ASSERT_TRUE(SampleContinuumAuto("10"));
  EXPECT_EQ(ContInterval, 10);
  ASSERT_EQ(ContSampleCount, 175);
  EXPECT_EQ(ContSampleX[3], 23);
  EXPECT_EQ(ContSampleY[3], 5000);
  EXPECT_EQ(ContSampleX[175], 1745);
  EXPECT_EQ(ContSampleY[175], 6000);
  for (int k = 1; k <= 175; ++k) {
    const int lo = 10 * (k - 1) + 1, hi = std::min(lo + 9, 1748);
    ASSERT_GE(ContSampleX[k], lo) << k;
    ASSERT_LE(ContSampleX[k], hi) << k;
    EXPECT_EQ(ContSampleY[k], *std::max_element(Spec[3] + lo, Spec[3] + hi + 1)) << k;
  }
  EXPECT_EQ(ContYMax, AxisHighLimit(6000));
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(ContinuumTest, IntervalTextIsRoundedHalvesToEvenAndBelowOneRefused) {
  FillSpectrum(100, [](int i) { return 10.0 + i; });
  struct Case {
    const char* text;
    int interval;  // 0: refused
    int count;
  };
  const Case cases[] = {
      {"10", 10, 10},   {" 7.5", 8, 13}, {"8.5", 8, 13}, {"1E1", 10, 10}, {"99999", 32767, 1},
      {"0", 0, 0},      {"0.4", 0, 0},   {"-3", 0, 0},   {"abc", 0, 0},   {"", 0, 0},
  };
  for (const Case& c : cases) {
    SetPoints({{4, 14}, {9, 19}});
    ContInterval = 77;
    port.messages.clear();
    bool taken = SampleContinuumAuto(c.text);
    if (c.interval == 0) {
      EXPECT_FALSE(taken) << c.text;
      ASSERT_EQ(port.messages.size(), 1u) << c.text;
      EXPECT_EQ(port.messages[0], kBadIntervalMessage);
      EXPECT_EQ(ContSampleCount, 2) << c.text;
      EXPECT_EQ(ContInterval, 77) << c.text;
    } else {
      EXPECT_TRUE(taken) << c.text;
      EXPECT_EQ(ContInterval, c.interval) << c.text;
      EXPECT_EQ(ContSampleCount, c.count) << c.text;
      EXPECT_TRUE(port.messages.empty()) << c.text;
    }
  }
  // One interval over the whole spectrum: its highest pixel.
  SampleContinuumAuto("40000");
  EXPECT_EQ(ContSampleX[1], 100);
}

TEST_F(ContinuumTest, SamplingStopsAt2000PointsAndEmptyWindowsTakeTheirFirstPixel) {
  FillSpectrum(2500, [](int i) { return i % 7 == 0 ? -5.0 : 1.0 * i; });
  ASSERT_TRUE(SampleContinuumAuto("1"));
  EXPECT_EQ(ContSampleCount, 2000);
  EXPECT_EQ(ContSampleX[2000], 2000);
  // Pixel 7 holds nothing above 0: the point lies at its own pixel with the value 0, not at a
  // pixel left over from an earlier sampling.
  EXPECT_EQ(ContSampleX[7], 7);
  EXPECT_EQ(ContSampleY[7], 0);

  // A click when 2000 points are set is ignored; the table never grows past them.
  EXPECT_EQ(AddContinuumPoint(100), 0);
  EXPECT_EQ(ContSampleCount, 2000);
}

TEST_F(ContinuumTest, ClickPointsSearchElevenPixelsAndRemoveTheFirstWithinNine) {
  FillSpectrum(300, [](int i) { return 100.0 - std::abs(i - 150) * 0.1; });
  Spec[3][3] = Spec[3][6] = 500;  // equal maxima: the left one
  Spec[3][299] = 400;
  Spec[3][58] = 450;
  struct Case {
    int column, pixel;
  };
  const Case adds[] = {{2, 3}, {298, 299}, {55, 58}, {150, 150}, {47, 52}};
  for (const Case& c : adds) {
    int k = AddContinuumPoint(c.column);
    ASSERT_EQ(k, ContSampleCount);
    EXPECT_EQ(ContSampleX[k], c.pixel) << c.column;
    EXPECT_EQ(ContSampleY[k], Spec[3][c.pixel]) << c.column;
  }
  // Points at 3, 299, 58, 150, 52: column 120 is 30 away from every one.
  EXPECT_EQ(FindContinuumPoint(120), 0);
  EXPECT_EQ(FindContinuumPoint(160), 0);  // |150 - 160| = 10 is too far
  EXPECT_EQ(FindContinuumPoint(159), 4);
  EXPECT_EQ(FindContinuumPoint(55), 3);   // 58 and 52 both within reach: the earlier
  RemoveContinuumPoint(3);
  ASSERT_EQ(ContSampleCount, 4);
  const double left[] = {3, 299, 150, 52};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(ContSampleX[k], left[k - 1]) << k;
}

// numpy samples the same spectrum interval by interval (argmax: the first of equal maxima), fits
// numpy.polyfit of each power and divides the spectrum by the power-4 fit.
const char* kFitScript = R"(
import sys, numpy as np
folder, n, interval = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = np.random.default_rng(105)
i = np.arange(1, n + 1, dtype=float)
flux = 15000 + 6000 * np.sin(i / 650) + 900 * np.cos(i / 170) - 5000 * np.exp(-0.5 * ((i - 700) / 4) ** 2)
flux += rng.normal(0, 80, n)
flux.astype('<f8').tofile(folder + '/flux.f8')
xs, ys = [], []
for lo in range(0, n, interval):
    part = flux[lo:lo + interval]
    j = int(np.argmax(part))
    xs.append(lo + j + 1)
    ys.append(part[j])
xs, ys = np.array(xs, dtype=float), np.array(ys)
out = [xs, ys]
for power in (2, 3, 4, 5):
    out.append(np.polyval(np.polyfit(xs, ys, power), i))
f4 = out[4]
out.append(flux * f4.max() / f4)
np.concatenate(out).astype('<f8').tofile(folder + '/reference.f8')
)";


TEST_F(ContinuumTest, SamplingFitAndDivisionAgreeWithNumpy) {
  REQUIRE_PYTHON("numpy");
  constexpr int kN = 1748, kInterval = 12, kPoints = (kN + kInterval - 1) / kInterval;
  TempDir dir;
  ASSERT_EQ(RunPython(kFitScript, {dir.path(), std::to_string(kN), std::to_string(kInterval)}), 0);
  const std::vector<double> flux = ReadLittleEndianDoubles(dir.File("flux.f8"));
  const std::vector<double> ref = ReadLittleEndianDoubles(dir.File("reference.f8"));
  ASSERT_EQ(flux.size(), static_cast<size_t>(kN));
  ASSERT_EQ(ref.size(), static_cast<size_t>(2 * kPoints + 5 * kN));
  FillSpectrum(kN, [&](int i) { return flux[i - 1]; });

  ASSERT_TRUE(SampleContinuumAuto(std::to_string(kInterval)));
  ASSERT_EQ(ContSampleCount, kPoints);
  for (int k = 1; k <= kPoints; ++k) {
    ASSERT_EQ(ContSampleX[k], ref[k - 1]) << k;
    ASSERT_EQ(ContSampleY[k], ref[kPoints + k - 1]) << k;
  }
  for (int16_t power : {2, 3, 4, 5}) {
    ContPower = power;
    ASSERT_TRUE(FitContinuumSamples()) << power;
    const double* want = &ref[2 * kPoints + static_cast<size_t>(power - 2) * kN];
    double worst = 0, peak = want[0];
    for (int p = 1; p <= kN; ++p) {
      worst = std::max(worst, RelativeError(ContinuumFit(p), want[p - 1]));
      peak = std::max(peak, want[p - 1]);
    }
    EXPECT_LT(worst, 1e-9) << "power " << power;
    EXPECT_LT(RelativeError(ContFitPeak, peak), 1e-9) << "power " << power;
  }

  ContPower = 4;
  ASSERT_TRUE(FitContinuumSamples());
  ContPower = 2;  // shown in the list, not fitted since: the division keeps to power 4
  ASSERT_TRUE(NormalizeSpectrum());
  const double* divided = &ref[2 * kPoints + 4 * static_cast<size_t>(kN)];
  double worst = 0;
  for (int p = 1; p <= kN; ++p) {
    worst = std::max(worst, RelativeError(Spec[3][p], divided[p - 1]));
    ASSERT_EQ(SpecBackup[3][p], flux[p - 1]) << p;
  }
  EXPECT_LT(worst, 1e-9);
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(ContinuumTest, FitsNeedPowerPlusOneDifferentPixels) {
  FillSpectrum(500, Star);
  SetPoints({{10, 1}, {100, 2}, {200, 4}, {300, 3}, {400, 5}});
  ASSERT_TRUE(FitContinuumSamples());
  const double kept = ContCoef4_2;
  const double peak = ContFitPeak;

  struct Case {
    int power;
    std::vector<std::pair<double, double>> points;
  };
  const Case refused[] = {
      {4, {{10, 1}, {100, 2}, {200, 4}, {300, 3}}},                       // four points
      {4, {{10, 1}, {10, 2}, {200, 4}, {300, 3}, {300, 5}, {10, 9}}},     // six points, three pixels
      {2, {{50, 1}, {50, 2}}},
      {5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
  };
  for (const Case& c : refused) {
    ContPower = static_cast<int16_t>(c.power);
    SetPoints(c.points);
    port.messages.clear();
    EXPECT_FALSE(FitContinuumSamples()) << c.power;
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0], TooFewPointsMessage(c.power));
  }
  EXPECT_EQ(TooFewPointsMessage(4), "Hey, for a fit of power 4 you need 5 points (and preferably more).  Please try again.");
  // The fit before them stands.
  EXPECT_EQ(ContFittedPower, 4);
  EXPECT_EQ(ContCoef4_2, kept);
  EXPECT_EQ(ContFitPeak, peak);
  EXPECT_EQ(ContFitted, kTrue);
}

// "Fit Bkgd" in Manual mode waits for power + 1 clicked points; Auto sampling makes its own.
TEST_F(ContinuumTest, ManualFitsWaitForPowerPlusOnePoints) {
  ContPower = 3;
  for (int16_t manual : {kTrue, kFalse}) {
    ContManual = manual;
    for (int16_t n : {0, 3, 4, 5}) {
      ContSampleCount = n;
      EXPECT_EQ(ContinuumNeedsMorePoints(), manual == kTrue && n < 4) << manual << " " << n;
    }
  }
}

TEST_F(ContinuumTest, DivisionNeedsAContinuumAboveZeroEverywhere) {
  FillSpectrum(200, [](int i) { return 50.0 + i; });
  // A parabola below 0 round pixel 150.
  ContPower = 2;
  SetPoints({{100, 100}, {150, -100}, {200, 100}});
  ASSERT_TRUE(FitContinuumSamples());
  for (int p = 1; p <= 200; ++p) SpecBackup[3][p] = -1;
  const std::vector<double> before = SpectrumCopy(200);
  EXPECT_FALSE(NormalizeSpectrum());
  ASSERT_EQ(port.messages.size(), 1u);
  EXPECT_EQ(port.messages[0], kContinuumNotPositive);
  EXPECT_EQ(SpectrumCopy(200), before);
  EXPECT_EQ(SpecBackup[3][1], -1);
  EXPECT_FALSE(RevertSpectrum());

  // Fitted above 0 (at 100 + x / 10): divided and scaled to its peak at pixel 200.
  SetPoints({{1, 100.1}, {100, 110}, {200, 120}});
  ASSERT_TRUE(FitContinuumSamples());
  EXPECT_NEAR(ContFitPeak, 120, 1e-9);
  ASSERT_TRUE(NormalizeSpectrum());
  for (int p : {1, 77, 200}) EXPECT_NEAR(Spec[3][p], (50.0 + p) * 120 / (100 + p / 10.0), 1e-9) << p;
}

TEST_F(ContinuumTest, RevertRestoresOnlyTheBackupOfThePresentSpectrum) {
  FillSpectrum(400, Star);
  const std::vector<double> original = SpectrumCopy(400);
  // Nothing divided yet: the backup holds zeros, and they must not come back.
  EXPECT_FALSE(RevertSpectrum());
  EXPECT_EQ(SpectrumCopy(400), original);

  ASSERT_TRUE(SampleContinuumAuto("20"));
  ASSERT_TRUE(FitContinuumSamples());
  ASSERT_TRUE(NormalizeSpectrum());
  const std::vector<double> once = SpectrumCopy(400);
  ASSERT_NE(once, original);
  ASSERT_TRUE(NormalizeSpectrum());  // divided again: the backup is the spectrum divided once
  ASSERT_TRUE(RevertSpectrum());
  EXPECT_EQ(SpectrumCopy(400), once);
  ASSERT_TRUE(RevertSpectrum());
  EXPECT_EQ(SpectrumCopy(400), once);

  // A new crunch makes a new spectrum: the backup of the old one stays where it is.
  LoadFrame(20, 400, [](int r, int c) { return r == 10 ? 1000.0 + c : 5.0; });
  SetRanges(9, 11, 1, 5, 15, 20);
  ASSERT_TRUE(Crunch2DTo1D());
  const std::vector<double> crunched = SpectrumCopy(400);
  EXPECT_FALSE(RevertSpectrum());
  EXPECT_EQ(SpectrumCopy(400), crunched);
}

TEST_F(ContinuumTest, EachMappingKeepsItsOwnScale) {
  // 1748 pixels up to 5000 in the box 800 .. 13585 by 300 .. 3950.
  FillSpectrum(1748, [](int i) { return i == 1748 ? 4567.0 : 1000.0; });
  SetContinuumAxes();
  ASSERT_EQ(ContYMax, 5000);
  SetPoints({{1, 0}, {1748, 5000}});
  struct Case {
    const char* name;
    double got, want;
  };
  const Case cases[] = {
      {"curve x of pixel 1747 (over N0 - 1)", ContinuumXToScreen(1747), 13585},
      {"curve x of pixel 1", ContinuumXToScreen(1), 800 + 12785.0 / 1747},
      {"curve y of 2500 (over ContYMax)", ContinuumYToScreen(2500), 2125},
      {"mark x of pixel 1 (pixel - 1 over N3)", ContinuumPointX(1), 800},
      {"mark x of pixel 1748", ContinuumPointX(2), 800 + 12785.0 * 1747 / 1748},
      {"mark y of 5000", ContinuumPointY(2), 300},
      {"press column at 7500 (916.06)", static_cast<double>(ContinuumPressColumn(7500)), 916},
      {"press column at the right edge", static_cast<double>(ContinuumPressColumn(13585)), 1748},
      {"column read-out at the right edge", ContinuumColumnReadout(13585), 1748},
      {"column read-out at the left edge", ContinuumColumnReadout(800), 1},
      {"intensity read-out at the top", ContinuumIntensityReadout(300), 5000},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-9) << c.name;
  // The press goes by N3, the read-out by N0, when the two differ.
  NAxis1[3] = 874;
  EXPECT_EQ(ContinuumPressColumn(7500), 458);
  EXPECT_NEAR(ContinuumColumnReadout(13585), 1748, 1e-9);
}

TEST_F(ContinuumTest, MappingsStayFiniteForOnePixelAndNoRange) {
  struct Case {
    int n;
    double value;
    double yMax;
  };
  const Case cases[] = {{1, 500, 600}, {10, -20, 1}, {10, 0, 1}, {10, 0.000001, 1}, {0, 5, 1}};
  for (const Case& c : cases) {
    FillSpectrum(c.n, [&](int) { return c.value; });
    SetContinuumAxes();
    EXPECT_EQ(ContYMax, c.yMax) << c.n << " " << c.value;
    EXPECT_EQ(ContYRange, c.yMax);
    EXPECT_GT(ContXSpan, 0);
    SetPoints({{1, c.value}});
    for (double v : {ContinuumXToScreen(1), ContinuumYToScreen(c.value), ContinuumPointX(1), ContinuumPointY(1),
                     ContinuumColumnReadout(5000), ContinuumIntensityReadout(2000)})
      EXPECT_TRUE(std::isfinite(v)) << c.n << " " << c.value;
  }
  // One pixel: the curve's one point stands at the box's right edge, as N0 - 1 is taken as 1.
  FillSpectrum(1, [](int) { return 500.0; });
  SetContinuumAxes();
  EXPECT_EQ(ContinuumXToScreen(1), ContRight);
  // An Auto fit with no positive peak keeps a range of 1 for the curve.
  SpecPeak[3] = 0;
  ASSERT_TRUE(SampleContinuumAuto("10"));
  EXPECT_EQ(ContYMax, 1);
}

}  // namespace
