/*
 * Works out the axes, zoom and zap of one row of Frame2D for the row window, with its state in
 * shared globals. PrepareRowPlot comes first: it corrects the row and zoom, then sets the axis
 * limits and the box that the screen mappings divide by. Clicks pass through those mappings to
 * become columns, which set either the zoom or the zap range. The zoom buttons rewrite
 * ZoomFirstCol and ZoomLastCol and hand back scroll-bar settings for the window to apply. A zap
 * saves the old pixels with their row and frame generation, and the undo checks both before
 * writing back.
 */
#include "reduction/row_plot.h"

#include <algorithm>
#include <cmath>

#include "base/convert.h"
#include "core/frame_extent.h"
#include "core/plotframe.h"
#include "core/port.h"

namespace tolmek {

namespace {

// A box edge of no size counts as one twip, so a tiny window maps without dividing by zero.
double Extent(double d) { return d > 0 ? d : 1.0; }

// Held to the 16-bit range before the cast, so 40000 becomes 32767 and does not wrap to a negative
// number.
int16_t To16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The text holds a number and nothing else (blanks round it aside).
bool HoldsNumber(const std::string& text) {
  // A hand-written scan: "5", "-2.", ".5" and "1d2" pass, while ".", "1e" and "5 px" fail.
  size_t i = 0, n = text.size();
  auto blank = [&](size_t k) { return text[k] == ' ' || text[k] == '\t'; };
  auto digit = [&](size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  while (i < n && blank(i)) ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  while (digit(i)) ++i, digits = true;
  if (i < n && text[i] == '.') {
    ++i;
    while (digit(i)) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digit(i)) return false;
    while (digit(i)) ++i;
  }
  while (i < n && blank(i)) ++i;
  return i == n;
}

// The bar's value is the middle column of the zoom, so its range stops half a width from either
// end. With w2 = 512 and 2048 columns: min 256, max 1792, small 51, large 512.
void SetRangeAndSteps(ZoomScroll& s, int w2) {
  s.range = true;
  s.min = CInt(w2 / 2.0);
  s.max = CInt(NAxis1[0] - w2 / 2.0);
  s.steps = true;
  s.small = std::max<int16_t>(1, CInt(w2 / 10.0));
  s.large = To16(std::max(1, w2));
}

}  // namespace

void EmptyZapRange() {
  // Crossed limits let the first right click set both ends: column 40 passes both comparisons in
  // RowZapClick and gives 40 to 40.
  ZapLo = 32200;
  ZapHi = -32200;
}

void EmptyZapRangeAtLoad() {
  ZapLo = 32331;
  ZapHi = -32331;
}

bool LastRowInFrame() { return LastRow >= 1 && LastRow <= FrameRows(); }

void SetRowXAxis() {
  // The lower limit is one less than the first column, so the span equals the number of columns: a
  // zoom of 11 to 20 gives 10 to 20, span 10.
  RowXMin = ZoomFirstCol - 1;
  RowXMax = ZoomLastCol;
  RowXSpan = RowXMax - RowXMin;
}

RowPlotChoice PrepareRowPlot() {
  const int rows = FrameRows(), cols = FrameCols();
  if (rows < 1) return RowPlotChoice::kNothing;
  if (CurRow < 1) CurRow = 1;
  if (CurRow > rows) CurRow = static_cast<int16_t>(rows);
  // A zap selection belongs to the row it was made on; its markers go with that row's picture.
  if (CurRow != LastRow) {
    ZapSelected = kFalse;
    EmptyZapRange();
  }

  // A zoom left over from a wider frame is held to this one's columns.
  if (ZoomFirstCol < 1) ZoomFirstCol = 1;
  if (ZoomLastCol > cols) ZoomLastCol = static_cast<int16_t>(cols);
  // A zoom lying wholly beyond a narrower frame crosses over here: 900 to 1000 on 500 columns
  // becomes 900 to 500, and the whole row is shown instead.
  if (ZoomFirstCol > ZoomLastCol) {
    ZoomFirstCol = 1;
    ZoomLastCol = static_cast<int16_t>(cols);
  }
  SetRowXAxis();
  if (cols < 2) return RowPlotChoice::kNothing;

  double lo = 99999, hi = -99999;
  // The scan covers the whole row and not just the zoomed part, so the y axis holds still while
  // the zoom moves.
  for (int c = 1; c <= cols; ++c) {
    const double v = Frame2D[CurRow][c];
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  // By now the zoom, the x axis and the zap selection have been updated; a refusal leaves the y
  // axis and the box as they were.
  if (lo < 100) {
    if (LastRowInFrame()) CurRow = LastRow;
    return RowPlotChoice::kRefused;
  }
  RowYMin = AxisLowLimit(lo);
  RowYMax = AxisHighLimit(hi);
  if (RowYMax < 0) RowYMax = 1;
  RowYRange = RowYMax - RowYMin;
  ComputePlotBox(RowRecord(), RowFormWidth, RowFormHeight, kRowFrame);
  return RowPlotChoice::kDraw;
}

double RowScreenToX(double x) {
  // With the box from 1000 to 1999 and an axis from 0 to 100, x = 1500 gives 500 / 1000 * 100 =
  // 50.
  return RowXMin + (x - RowLeft) / Extent(RowRight - RowLeft + 1) * (RowXMax - RowXMin);
}

double RowScreenToY(double y) {
  // Screen y grows downwards and the axis upwards, hence the distance is taken from RowBottom.
  return RowYMin + (RowBottom - y) / Extent(RowBottom - RowTop + 1) * (RowYMax - RowYMin);
}

double RowPointerColumn(double x) { return Fix(RowScreenToX(x)) + 1; }

// With a zoom of 11 to 20 and column 13 alone selected, the left marker stands two tenths of the
// box width in and the right one three tenths.
int16_t ZapMarkLeft() { return CInt(RowLeft + RowWidth * (ZapLo - ZoomFirstCol) / Extent(RowXSpan)); }
int16_t ZapMarkRight() { return CInt(RowLeft + RowWidth * (ZapHi - ZoomFirstCol + 1) / Extent(RowXSpan)); }

ZoomScroll ZoomScrollSteps() {
  ZoomScroll s;
  s.steps = true;
  s.small = std::max<int16_t>(1, CInt((ZoomLastCol - ZoomFirstCol) / 10.0));
  s.large = To16(std::max(1, ZoomLastCol - ZoomFirstCol));
  return s;
}

ZoomScroll ZoomScrollAtLoad() {
  const int n1 = FrameCols();
  ZoomScroll s;
  s.range = true;
  s.min = CInt(n1 / 2.0);
  s.max = CInt(NAxis1[0] - n1 / 2.0);
  s.value = true;
  s.val = CInt(n1 / 2.0);
  return s;
}

bool ZoomIn(ZoomScroll& s) {
  // Columns 1 to 100 become 26 to 75, 50 columns, and the bar goes to 51. Below 20 columns neither
  // the zoom nor s is touched.
  const int w = ZoomLastCol - ZoomFirstCol + 1;
  if (w < 20) return false;
  ZoomFirstCol = CInt(ZoomFirstCol + w / 4.0);
  ZoomLastCol = CInt(ZoomLastCol - w / 4.0);
  SetRangeAndSteps(s, ZoomLastCol - ZoomFirstCol + 1);
  s.value = true;
  s.val = CInt((ZoomFirstCol + ZoomLastCol + 1) / 2.0);
  return true;
}

void ZoomOut(ZoomScroll& s) {
  const int w = ZoomLastCol - ZoomFirstCol + 1;
  int first = CInt(ZoomFirstCol - w / 2.0), last = CInt(ZoomLastCol + w / 2.0);
  // The left check can push last past the row, so the right check follows it and first is held
  // once more. On 100 columns, 1 to 80 gives 1 to 160, then -59 to 100, and ends as 1 to 100.
  if (first < 1) {
    first = 1;
    last = 2 * w;
  }
  if (last > NAxis1[0]) {
    last = FrameCols();
    first = CInt(NAxis1[0] - 2 * w + 1);
  }
  if (first < 1) first = 1;
  ZoomFirstCol = To16(first);
  ZoomLastCol = To16(last);
  SetRangeAndSteps(s, ZoomLastCol - ZoomFirstCol + 1);
  s.value = true;
  s.val = CInt((ZoomFirstCol + ZoomLastCol - 1) / 2.0);
}

void ZoomFullRow(ZoomScroll& s) {
  const int n1 = FrameCols();
  ZoomFirstCol = 1;
  ZoomLastCol = static_cast<int16_t>(n1);
  s.range = true;
  s.min = CInt(n1 / 2.0);
  s.max = CInt(NAxis1[0] - n1 / 2.0);
  s.value = true;
  s.val = CInt(n1 / 2.0);
}

bool ZoomScrolled(int v) {
  if (RowPlotBusy) return false;
  const int w = ZoomLastCol - ZoomFirstCol + 1;
  int first = CInt(v - w / 2.0), last = CInt(v + w / 2.0);
  if (first < 1) {
    first = 1;
    last = w;
  }
  // At the right end the range becomes the last w columns: a width of 20 on 1000 columns gives 981
  // to 1000.
  if (last > NAxis1[0]) {
    last = FrameCols();
    first = CInt(NAxis1[0] - w + 1);
  }
  if (first < 1) first = 1;
  ZoomFirstCol = To16(first);
  ZoomLastCol = To16(last);
  return true;
}

ZoomClick RowZoomClick(double xv) {
  // A click off the box still gives a column: it is held to the row.
  const int16_t c = static_cast<int16_t>(std::clamp<int>(CInt(xv), 1, std::max(1, FrameCols())));
  if (ZoomFirstPending) {
    ZoomClickCol = c;
    ZoomFirstPending = kFalse;
    return ZoomClick::kMarked;
  }
  if (c == ZoomClickCol) return ZoomClick::kIgnored;
  // The clicks may come in either order: 80 and then 30 zooms to 30 to 80.
  ZoomFirstCol = std::min(c, ZoomClickCol);
  ZoomLastCol = std::max(c, ZoomClickCol);
  RowXMin = ZoomFirstCol - 1;
  RowXMax = ZoomLastCol;
  ZoomFirstPending = kTrue;
  return ZoomClick::kZoomed;
}

bool RowZapClick(double x, double y) {
  if (!InsideBox(RowRecord(), x, y)) return false;
  const double col = RowPointerColumn(x);
  // Written as a negated test so that a NaN column is turned away too, before the cast to an
  // integer.
  if (!(col >= 1 && col <= FrameCols())) return false;
  const auto c = static_cast<int16_t>(col);
  ZapSelected = kTrue;
  // Clicks widen the range and do not narrow it: 40, 45 and then 42 leaves 40 to 45.
  if (c < ZapLo) ZapLo = c;
  if (c > ZapHi) ZapHi = c;
  return true;
}

bool ZapSelection(std::string& widthText) {
  if (ZapSelected != kTrue) return false;
  if (!HoldsNumber(widthText) || CInt(Val(widthText)) < 0) {
    ui().Message(kBadZapWidth);
    return false;
  }
  int16_t n = CInt(Val(widthText));
  if (n == 0) {
    n = 3;
    widthText = "3";
  }
  ZapN = n;

  // A selection made on a wider frame keeps to this one.
  const int row = CurRow, cols = FrameCols();
  const int lo = std::max<int>(ZapLo, 1), hi = std::min<int>(ZapHi, cols);
  if (row < 1 || row > FrameRows() || lo > hi) return false;

  // The columns right next to the range are left out: a hit often spills into them.
  double sum = 0;
  int count = 0;
  // For column 50 alone and n = 3 this takes 46 to 48 and the next loop 52 to 54. Near an edge
  // fewer columns are added, and count keeps the mean right.
  for (int c = std::max(1, lo - n - 1); c <= lo - 2; ++c, ++count) sum += Frame2D[row][c];
  for (int c = hi + 2; c <= std::min(cols, hi + n + 1); ++c, ++count) sum += Frame2D[row][c];
  if (count == 0) {
    ui().Message(kNoZapNeighbours);
    return false;
  }
  const double mean = sum / count;
  for (int c = lo; c <= hi; ++c) {
    ZapBackup[c] = Frame2D[row][c];
    Frame2D[row][c] = mean;
  }
  // The held limits are stored, not ZapLo and ZapHi, so the undo reads just the backup entries
  // filled above.
  UndoLo = static_cast<int16_t>(lo);
  UndoHi = static_cast<int16_t>(hi);
  UndoRow = static_cast<int16_t>(row);
  // A change of frame such as SnipFrame raises FrameGeneration, after which the same column
  // numbers mean other pixels and the undo must refuse.
  UndoGeneration = FrameGeneration;
  UndoValid = kTrue;
  ZapSelected = kFalse;
  EmptyZapRange();
  return true;
}

bool UndoZap() {
  ZapSelected = kFalse;
  EmptyZapRange();
  // The selection is already dropped, even when nothing is written back. UndoValid stays set, so a
  // repeated undo writes the same values again.
  if (!UndoValid || UndoRow != CurRow || UndoGeneration != FrameGeneration) return false;
  const int hi = std::min<int>(UndoHi, FrameCols());
  for (int c = std::max<int>(UndoLo, 1); c <= hi; ++c) Frame2D[UndoRow][c] = ZapBackup[c];
  return true;
}

}  // namespace tolmek
