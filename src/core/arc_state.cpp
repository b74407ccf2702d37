/*
 * Keeps an arc's wavelength differences and its difference fit in step with its lines and linear
 * fit. ClearDifferenceFit drops the old fit before LinesChanged recomputes and replots, so the
 * redraw finds WLFitDone cleared and the coefficients 0.
 */
#include "core/arc_state.h"

#include <algorithm>

#include "core/port.h"
#include "core/store.h"

namespace tolmek {

const char* ArcWindowName(int arc) { return arc == 2 ? "frmPlot_Arc2" : "frmPlot_Arc1"; }
const char* WLDiffWindowName(int arc) { return arc == 2 ? "frmPlot_WL_Diff2" : "frmPlot_WL_Diff1"; }
const char* ArcStatusLabel(int arc) { return arc == 2 ? "Label32" : "Label31"; }

// With intercept 4000, slope 2, centroid 100.5 and table wavelength 4200, the difference is 4201 -
// 4200 = 1.
void ComputeLineDiff(int arc) {
  if (!IsArc(arc)) return;
  const int n = std::clamp<int>(NLines[arc], 0, kMaxLines);
  for (int k = 1; k <= n; ++k)
    LineDiff[arc][k] = LinIntercept[arc] + LinSlope[arc] * LineCentroid[arc][k] - LineWL[arc][k];
}

void LinesChanged(int arc) {
  if (!IsArc(arc)) return;
  ComputeLineDiff(arc);
  ui().Replot(WLDiffWindowName(arc));
}

void DropDifferenceFit(int arc) {
  if (!IsArc(arc)) return;
  WLFitDone[arc] = kFalse;
  for (int p = 2; p <= 5; ++p)
    for (int k = 0; k <= p; ++k) *WLDiffCoef(arc, p, k) = 0;
  ui().SetText(ArcWindowName(arc), "Label16", "");
  ui().SetText(WLDiffWindowName(arc), "Label13", "");
  ui().SetText("frmMain", ArcStatusLabel(arc), "");
}

void ClearDifferenceFit(int arc) {
  DropDifferenceFit(arc);
  LinesChanged(arc);
}

}  // namespace tolmek
