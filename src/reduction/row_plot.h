#pragma once
// The row plot behind the row window (step 4): the axes of one row of the 2-D frame, the
// mappings between the plot box and columns and values, the two-click zoom and the zoom buttons,
// the zap selection, and the zap and its undo. The row window wires its events to these and draws.
//
// Columns are those of slot 0's frame, 1 to NAXIS1; every routine here keeps to them.

#include <cstdint>
#include <string>

#include "core/store.h"

namespace tolmek {

inline const char* const kBadZapWidth = "Hey, the zap width must be a number of 0 or more.  Please try again.";
inline const char* const kNoZapNeighbours =
    "Hey, there are no pixels beside the selected ones to take the mean of.  Nothing was zapped.";

// The empty zap range: every column lies above the one and below the other.
void EmptyZapRange();
// The same as the window's load leaves it.
void EmptyZapRangeAtLoad();

// What the row plot does with the present CurRow.
enum class RowPlotChoice {
  kDraw,     // axes and box are set: draw
  kNothing,  // a frame of one column, or no frame: nothing drawn, window not shown
  kRefused,  // the row's smallest value is below 100: CurRow is back on the last row drawn
};

// The row plot up to its drawing: CurRow held to the rows of the frame, the zap selection
// dropped when that is another row than the last drawn, the zoom held to the frame's columns,
// the x axis from the zoom, the extremes of the whole row, the refusal, and the y axis and the
// box. After a refusal CurRow is LastRow when that is a row of the frame, else the row
// asked for, held to the frame.
RowPlotChoice PrepareRowPlot();
// The x axis from the zoom: ZoomFirstCol - 1 to ZoomLastCol.
void SetRowXAxis();
// LastRow is a row of the present frame (so a refusal can go back to it).
bool LastRowInFrame();

// The pointer mapping of the row plot: x in column units (column c covers c - 1 to c), y in
// pixel-value units. A box of no width or height counts as one twip.
double RowScreenToX(double x);
double RowScreenToY(double y);
// The column whose x interval holds the pointer: Fix(x value) + 1.
double RowPointerColumn(double x);

// Where the blue markers of the zap range stand, twips: the left edge of column ZapLo and the
// right edge of column ZapHi.
int16_t ZapMarkLeft();
int16_t ZapMarkRight();

// The scroll-bar settings a zoom asks for. The window sets them in the order min, max, small,
// large, value, letting the scroll bar's change routine run whenever the value changes.
struct ZoomScroll {
  bool range = false;  // min and max
  int16_t min = 0, max = 0;
  bool steps = false;  // small and large change
  int16_t small = 1, large = 1;
  bool value = false;
  int16_t val = 0;
};

// Steps of the zoom scroll bar for the present zoom, never below 1.
ZoomScroll ZoomScrollSteps();
// The scroll bar as the window's load sets it: the whole row, and its steps.
ZoomScroll ZoomScrollAtLoad();

// "IN": the middle half of a range of 20 columns or more; false (nothing) below 20.
bool ZoomIn(ZoomScroll& scroll);
// "Out": twice the width round the same middle, kept inside the row.
void ZoomOut(ZoomScroll& scroll);
// "Full row".
void ZoomFullRow(ZoomScroll& scroll);
// The zoom scroll bar's routine: the present width recentred on column `value`, kept inside the
// row; false (nothing) while the plot is busy.
bool ZoomScrolled(int value);

// A left click at x value xv, its column held to the row.
enum class ZoomClick {
  kMarked,   // the first click: ZoomClickCol set, the window marks it
  kZoomed,   // the second: the zoom is the range between the two clicks
  kIgnored,  // the second on the same column: still waiting
};
ZoomClick RowZoomClick(double xv);

// A right click at (x, y) twips: strictly inside the box, its column (the one under the pointer)
// widens the zap range. False when the click selects nothing.
bool RowZapClick(double x, double y);

// "ZAP!" with the zap width text: the selected columns of row CurRow become the mean of the
// ZapN columns on each side, leaving out the one next to the range. A width of 0 becomes 3 and
// `widthText` is set to "3". A width that is negative or not a number, or a selection with no
// column beside it, is refused with a message and changes nothing. True when pixels were
// replaced (the backup then holds the old ones).
bool ZapSelection(std::string& widthText);

// "Undo": the values the last zap replaced, written back when the row shown and the frame are
// those the zap was made in; false (nothing written) otherwise.
bool UndoZap();

}  // namespace tolmek
