// The difference plot's axes and mappings, the difference fit with its refusals, its curve, and
// numpy as the referee of the fitted polynomials.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calibration/wldiff.h"
#include "core/plotframe.h"
#include "core/store.h"
#include "support/engine_test.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

class DifferenceFit : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetPlotFrame();
    WLDiffFormWidth[1] = WLDiffFormWidth[2] = 14000;
    WLDiffFormHeight[1] = WLDiffFormHeight[2] = 6000;
  }
  // Arc n with lines at the centroids and differences given.
  static void SetLines(int n, const std::vector<double>& x, const std::vector<double>& d, int pixels = 2048) {
    NAxis1[n] = pixels;
    NLines[n] = static_cast<int16_t>(x.size());
    for (size_t k = 0; k < x.size(); ++k) {
      LineCentroid[n][k + 1] = x[k];
      LineDiff[n][k + 1] = d[k];
    }
  }
};

TEST_F(DifferenceFit, AxesAndBox) {
  struct Case {
    const char* what;
    std::vector<double> diffs;
    double yMin, yMax;
  };
  const Case cases[] = {
      {"differences -0.37 to 0.123", {-0.37, 0.05, 0.123}, AxisLowLimit(-0.37), AxisHighLimit(0.123)},
      {"no line: a span of 1 from 0", {}, 0, 1},
      {"every difference 0: a span of 1", {0, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> x;
    for (size_t k = 0; k < c.diffs.size(); ++k) x.push_back(100.0 * (k + 1));
    SetLines(1, x, c.diffs);
    SetWLDiffAxes(1);
    EXPECT_EQ(WLDiffXMin[1], 1);
    EXPECT_EQ(WLDiffXMax[1], 2048);
    EXPECT_EQ(WLDiffXSpan[1], 2048);
    EXPECT_DOUBLE_EQ(WLDiffYMin[1], c.yMin);
    EXPECT_DOUBLE_EQ(WLDiffYMax[1], c.yMax);
    EXPECT_DOUBLE_EQ(WLDiffYRange[1], c.yMax - c.yMin);
    EXPECT_EQ(WLDiffLeft[1], 800);
    EXPECT_EQ(WLDiffRight[1], 13585);
    EXPECT_EQ(WLDiffWidth[1], 12785);
    EXPECT_EQ(WLDiffTop[1], 300);
    EXPECT_EQ(WLDiffBottom[1], 3950);
    EXPECT_EQ(WLDiffHeight[1], 3650);
  }
  // Arc 2's record is its own.
  EXPECT_EQ(WLDiffRight[2], 0);
}

TEST_F(DifferenceFit, MappingsAndReadouts) {
  SetLines(2, {100, 900}, {-0.37, 0.123});
  SetWLDiffAxes(2);  // y from -0.39 to 0.14
  EXPECT_DOUBLE_EQ(WLDiffScreenX(2, 1), 800);
  EXPECT_DOUBLE_EQ(WLDiffScreenX(2, 2049), 13585);
  EXPECT_DOUBLE_EQ(WLDiffScreenY(2, WLDiffYMin[2]), 3950);
  EXPECT_NEAR(WLDiffScreenY(2, WLDiffYMax[2]), 300, 1e-9);
  // The read-outs run over NAXIS1 - 1 intervals across the box and back up the y range.
  EXPECT_NEAR(WLDiffColumnReadout(2, 800 + 12785 / 2.0), 1024.5, 1e-3);
  EXPECT_NEAR(WLDiffDifferenceReadout(2, 3950 - 3650 / 2.0), (WLDiffYMin[2] + WLDiffYMax[2]) / 2, 1e-6);
}

TEST_F(DifferenceFit, FitRefusalsAndFits) {
  struct Case {
    int power, lines;
    bool sameColumn;  // two of the lines at one centroid
    bool fitted;
    std::string message;
  };
  const Case cases[] = {
      {2, 2, false, false, TooFewTermsMessage(2)},
      {2, 3, false, true, ""},
      {3, 3, false, false, "For a fit of power 3, you need at least 4 terms.  Please try again."},
      {3, 4, false, true, ""},
      {4, 4, false, false, "For a fit of power 4, you need at least 5 terms.  Please try again."},
      {4, 5, false, true, ""},
      {4, 5, true, false, TooFewColumnsMessage(4)},
      {5, 5, false, false, "For a fit of power 5, you need at least 6 terms.  Please try again."},
      {5, 6, false, false, kPower5Message},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("power " + std::to_string(c.power) + ", " + std::to_string(c.lines) + " lines");
    ResetStore();
    port = RecordingPort();
    std::vector<double> x, d;
    for (int k = 1; k <= c.lines; ++k) {
      x.push_back(k == 2 && c.sameColumn ? 300.0 : 300.0 * k);
      d.push_back(0.01 * k * k - 0.03 * k);
    }
    SetLines(1, x, d);
    WLDiffPower[1] = static_cast<int16_t>(c.power);
    for (int k = 0; k <= c.power; ++k) *WLDiffCoef(1, c.power, k) = 7;  // an earlier fit's
    WLDiffFitPower[1] = 9;
    EXPECT_EQ(FitWLDiffCoefficients(1), c.fitted);
    if (c.fitted) {
      EXPECT_TRUE(port.messages.empty());
      EXPECT_EQ(WLDiffFitPower[1], c.power);
      // p + 1 points are reproduced exactly.
      for (int k = 1; k <= c.lines; ++k) EXPECT_NEAR(WLDiffPolynomial(1, c.power, x[k - 1]), d[k - 1], 1e-9);
    } else {
      // A refused power is the arc's polynomial from now on, and it is 0: no earlier fit of it
      // for other lines survives.
      EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(WLDiffFitPower[1], c.power);
      for (int k = 0; k <= c.power; ++k) EXPECT_EQ(*WLDiffCoef(1, c.power, k), 0);
      for (int x : {1, 500, 2048}) EXPECT_EQ(WLDiffPolynomial(1, WLDiffFitPower[1], x), 0);
    }
    EXPECT_EQ(WLFitDone[1], kFalse);  // the window sets it
  }
}

TEST_F(DifferenceFit, CurveRunsOverEveryPixelFromPixelOne) {
  SetLines(1, {100, 900}, {-0.37, 0.123}, 1000);
  SetWLDiffAxes(1);
  WLDiffCoef4_0[1] = 0.1;
  WLDiffCoef4_4[1] = 1e-13;
  const auto curve = WLDiffCurve(1, 4);
  ASSERT_EQ(curve.size(), 1000u);
  EXPECT_DOUBLE_EQ(curve[0].first, WLDiffScreenX(1, 1));
  EXPECT_DOUBLE_EQ(curve[0].second, WLDiffScreenY(1, 0.1 + 1e-13));
  EXPECT_DOUBLE_EQ(curve[999].second, WLDiffScreenY(1, 0.1 + 1e-13 * 1e12));
  // A power never fitted is the line D = 0.
  for (const auto& p : WLDiffCurve(1, 3)) EXPECT_DOUBLE_EQ(p.second, WLDiffScreenY(1, 0));
}

// numpy.polyfit of the same differences, evaluated at every pixel of the arc.
const char* kPolyfit = R"(
import sys, numpy as np
out, pixels, power = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
pts = np.array([float(v) for v in sys.argv[4:]]).reshape(-1, 2)
c = np.polyfit(pts[:, 0], pts[:, 1], power)
np.polyval(c, np.arange(1, pixels + 1, dtype=float)).astype('<f8').tofile(out)
)";

TEST_F(DifferenceFit, PolynomialsAgreeWithNumpy) {
  REQUIRE_PYTHON("numpy");
  TempDir dir;
  constexpr int kPixels = 2048;
  // Twelve lines over the arc, differences of a curved dispersion with some scatter.
  std::vector<double> x, d;
  for (int k = 1; k <= 12; ++k) {
    const double c = 40.3 + 165.7 * (k - 1) + 3.1 * std::sin(k);
    x.push_back(c);
    const double t = (c - 1024) / 1024;
    d.push_back(0.42 * t * t - 0.17 * t * t * t + 0.08 * t - 0.11 + 0.013 * std::cos(7.0 * k));
  }
  SetLines(1, x, d, kPixels);
  for (int power : {2, 3, 4}) {
    SCOPED_TRACE("power " + std::to_string(power));
    WLDiffPower[1] = static_cast<int16_t>(power);
    ASSERT_TRUE(FitWLDiffCoefficients(1));
    std::vector<std::string> args = {dir.File("ref.f8"), std::to_string(kPixels), std::to_string(power)};
    char buf[64];
    for (size_t k = 0; k < x.size(); ++k) {
      std::snprintf(buf, sizeof buf, "%.17g", x[k]);
      args.push_back(buf);
      std::snprintf(buf, sizeof buf, "%.17g", d[k]);
      args.push_back(buf);
    }
    ASSERT_EQ(RunPython(kPolyfit, args), 0);
    const std::vector<double> ref = ReadLittleEndianDoubles(dir.File("ref.f8"));
    ASSERT_EQ(ref.size(), static_cast<size_t>(kPixels));
    double worst = 0;
    for (int i = 1; i <= kPixels; ++i) worst = std::max(worst, std::fabs(WLDiffPolynomial(1, power, i) - ref[i - 1]));
    EXPECT_LT(worst, 1e-9);
  }
}

}  // namespace
