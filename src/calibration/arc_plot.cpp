#include "calibration/arc_plot.h"

#include <cmath>

#include "core/plotframe.h"
#include "core/store.h"

namespace tolmek {

namespace {

double Usable(double d) { return d > 0 && std::isfinite(d) ? d : 1.0; }

}  // namespace

void SetArcAxes(int s) {
  if (s < 0 || s >= kSlots) return;
  ArcXMin[s] = 1;
  ArcXMax[s] = NAxis1[s];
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
  const float fy = static_cast<float>((ArcBottom[s] - y) / Usable(ArcBottom[s] - ArcTop[s]));
  return ArcYMin[s] + ArcYRange[s] * fy;
}

double ArcWavelengthReadout(int s, double c) { return LinIntercept[s] + LinSlope[s] * c; }

double ArcMarkX(int s, double centroid) {
  const double span = ArcXMax[s] - ArcXMin[s];
  if (!(span > 0) || !std::isfinite(span)) return ArcLeft[s];
  return ArcLeft[s] + ArcWidth[s] * (centroid - ArcXMin[s]) / span;
}

std::string ArcCaption(int s) {
  return std::string(s == 2 ? "Arc 2" : "Arc 1") + "   File:  " + SlotFileName[s] + "     Object:  " + ObjectName[s];
}

}  // namespace tolmek
