/*
 * Writes synthetic data straight into the store's slot arrays, then calls the program's own plot
 * routine and returns the window found under its class's name for that slot.
 */
#include "support/qt_plot_windows.h"

#include <algorithm>
#include <cmath>

#include "calibration/frmPlot_Arc.h"
#include "calibration/frmPlot_WL_Diff.h"
#include "core/store.h"
#include "platform/form.h"

namespace tolmek::test {

Form* PlotTestArc(int slot) {
  const int n = 800;
  NAxis1[slot] = n;
  // The extremes start inverted so that the first sample replaces both.
  SlotDataMin[slot] = 1e300;
  SlotDataMax[slot] = -1e300;
  for (int i = 1; i <= n; ++i) {
    double v = 100;
    // Each line is a Gaussian: at pixel 120 the first adds 3000 * exp(-0.04), about 2882, to the
    // baseline of 100.
    for (double centre : {120.4, 333.3, 512.7, 690.1}) v += 3000 * std::exp(-std::pow((i - centre) / 2.0, 2));
    Spec[slot][i] = v;
    SlotDataMin[slot] = std::min(SlotDataMin[slot], v);
    SlotDataMax[slot] = std::max(SlotDataMax[slot], v);
  }
  SlotFileName[slot] = "arc.fts";
  CurrentSlot = static_cast<int16_t>(slot);
  PlotArc(slot);
  return FindForm(frmPlot_Arc::NameOf(slot));
}

Form* PlotTestDifferences(int n) {
  NAxis1[n] = 1000;
  NLines[n] = 40;
  for (int k = 1; k <= 40; ++k) {
    LineCentroid[n][k] = 24.0 * k;
    LineDiff[n][k] = 0.3 * std::sin(k / 4.0);
  }
  PlotWLDiff(n);
  return FindForm(frmPlot_WL_Diff::NameOf(n));
}

}  // namespace tolmek::test
