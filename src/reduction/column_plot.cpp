#include "reduction/column_plot.h"

#include <algorithm>

#include "base/convert.h"
#include "core/format.h"
#include "core/frame_extent.h"
#include "core/store.h"
#include "reduction/background.h"

namespace tolmek {

namespace {

// A clicked row held to the rows of the frame, so that no range can reach outside it; false
// when the frame has no rows at all (the click is then ignored).
bool RowInFrame(int row, int16_t& out) {
  const int rows = FrameRows();
  if (rows < 1) return false;
  out = static_cast<int16_t>(std::clamp(row, 1, rows));
  return true;
}

// The H-shaped bracket from row a to row b at the level v: uprights 200 twips high at the left
// edges of the steps of rows a and b.
void Bracket(PlotSurface& s, int a, int b, double v, int red, int green, int blue) {
  s.SetColor(red, green, blue);
  const double xa = CInt(ColumnXToScreen(a)), xb = CInt(ColumnXToScreen(b)), y = CInt(ColumnYToScreen(v));
  s.Line(xa, y + 100, xa, y - 100);
  s.Line(xb, y + 100, xb, y - 100);
  s.Line(xa, y, xb, y);
}

// What the column plot draws over its frame, between the grid and the box.
Overlays ColumnOverlays(PlotSurface& s) {
  return [&s] {
    if (ApertureState != 0) DrawApertureMark(s, 0, 0, 0);
    if (BgClicks != 0) {
      DrawBgMark1(s, 0, 0, 0);
      DrawBgMark2(s, 0, 0, 0);
    }
    if (BgFitted) DrawBackgroundFit(s, 0, 255, 0);
  };
}

// The second click of a range stores the smaller row first.
void CompleteRange(int16_t& lo, int16_t& hi, int16_t row) {
  const int16_t first = lo;
  lo = std::min(first, row);
  hi = std::max(first, row);
}

}  // namespace

// ---- Axes ---------------------------------------------------------------------------------

bool SetColumnXAxis() {
  ColXMin = 1;
  ColXMax = FrameRows();
  ColXSpan = NAxis2[0];
  if (NAxis2[0] == 1) return false;

  // A column beyond the frame (a frame trimmed or read anew since CurCol was set) is not plotted.
  const int cols = FrameCols();
  if (cols >= 1) CurCol = static_cast<int16_t>(std::clamp<int>(CurCol, 1, cols));

  ComputePlotBox(ColumnRecord(), ColFormWidth, ColFormHeight, kColumnFrame);
  return true;
}

void SetColumnYAxis() {
  double lo = 99999, hi = -99999;
  const int n = FrameRows();
  const int col = CurCol;
  if (col >= 1 && col <= kMaxCols) {
    for (int r = 1; r <= n; ++r) {
      const double v = Frame2D[r][col];
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  ColFixedYMax = AxisHighLimit(Frame2DMax);
  if (ColFixedScale) {
    ColYMin = 0;
    ColYMax = ColFixedYMax;
  } else {
    ColYMin = AxisLowLimit(lo);
    ColYMax = AxisHighLimit(hi);
  }
  if (ColYMax < 0) ColYMax = 1;
  // A range of 0 (a flat column near zero, a fixed top of 0) gets the frame's default range.
  ColYRange = ColYMax - ColYMin;
}

// ---- Mappings -----------------------------------------------------------------------------

double ColumnXToScreen(double r) { return ColLeft + (r - ColXMin) / ColXSpan * ColWidth; }
double ColumnYToScreen(double v) { return ColBottom - (v - ColYMin) / ColYRange * ColHeight; }
double ColumnScreenToX(int16_t x) { return ColXMin + (x - ColLeft) / static_cast<double>(ColWidth) * ColXSpan; }
double ColumnScreenToY(int16_t y) { return ColYMin + (ColBottom - y) / static_cast<double>(ColHeight) * ColYRange; }

std::string ColumnRowReadout(double x) {
  return TrimmedTextForm(Fix((x - ColLeft) / (ColRight - ColLeft) * NAxis2[0]) + 1);
}

std::string ColumnValueReadout(double y) {
  return FormatFixed(ColYMin + (ColBottom - y) / (ColBottom - ColTop) * (ColYMax - ColYMin), 8, 3);
}

// ---- Drawing ------------------------------------------------------------------------------

void DrawColumnPlot(PlotSurface& s) {
  DrawPlotFrame(s, ColumnRecord(), ColFormHeight, kColumnFrame, ColumnSamples(), ColumnOverlays(s));
}

void RepaintColumnPlot(PlotSurface& s) { RedrawColumnPlot(s, ColumnOverlays(s)); }

void DrawApertureMark(PlotSurface& s, int red, int green, int blue) {
  s.SetDashed(false);
  if (ApertureState == 2) Bracket(s, ApertureLo, ApertureHi, ApertureMarkY, red, green, blue);
}

void DrawBgMark1(PlotSurface& s, int red, int green, int blue) {
  if (BgClicks >= 2) Bracket(s, BgLo1, BgHi1, BgMarkY, red, green, blue);
}

void DrawBgMark2(PlotSurface& s, int red, int green, int blue) {
  if (BgClicks == 4) Bracket(s, BgLo2, BgHi2, BgMarkY, red, green, blue);
}

void DrawBackgroundFit(PlotSurface& s, int red, int green, int blue) {
  // The model exists for the columns of the frame only.
  const int c = CurCol;
  if (c < 1 || c > FrameCols()) return;
  s.SetColor(red, green, blue);
  s.SetDashed(true);
  switch (BgPower) {
    case 0: {
      const double y = ColumnYToScreen(BgMedian[c]);
      s.Line(ColLeft, y, ColRight, y);
      break;
    }
    case 1: {
      const double a = BgLineA[c], b = BgLineB[c];
      s.Line(ColLeft, ColumnYToScreen(a), ColRight, ColumnYToScreen(a + b * NAxis2[0]));
      break;
    }
    case 2: {
      const auto f = [c](double r) { return BgParabolaC0[c] + BgParabolaC1[c] * r + BgParabolaC2[c] * r * r; };
      const int n = FrameRows();
      for (int r = 1; r <= n; r += 5) {
        const int m = CInt(r + 2.5);
        s.Line(ColumnXToScreen(r), ColumnYToScreen(f(r)), ColumnXToScreen(m), ColumnYToScreen(f(m)));
      }
      break;
    }
    default:  // power 3 has no model
      break;
  }
  s.SetDashed(false);
}

// ---- Clicks -------------------------------------------------------------------------------

void ColumnLeftClick(PlotSurface& s, const std::string& rowReadout, const std::string& valueReadout) {
  int16_t row;
  switch (ApertureState) {
    case 0:
      if (!RowInFrame(CInt(Val(rowReadout)), row)) return;
      ApertureLo = row;
      ApertureMarkY = Val(valueReadout);
      ApertureState = 1;
      break;
    case 1:
      if (!RowInFrame(CInt(Val(rowReadout)), row)) return;
      CompleteRange(ApertureLo, ApertureHi, row);
      ApertureState = 2;
      DrawApertureMark(s, 0, 0, 0);
      break;
    default:  // the aperture is set, or both background ranges are
      break;
  }
}

void ColumnRightClick(PlotSurface& s, double x, double y) {
  int16_t row;
  if (!RowInFrame(CInt(ColumnScreenToX(CInt(x))), row)) return;
  switch (BgClicks) {
    case 0:
      BgLo1 = row;
      BgMarkY = ColumnScreenToY(CInt(y));
      BgClicks = 1;
      break;
    case 1:
      CompleteRange(BgLo1, BgHi1, row);
      BgClicks = 2;
      DrawBgMark1(s, 0, 0, 0);
      break;
    case 2:
      BgLo2 = row;
      BgClicks = 3;
      break;
    case 3:
      CompleteRange(BgLo2, BgHi2, row);
      ApertureState = -1;
      BgClicks = 4;
      DrawBgMark2(s, 0, 0, 0);
      break;
    default:
      break;
  }
}

void ClearColumnRanges() {
  ApertureState = 0;
  BgClicks = 0;
}

void CancelColumnRanges() {
  ClearColumnRanges();
  BgFitted = kFalse;
}

bool ColumnRangesComplete() { return BgClicks == 4 && ApertureState == -1; }

}  // namespace tolmek
