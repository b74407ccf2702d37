/*
 * Maps between a slot's data and its box on the screen, for drawing and for read-outs. SetArcAxes
 * comes first, because the mappings and marks work from the limits and box it prepares. It and
 * DrawArcMarks check their slot number; the read-outs and ArcMarkX index with it unchecked.
 */
#include "calibration/arc_plot.h"

#include <algorithm>
#include <cmath>

#include "core/plotframe.h"
#include "core/store.h"

namespace tolmek {

namespace {

// A zero, negative or non-finite box size becomes 1, so the read-outs never divide by it.
double Usable(double d) { return d > 0 && std::isfinite(d) ? d : 1.0; }

}  // namespace

void SetArcAxes(int s) {
  if (s < 0 || s >= kSlots) return;
  ArcXMin[s] = 1;
  ArcXMax[s] = NAxis1[s];
  // Counts pixels, not steps: NAXIS1 = 1000 gives a span of 1000, while XMax - XMin is 999.
  ArcXSpan[s] = ArcXMax[s] - ArcXMin[s] + 1;
  ArcYMin[s] = AxisLowLimit(SlotDataMin[s]);
  ArcYMax[s] = AxisHighLimit(SlotDataMax[s]);
  ArcYRange[s] = ArcYMax[s] - ArcYMin[s];
  ComputePlotBox(ArcRecord(s), ArcFormWidth[s], ArcFormHeight[s], kArcFrame);
}

double ArcColumnReadout(int s, double x) {
  const float fx = static_cast<float>((x - ArcLeft[s]) / Usable(ArcRight[s] - ArcLeft[s]));
  return (NAxis1[s] - 1) * fx + 1;
}

double ArcIntensityReadout(int s, double y) {
  // Screen y grows downwards, so the fraction is measured up from the bottom edge, where the
  // read-out is YMin.
  const double fy = (ArcBottom[s] - y) / Usable(ArcBottom[s] - ArcTop[s]);
  return ArcYMin[s] + ArcYRange[s] * fy;
}

double ArcWavelengthReadout(int s, double c) { return LinIntercept[s] + LinSlope[s] * c; }

double ArcMarkX(int s, double centroid) {
  const double span = ArcXMax[s] - ArcXMin[s];
  // Written as a negated test so that NaN is caught too.
  if (!(span > 0) || !std::isfinite(span)) return ArcLeft[s];
  return ArcLeft[s] + ArcWidth[s] * (centroid - ArcXMin[s]) / span;
}

void DrawArcMarks(PlotSurface& surface, int a) {
  if (a != 1 && a != 2) return;
  if (a == 1)
    surface.SetColor(255, 0, 255);
  else
    surface.SetColor(0, 150, 150);
  surface.SetLineWidth(2);
  const double L = 0.05 * ArcHeight[a];
  const int n = std::clamp<int>(NLines[a], 0, kMaxLines);
  for (int i = 1; i <= n; ++i) {
    const double x = ArcMarkX(a, LineCentroid[a][i]);
    surface.Line(x, ArcTop[a], x, ArcTop[a] + L);
  }
  surface.SetColor(0, 0, 0);
  surface.SetLineWidth(1);
}

std::string ArcCaption(int s) {
  return std::string(s == 2 ? "Arc 2" : "Arc 1") + "   File:  " + SlotFileName[s] + "     Object:  " + ObjectName[s];
}

}  // namespace tolmek
