#pragma once
// Arc spectra for the mask, linear-fit and difference-fit tests: narrow Gaussian lines on a zero
// background, and a dispersion with a small curvature so that the differences from the linear
// fit are worth fitting.

#include <cmath>
#include <string>
#include <vector>

#include "core/store.h"
#include "support/fits_fixture.h"

namespace tolmek::test {

struct ArcLine {
  double centre;  // pixel
  double height;
};

// Slot s holds n pixels with the lines (sigma 1.5 pixels); the extremes as a read finds them.
inline void FillArc(int s, int n, const std::vector<ArcLine>& lines, double shift = 0) {
  NAxis1[s] = n;
  SlotDataMin[s] = 99999;
  SlotDataMax[s] = -99999;
  for (int i = 1; i <= n; ++i) {
    double v = 0;
    for (const ArcLine& l : lines) {
      const double d = (i - l.centre - shift) / 1.5;
      v += l.height * std::exp(-0.5 * d * d);
    }
    Spec[s][i] = v;
    SlotDataMin[s] = std::min(SlotDataMin[s], v);
    SlotDataMax[s] = std::max(SlotDataMax[s], v);
  }
}

// The wavelength of pixel x: linear with a small curvature.
inline double TrueWavelength(double x) { return 4000 + 1.2 * x + 2e-6 * (x - 500) * (x - 500); }

// The lines of the test arc, at non-integer centres over 1000 pixels.
inline std::vector<ArcLine> TestLines() {
  return {{80.3, 800}, {205.7, 1200}, {341.2, 900}, {470.6, 1500}, {598.4, 700},
          {702.9, 1100}, {815.1, 1300}, {930.5, 600}};
}

// A FITS file of a ThAr arc of n 32-bit reals holding the test lines shifted by `shift` pixels;
// slot 1 is left holding that arc.
inline std::string ArcFile(int n, double shift) {
  FillArc(1, n, TestLines(), shift);
  auto cards = ImageCards(-32, {n});
  cards.push_back(Card("OBJECT  = 'ThAr'"));
  std::string data;
  for (int i = 1; i <= n; ++i) data += BeFloat(static_cast<float>(Spec[1][i]));
  return FitsBytes(cards, data);
}

}  // namespace tolmek::test
