/*
 * Rounds axis limits, chooses ticks, and draws a plot's grid, labels, box and data on a
 * PlotSurface. Ranges and boxes live in global variables, which the drawing routines reach by
 * reference through a PlotRecord. A record needs its ranges and its box (ComputePlotBox) set
 * before DrawPlotFrame, since PlotX and PlotY map data through both. DrawPlotFrame replaces
 * unusable axes, draws, and stores its ticks in the shared tick record if the plot's choices ask
 * for it; RepaintPlotFrame draws from that record without choosing ticks anew.
 */
#include "core/plotframe.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/frame_extent.h"
#include "base/convert.h"

namespace tolmek {

namespace {

// The divisor of the decimal logarithm, as the program has always used it (not ln 10 exactly:
// at exact powers of ten the quotient lies just above the whole number).
constexpr double kLn10 = 2.302585;

// Works on x scaled by its power of ten. For x = 123: p = 100, m = 1.23, s = 2, so the high limit
// is Fix(14.3) * 100 / 10 = 140 and the low one Fix(10.3) * 100 / 10 = 100. A value that is not
// finite passes through, and UsableAxis deals with it at drawing time.
double AxisLimit(double x, bool high) {
  if (!std::isfinite(x)) return x;
  if (std::fabs(x) < 1e-5) return 0;
  double e = Int(std::log(std::fabs(x)) / kLn10);
  double p = std::pow(10.0, e);
  double m = x / p;
  double s = 10;
  if (m < 5) s = 5;
  if (m < 2) s = 2;
  return Fix(high ? 10 * m + s : 10 * m - s) * p / 10;
}

// Box arithmetic is done in int and may leave the 16-bit range: a stored width of -32768 less 415
// is held at -32768, where a bare cast could give a large positive edge.
int16_t Saturate16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Makes an axis usable: a span that is not positive and finite, limits that are not finite, or a
// span too small for a single-precision step, give the default range 0 to 1.
float UsableAxis(double& lo, double& hi, double& span) {
  // TickStep itself rejects a bad span by returning 0, so only the limits need a test here.
  float step = (std::isfinite(lo) && std::isfinite(hi)) ? TickStep(span) : 0.0f;
  if (step > 0 && std::isfinite(step)) return step;
  lo = 0;
  hi = 1;
  span = 1;
  return TickStep(1);
}

void SetGrey(PlotSurface& s) { s.SetColor(192, 192, 192); }
void SetBlack(PlotSurface& s) { s.SetColor(0, 0, 0); }

void XTicks(PlotSurface& s, const PlotRecord& r, int first, int last, float step) {
  for (int k = first; k <= last; ++k) {
    double x = PlotX(r, static_cast<float>(k) * step);
    // Needed above all in repaints, where the shared ticks may come from the other plot and fall
    // outside this box. Written as a negation so that a NaN position is skipped too.
    if (!(x >= r.Left && x <= r.Right)) continue;
    SetGrey(s);
    s.Line(x, r.Top, x, r.Bottom);
    SetBlack(s);
    s.Line(x, r.Top, x, r.Top + 100);
    s.Line(x, r.Bottom - 100, x, r.Bottom);
  }
}

void YTicks(PlotSurface& s, const PlotRecord& r, int first, int last, float step) {
  for (int k = first; k <= last; ++k) {
    double y = PlotY(r, static_cast<float>(k) * step);
    if (!(y >= r.Top && y <= r.Bottom)) continue;
    SetGrey(s);
    s.Line(r.Left, y, r.Right, y);
    SetBlack(s);
    s.Line(r.Left, y, r.Left + 100, y);
    s.Line(r.Right - 100, y, r.Right, y);
  }
}

void Box(PlotSurface& s, const PlotRecord& r) {
  SetBlack(s);
  s.Line(r.Left, r.Top, r.Right, r.Top);
  s.Line(r.Right, r.Top, r.Right, r.Bottom);
  s.Line(r.Right, r.Bottom, r.Left, r.Bottom);
  s.Line(r.Left, r.Bottom, r.Left, r.Top);
}

// Sample i fills the x interval from X_(i-1) to X_i, X_i = Left + i / XSpan * Width.
void Staircase(PlotSurface& s, const PlotRecord& r, const Samples& data) {
  s.SetColor(255, 0, 0);
  // The sample makers return an empty Samples when there is nothing to plot, and calling its empty
  // `at` would throw.
  if (data.count <= 0 || !data.at) return;
  double x0 = r.Left;
  double y = PlotY(r, data.at(1));
  for (int i = 1; i <= data.count; ++i) {
    double x = r.Left + i / r.XSpan * r.Width;
    s.Line(x0, y, x, y);
    if (i < data.count) {
      double next = PlotY(r, data.at(i + 1));
      s.Line(x, y, x, next);
      y = next;
    }
    x0 = x;
  }
}

// A negative n would become a huge size_t and keep the whole text, so it counts as 0.
std::string Cut(const std::string& text, int n) { return text.substr(0, static_cast<size_t>(std::max(n, 0))); }

}  // namespace

double AxisLowLimit(double x) { return AxisLimit(x, false); }
double AxisHighLimit(double x) { return AxisLimit(x, true); }

// Scales the span to m and takes a fifth, a half or the whole of its power of ten: span 1200 gives
// 200, 300 gives 50, 700 gives 100. A power of ten that does not fit a float gives 0, which
// UsableAxis takes as unusable.
float TickStep(double span) {
  if (!(span > 0) || !std::isfinite(span)) return 0;
  double e = Int(std::log(span) / kLn10);
  float p = static_cast<float>(std::pow(10.0, e));
  if (!(p > 0) || !std::isfinite(p)) return 0;
  double m = span / p;
  int s = 10;
  if (m < 5) s = 5;
  if (m < 2) s = 2;
  return p * static_cast<float>(s) / 10.0f;
}

TickIndexes TickRange(double lo, double hi, float step) {
  // first above last is the empty range: the tick loops then draw nothing.
  if (!(step > 0)) return {0, -1};
  // The quotient only gives a starting index; the loop moves it to the first tick not below lo.
  // With lo = 130 and step = 200 it starts at 0 and ends at 1, the tick at 200. The bound keeps
  // the index within int16_t.
  int first = CInt(Int(lo / step));
  while (first < 32767 && static_cast<float>(first) * step < lo) ++first;
  int last = CInt(Int(hi / step));
  while (last > -32768 && static_cast<float>(last) * step > hi) --last;
  return {static_cast<int16_t>(first), static_cast<int16_t>(last)};
}

void ResetPlotFrame() {
  // r is a copy, but its members are references, so the zeros reach the globals. The arc slots are
  // listed one by one: a larger kSlots needs more entries here.
  for (PlotRecord r : {ColumnRecord(), RowRecord(), ContinuumRecord(), ArcRecord(0), ArcRecord(1), ArcRecord(2),
                       ArcRecord(3), ArcRecord(4), WLDiffRecord(0), WLDiffRecord(1), WLDiffRecord(2)}) {
    r.XMin = r.XMax = r.XSpan = r.YMin = r.YMax = r.YRange = 0;
    r.Left = r.Right = r.Width = r.Top = r.Bottom = r.Height = 0;
  }
  TickXFirst = TickXLast = TickYFirst = TickYLast = 0;
  TickXStep = TickYStep = 0;
  ColPlotBusy = RowPlotBusy = ContPlotBusy = ArcPlotBusy = WLDiffPlotBusy = kFalse;
  LastMouseX = LastMouseY = 0;
}

// The members bind by position, so the order must follow PlotRecord; two swapped fields of one
// type would still compile.
PlotRecord ColumnRecord() {
  return {ColXMin, ColXMax, ColXSpan, ColYMin, ColYMax, ColYRange,
          ColLeft, ColRight, ColWidth, ColTop, ColBottom, ColHeight};
}
PlotRecord RowRecord() {
  return {RowXMin, RowXMax, RowXSpan, RowYMin, RowYMax, RowYRange,
          RowLeft, RowRight, RowWidth, RowTop, RowBottom, RowHeight};
}
PlotRecord ContinuumRecord() {
  return {ContXMin, ContXMax, ContXSpan, ContYMin, ContYMax, ContYRange,
          ContLeft, ContRight, ContWidth, ContTop, ContBottom, ContHeight};
}
PlotRecord ArcRecord(int s) {
  if (s < 0 || s >= kSlots) s = 0;
  return {ArcXMin[s], ArcXMax[s], ArcXSpan[s], ArcYMin[s], ArcYMax[s], ArcYRange[s],
          ArcLeft[s], ArcRight[s], ArcWidth[s], ArcTop[s], ArcBottom[s], ArcHeight[s]};
}
PlotRecord WLDiffRecord(int n) {
  if (n < 0 || n > 2) n = 0;
  return {WLDiffXMin[n], WLDiffXMax[n], WLDiffXSpan[n], WLDiffYMin[n], WLDiffYMax[n], WLDiffYRange[n],
          WLDiffLeft[n], WLDiffRight[n], WLDiffWidth[n], WLDiffTop[n], WLDiffBottom[n], WLDiffHeight[n]};
}

// A window of 10000 by 8000 gives Right = 9585, Bottom = 5950, Width = 8785 and Height = 5650, the
// last two one more where the choices say so.
void ComputePlotBox(const PlotRecord& r, int16_t formWidth, int16_t formHeight, const FrameChoices& c) {
  r.Left = 800;
  r.Right = Saturate16(formWidth - 415);
  r.Width = Saturate16(r.Right - r.Left + (c.widthPlusOne ? 1 : 0));
  r.Top = 300;
  r.Bottom = Saturate16(formHeight - 2050);
  r.Height = Saturate16(r.Bottom - r.Top + (c.heightPlusOne ? 1 : 0));
}

double PlotX(const PlotRecord& r, double t) { return r.Left + (t - r.XMin) / r.XSpan * r.Width; }
double PlotY(const PlotRecord& r, double v) { return r.Bottom - (v - r.YMin) / r.YRange * r.Height; }

bool InsideBox(const PlotRecord& r, double x, double y) {
  return r.Left < x && x < r.Right && r.Top < y && y < r.Bottom;
}

void DrawCrossHair(PlotSurface& s, const PlotRecord& r, double x, double y) {
  s.Line(r.Left, y, r.Right, y);
  s.Line(x, r.Top, x, r.Bottom);
}

Samples RowSamples() {
  int row = CurRow, first = ZoomFirstCol, last = ZoomLastCol;
  if (row < 1 || row > kMaxRows || first < 1 || last > kMaxCols || first > last) return {};
  // Row and first column are captured by value, so later changes of CurRow or the zoom do not
  // shift these samples; the pixel values are read from Frame2D at each call. With first = 11,
  // at(1) reads column 11.
  return {last - first + 1, [row, first](int i) { return Frame2D[row][first - 1 + i]; }};
}

Samples ColumnSamples() {
  int col = CurCol;
  int n = FrameRows();
  if (col < 1 || col > kMaxCols || n < 1) return {};
  return {n, [col](int r) { return Frame2D[r][col]; }};
}

Samples SpectrumSamples(int slot) {
  if (slot < 0 || slot >= kSlots) return {};
  int n = SlotPixels(slot);
  if (n < 1) return {};
  return {n, [slot](int i) { return Spec[slot][i]; }};
}

void DrawPlotFrame(PlotSurface& s, const PlotRecord& r, int16_t formHeight, const FrameChoices& c,
                   const Samples& data, const Overlays& overlays) {
  // Must come before any PlotX or PlotY call, as both divide by the spans that this may replace.
  float xStep = UsableAxis(r.XMin, r.XMax, r.XSpan);
  float yStep = UsableAxis(r.YMin, r.YMax, r.YRange);
  const double h = formHeight;

  s.Clear();
  s.SetDashed(false);

  TickIndexes xt = TickRange(r.XMin, r.XMax, xStep);
  XTicks(s, r, xt.first, xt.last, xStep);
  // The same single-precision product as in XTicks, so the label stands at its grid line.
  float xFirst = static_cast<float>(xt.first) * xStep;
  float xLast = static_cast<float>(xt.last) * xStep;
  s.SetLabel("Label1", PlotX(r, xFirst) - 200, h - 2000, Cut(TextFormSingle(xFirst), 6));
  s.SetLabel("Label2", PlotX(r, xLast) - 200, h - 2000, Cut(TextFormSingle(xLast), 6));
  s.SetLabel("Label3", 0.9 * s.WindowWidth(), h - 1800, c.xTitle);

  TickIndexes yt = TickRange(r.YMin, r.YMax, yStep);
  YTicks(s, r, yt.first, yt.last, yStep);
  float yFirst = static_cast<float>(yt.first) * yStep;
  float yLast = static_cast<float>(yt.last) * yStep;
  s.SetLabel("Label4", 0, PlotY(r, yLast) - 100, FormatFixed(yLast, c.topWidth, c.topDecimals));
  s.SetLabel("Label8", 0, PlotY(r, yFirst) - 100, FormatFixed(yFirst, c.bottomWidth, c.bottomDecimals));
  s.SetLabel("Label6", 0, r.Top + 0.6 * r.Height, Cut(TextFormSingle(yStep), c.stepChars));

  // Plots without this flag leave the record alone, so a later repaint of the row or column plot
  // still finds its ticks.
  if (c.keepsTickRecord) {
    TickXFirst = xt.first;
    TickXLast = xt.last;
    TickXStep = xStep;
    TickYFirst = yt.first;
    TickYLast = yt.last;
    TickYStep = yStep;
  }

  if (overlays) overlays();
  Box(s, r);
  Staircase(s, r, data);
}

void RepaintPlotFrame(PlotSurface& s, const PlotRecord& r, const Samples& data, const Overlays& overlays) {
  // Called only for the default range it may write into the record; the returned step is dropped
  // because the ticks come from the shared record.
  UsableAxis(r.XMin, r.XMax, r.XSpan);
  UsableAxis(r.YMin, r.YMax, r.YRange);
  s.SetDashed(false);
  XTicks(s, r, TickXFirst, TickXLast, TickXStep);
  YTicks(s, r, TickYFirst, TickYLast, TickYStep);
  if (overlays) overlays();
  Box(s, r);
  Staircase(s, r, data);
}

void RedrawRowPlot(PlotSurface& s) {
  // PlotX and the staircase divide by the stored span, so it is brought into line with the present
  // limits first.
  RowXSpan = RowXMax - RowXMin;
  RepaintPlotFrame(s, RowRecord(), RowSamples());
}

void RedrawColumnPlot(PlotSurface& s, const Overlays& overlays) {
  RepaintPlotFrame(s, ColumnRecord(), ColumnSamples(), overlays);
}

bool ApplyPointerRule(PlotSurface& s, const PlotRecord& r, double x, double y) {
  bool inside = InsideBox(r, x, y);
  s.SetPointer(inside ? PointerShape::kCrossHair : PointerShape::kArrow);
  return inside;
}

}  // namespace tolmek
