/*
 * Scales, draws and fits the differences between an arc's linear wavelength fit and its table
 * wavelengths. SetWLDiffAxes stores axis limits and box in the arc's plot record; the coordinate
 * mappings, read-outs and drawing functions read them back from there, so it has to run before
 * them. FitWLDiffCoefficients stores coefficients per arc and power, and the curve functions
 * evaluate whatever is stored there, zeros after a refused fit.
 */
#include "calibration/wldiff.h"

#include <algorithm>
#include <cmath>

#include "core/frame_extent.h"
#include "core/lsq.h"
#include "core/port.h"
#include "core/store.h"
#include "base/convert.h"

namespace tolmek {

namespace {


int LineCount(int n) { return std::clamp<int>(NLines[n], 0, kMaxLines); }

// A divisor that is not a positive finite number is taken as 1, so that a plot never divides by
// an empty range or an empty box.
double Divisor(double d) { return d > 0 && std::isfinite(d) ? d : 1.0; }

}  // namespace

std::string TooFewTermsMessage(int power) {
  return "For a fit of power " + TrimmedTextForm(power) + ", you need at least " + TrimmedTextForm(power + 1) +
         " terms.  Please try again.";
}

std::string TooFewColumnsMessage(int power) {
  return "For a fit of power " + TrimmedTextForm(power) + ", the lines must lie at " +
         TrimmedTextForm(power + 1) + " or more different columns.  Please try again.";
}

void SetWLDiffAxes(int n) {
  if (!IsArc(n)) return;
  const PlotRecord r = WLDiffRecord(n);
  r.XMin = 1;
  r.XMax = NAxis1[n];
  r.XSpan = r.XMax - r.XMin + 1;
  if (!(r.XSpan >= 1) || !std::isfinite(r.XSpan)) {
    r.XMax = 1;
    r.XSpan = 1;
  }
  double lo = 99999, hi = -99999;
  const int lines = LineCount(n);
  for (int i = 1; i <= lines; ++i) {
    // A NaN difference fails both comparisons and is passed over.
    if (LineDiff[n][i] < lo) lo = LineDiff[n][i];
    if (LineDiff[n][i] > hi) hi = LineDiff[n][i];
  }
  if (lines == 0) lo = hi = 0;
  r.YMin = AxisLowLimit(lo);
  r.YMax = AxisHighLimit(hi);
  r.YRange = r.YMax - r.YMin;
  if (!std::isfinite(r.YMin)) r.YMin = 0;
  // Written as a negated comparison so that a NaN range is caught too; the second test catches an
  // infinite one.
  if (!(r.YRange > 0) || !std::isfinite(r.YRange)) {
    r.YMax = r.YMin + 1;
    r.YRange = 1;
  }
  ComputePlotBox(r, WLDiffFormWidth[n], WLDiffFormHeight[n], kWLDiffFrame);
}

// XSpan counts columns, so column 1 falls on the left edge and column 2048 of 2048 at 2047/2048 of
// the width.
double WLDiffScreenX(int n, double x) {
  const PlotRecord r = WLDiffRecord(n);
  return r.Left + r.Width * (x - r.XMin) / Divisor(r.XSpan);
}

double WLDiffScreenY(int n, double y) {
  const PlotRecord r = WLDiffRecord(n);
  return r.Bottom - r.Height * (y - r.YMin) / Divisor(r.YRange);
}

double WLDiffColumnReadout(int n, double x) {
  const PlotRecord r = WLDiffRecord(n);
  const float fx = static_cast<float>((x - r.Left) / Divisor(r.Right - r.Left));
  return (NAxis1[n] - 1) * fx + 1;
}

double WLDiffDifferenceReadout(int n, double y) {
  const PlotRecord r = WLDiffRecord(n);
  const float fy = static_cast<float>((y - r.Bottom) / Divisor(r.Height));
  return r.YMin - r.YRange * fy;
}

void DrawWLDiffPlot(PlotSurface& s, int n) {
  if (!IsArc(n)) return;
  const PlotRecord r = WLDiffRecord(n);
  DrawPlotFrame(s, r, WLDiffFormHeight[n], kWLDiffFrame, Samples{});
  s.SetColor(255, 0, 0);
  const int lines = LineCount(n);
  for (int i = 1; i <= lines; ++i) {
    const double x = WLDiffScreenX(n, LineCentroid[n][i]);
    const double y = WLDiffScreenY(n, LineDiff[n][i]);
    for (int radius = 1; radius <= 20; ++radius) s.Circle(x, y, radius);
  }
}

double WLDiffPolynomial(int n, int p, double x) {
  if (!IsArc(n) || p < 2 || p > 5) return 0;
  // Horner's scheme from the highest coefficient down: with p = 2, coefficients 1, 2, 3 (constant
  // first) and x = 2, v goes 3, 8, 17.
  double v = *WLDiffCoef(n, p, p);
  for (int k = p - 1; k >= 0; --k) v = v * x + *WLDiffCoef(n, p, k);
  return v;
}

std::vector<std::pair<double, double>> WLDiffCurve(int n, int p) {
  std::vector<std::pair<double, double>> points;
  if (!IsArc(n)) return points;
  const int last = SlotPixels(n);
  points.reserve(static_cast<size_t>(std::max(last, 1)));
  // Column 1 is added outside the loop, so a valid arc gives at least one point even when
  // SlotPixels is 0.
  points.emplace_back(WLDiffScreenX(n, 1), WLDiffScreenY(n, WLDiffPolynomial(n, p, 1)));
  for (int i = 2; i <= last; ++i) points.emplace_back(WLDiffScreenX(n, i), WLDiffScreenY(n, WLDiffPolynomial(n, p, i)));
  return points;
}

void DrawWLDiffCurve(PlotSurface& s, int n, int p) {
  const auto points = WLDiffCurve(n, p);
  s.SetColor(0, 0, 255);
  for (size_t i = 1; i < points.size(); ++i)
    s.Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
  s.SetColor(255, 0, 0);
}

bool FitWLDiffCoefficients(int n) {
  if (!IsArc(n)) return false;
  const int lines = LineCount(n);
  for (int k = 1; k <= lines; ++k) {
    FitX[k] = LineCentroid[n][k];
    FitY[k] = LineDiff[n][k];
  }
  const int p = WLDiffPower[n];
  if (p < 2 || p > 5) return false;
  // Whatever the outcome, this power is the arc's polynomial now; a refusal makes it 0, so no
  // earlier fit of this power for other lines survives.
  for (int k = 0; k <= p; ++k) *WLDiffCoef(n, p, k) = 0;
  WLDiffFitPower[n] = static_cast<int16_t>(p);
  // A polynomial of power p has p + 1 coefficients, so power 3 needs four lines.
  if (lines < p + 1) {
    ui().Message(TooFewTermsMessage(p));
    return false;
  }
  if (p == 5) {
    ui().Message(kPower5Message);
    return false;
  }
  // Five places suffice for powers up to 4, as power 5 has already returned. The fit goes here
  // first, so the stored coefficients stay 0 unless it succeeds.
  double a[5] = {};
  bool ok = false;
  switch (p) {
    case 2: ok = FitPoly2(FitX, FitY, 1, lines, a[0], a[1], a[2]); break;
    case 3: ok = FitPoly3(FitX, FitY, lines, a); break;
    case 4: ok = FitPoly4(FitX, FitY, lines, a); break;
    default: break;
  }
  if (!ok) {
    ui().Message(TooFewColumnsMessage(p));
    return false;
  }
  for (int k = 0; k <= p; ++k) *WLDiffCoef(n, p, k) = a[k];
  return true;
}

}  // namespace tolmek
