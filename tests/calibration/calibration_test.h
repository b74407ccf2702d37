#pragma once
// Fixture of the calibration engine tests: a fresh store and plot records, an arc spectrum put
// straight into its slot, and the default arc window size.

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/plotframe.h"
#include "core/store.h"
#include "support/engine_test.h"

namespace tolmek::test {

// Sampled Gaussian of the given FWHM and peak centre.
inline double Gauss(double x, double centre, double fwhm, double height) {
  const double sigma = fwhm / (2 * std::sqrt(2 * std::log(2.0)));
  return height * std::exp(-(x - centre) * (x - centre) / (2 * sigma * sigma));
}

// Arc lines of the fixture: pixel centres and heights.
struct FixtureLine {
  double centre, height;
};
inline constexpr FixtureLine kFixtureLines[] = {
    {150.3, 9000}, {402.65, 5200}, {700.1, 7000}, {903.45, 3000}, {1250.8, 6000},
};
inline constexpr int kFixturePixels = 1400;
// Wavelength of a pixel in the fixture arc: 0.5 A per pixel and a small curvature, so that the
// running linear fit has residuals.
inline double FixtureWL(double p) { return 4000 + 0.5 * p + 2e-6 * p * p; }

// The default arc window size and place of the fixture.
inline void SetFixtureArcWindows() {
  for (int a = 1; a <= 2; ++a) {
    ArcFormLeft[a] = ArcFormTop[a] = 500;
    ArcFormWidth[a] = 14000;
    ArcFormHeight[a] = 6000;
  }
}
// Spectrum of slot s: pixels 1 .. n with value(i); the data range as the reader finds it.
inline void LoadArc(int s, int n, const std::function<double(int)>& value) {
  NAxis1[s] = n;
  SlotDataMin[s] = 1e300;
  SlotDataMax[s] = -1e300;
  for (int i = 1; i <= n; ++i) {
    Spec[s][i] = value(i);
    SlotDataMin[s] = std::min(SlotDataMin[s], Spec[s][i]);
    SlotDataMax[s] = std::max(SlotDataMax[s], Spec[s][i]);
  }
  SlotFileName[s] = s == 1 ? "arc1.fts" : "arc2.fts";
  ObjectName[s] = "Fe-Ar";
}
// The fixture arc: a baseline of 100 and Gaussian lines of FWHM 3.5.
inline double FixtureArc(int i) {
  double v = 100;
  for (const auto& l : kFixtureLines) v += Gauss(i, l.centre, 3.5, l.height);
  return v;
}

class CalibrationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetPlotFrame();
    SetFixtureArcWindows();
  }
};

}  // namespace tolmek::test
