#pragma once
// Fixture of the dispersion-correction tests: a fresh store with a recording port, and helpers
// that give an arc its linear fit and its difference polynomial as the arc windows would.

#include <cstdint>
#include <initializer_list>

#include "core/store.h"
#include "support/engine_test.h"

namespace tolmek::test {

class DispersionTest : public EngineTest {
 protected:
  // The store and the port as a new test finds them, for the next case of a table.
  void Fresh() {
    port = RecordingPort();
    SetUp();
  }
  // An arc fitted from `lines` lines, its differences fitted (WLFitDone).
  static void SetArc(int arc, double intercept, double slope, int lines = 12) {
    LinIntercept[arc] = intercept;
    LinSlope[arc] = slope;
    NLines[arc] = static_cast<int16_t>(lines);
    WLFitDone[arc] = kTrue;
  }
  // D(x) = c0 + c1 x + ... of power `power`, stored as the last fit of the arc.
  static void SetDifference(int arc, int power, std::initializer_list<double> coefs) {
    for (int p = 2; p <= 5; ++p)
      for (int k = 0; k <= p; ++k) *WLDiffCoef(arc, p, k) = 0;
    int k = 0;
    for (double c : coefs) *WLDiffCoef(arc, power, k++) = c;
    WLDiffPower[arc] = static_cast<int16_t>(power);
    WLDiffFitPower[arc] = static_cast<int16_t>(power);
  }
};

}  // namespace tolmek::test
