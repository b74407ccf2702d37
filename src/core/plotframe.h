#pragma once
// The plot frame that every plot of the program draws: the axis limits, the 1-2-5 tick rule, the
// plot records and box, the grid, tick marks, box and six labels, the red staircase of the data,
// and the repaint of the row and column plots from the shared tick record. Each plot routine
// fills its record, computes its box and calls DrawPlotFrame with its own FrameChoices.
//
// Drawing goes through PlotSurface, so the frame can be drawn and checked without Qt.

#include <cstdint>
#include <functional>
#include <string>

#include "core/store.h"

namespace tolmek {

// ---- Axis limits and ticks ----------------------------------------------------------------

// A data minimum or maximum moved down or up by 2, 5 or 10 units of its second significant
// digit and cut there; 0 within 1E-5 of zero.
double AxisLowLimit(double x);
double AxisHighLimit(double x);

// The tick step of an axis of span s (> 0): 1, 2 or 5 times a power of ten, in single precision
// as the labels show it. 0 when s is not a positive finite number.
float TickStep(double span);

struct TickIndexes {
  int16_t first;
  int16_t last;
};
// The ticks k = first .. last at the values k * step that lie within lo .. hi.
TickIndexes TickRange(double lo, double hi, float step);

// ---- Plot records -------------------------------------------------------------------------
// Axis ranges in data units; the box in twips of the window's drawing area.

inline double ColXMin, ColXMax, ColXSpan, ColYMin, ColYMax, ColYRange;
inline int16_t ColLeft, ColRight, ColWidth, ColTop, ColBottom, ColHeight;

inline double RowXMin, RowXMax, RowXSpan, RowYMin, RowYMax, RowYRange;
inline int16_t RowLeft, RowRight, RowWidth, RowTop, RowBottom, RowHeight;

inline double ContXMin, ContXMax, ContXSpan, ContYMin, ContYMax, ContYRange;
inline int16_t ContLeft, ContRight, ContWidth, ContTop, ContBottom, ContHeight;

// Per slot (1 and 2 used).
inline double ArcXMin[kSlots], ArcXMax[kSlots], ArcXSpan[kSlots], ArcYMin[kSlots], ArcYMax[kSlots],
    ArcYRange[kSlots];
inline int16_t ArcLeft[kSlots], ArcRight[kSlots], ArcWidth[kSlots], ArcTop[kSlots], ArcBottom[kSlots],
    ArcHeight[kSlots];

// Per arc (1 and 2 used).
inline double WLDiffXMin[3], WLDiffXMax[3], WLDiffXSpan[3], WLDiffYMin[3], WLDiffYMax[3], WLDiffYRange[3];
inline int16_t WLDiffLeft[3], WLDiffRight[3], WLDiffWidth[3], WLDiffTop[3], WLDiffBottom[3], WLDiffHeight[3];

// The tick record of the row and column plots: whichever of the two was drawn last owns it.
inline int16_t TickXFirst, TickXLast, TickYFirst, TickYLast;
inline float TickXStep, TickYStep;

// True while the plot routine runs; resize, scroll and option handlers then do not replot.
inline int16_t ColPlotBusy = kFalse, RowPlotBusy = kFalse, ContPlotBusy = kFalse, ArcPlotBusy = kFalse,
               WLDiffPlotBusy = kFalse;

// The pointer position of the previous mouse move over the row or column window, twips.
inline double LastMouseX, LastMouseY;

// Every record, the tick record, the flags and the last pointer position back to 0.
void ResetPlotFrame();

// One plot's record, by reference.
struct PlotRecord {
  double& XMin;
  double& XMax;
  double& XSpan;
  double& YMin;
  double& YMax;
  double& YRange;
  int16_t& Left;
  int16_t& Right;
  int16_t& Width;
  int16_t& Top;
  int16_t& Bottom;
  int16_t& Height;
};
PlotRecord ColumnRecord();
PlotRecord RowRecord();
PlotRecord ContinuumRecord();
PlotRecord ArcRecord(int slot);   // slot outside 0..4 gives slot 0's record
PlotRecord WLDiffRecord(int arc); // arc outside 0..2 gives index 0's record

// ---- What each plot chooses ---------------------------------------------------------------

struct FrameChoices {
  const char* xTitle;   // Label3
  bool widthPlusOne;    // Width = Right - Left + 1, else Right - Left
  bool heightPlusOne;   // Height = Bottom - Top + 1, else Bottom - Top
  int topWidth, topDecimals;        // Label4: FormatFixed of the top y tick
  int bottomWidth, bottomDecimals;  // Label8: FormatFixed of the bottom y tick
  int stepChars;        // Label6: characters of the y step's text form
  bool keepsTickRecord; // the row and column plots write the shared tick record
};

inline constexpr FrameChoices kColumnFrame{"Row", true, false, 6, 1, 6, 1, 5, true};
inline constexpr FrameChoices kRowFrame{"Column", true, true, 6, 1, 6, 1, 5, true};
inline constexpr FrameChoices kContinuumFrame{"Column", false, false, 6, 0, 6, 0, 6, false};
inline constexpr FrameChoices kArcFrame{"Column", true, true, 7, 0, 6, 0, 5, false};
inline constexpr FrameChoices kWLDiffFrame{"Column", false, false, 6, 1, 6, 1, 5, false};

// The box from the window's stored size: insets 800 left, 300 top, 415 right, 2050 bottom.
void ComputePlotBox(const PlotRecord& r, int16_t formWidth, int16_t formHeight, const FrameChoices& c);

// Data to twips: X(t) = Left + (t - XMin) / XSpan * Width, Y(v) = Bottom - (v - YMin) / YRange * Height.
double PlotX(const PlotRecord& r, double t);
double PlotY(const PlotRecord& r, double v);

// Strictly inside the box (the edges are outside).
bool InsideBox(const PlotRecord& r, double x, double y);

// ---- Drawing ------------------------------------------------------------------------------

enum class PointerShape { kArrow, kCrossHair };

class PlotSurface;
// The two lines of a cross-hair through (x, y) across the box, in the colour set: drawn at the
// pointer, and in white at the last pointer position to erase it.
void DrawCrossHair(PlotSurface& s, const PlotRecord& r, double x, double y);

// A window's persistent drawing surface, in twips of its drawing area.
class PlotSurface {
 public:
  virtual ~PlotSurface() = default;
  virtual void Clear() = 0;  // to white; labels and controls stay
  virtual void SetColor(int red, int green, int blue) = 0;
  virtual void SetLineWidth(int pixels) = 0;
  virtual void SetDashed(bool dashed) = 0;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  virtual void Circle(double x, double y, double radius) = 0;
  // Places the named label (Label1 ... Label8) and sets its caption, shown as plain text.
  virtual void SetLabel(const std::string& name, double left, double top, const std::string& caption) = 0;
  // The window's present width, twips (not the stored one).
  virtual double WindowWidth() const = 0;
  virtual void SetPointer(PointerShape shape) = 0;
};

// The samples v_1 .. v_count of a plot in x order.
struct Samples {
  int count = 0;
  std::function<double(int)> at;
};
// Row CurRow of Frame2D, columns ZoomFirstCol to ZoomLastCol (none when outside the frame).
Samples RowSamples();
// Column CurCol of Frame2D, rows 1 to NAXIS2 of slot 0.
Samples ColumnSamples();
// Spec of the slot, pixels 1 to its NAXIS1.
Samples SpectrumSamples(int slot);

using Overlays = std::function<void()>;

// The whole frame, in order: clear, x grid and marks, Label1 to Label3, y grid and marks, Label4,
// Label8, Label6, the overlays, the black box, the data as a red staircase. The drawing colour is
// left red. An axis whose span is not a positive finite number (or its limits not finite) gets
// the default range 0 to 1, written back into the record, so that nothing downstream divides by
// it. The caller has shown the window; formHeight is its stored height.
void DrawPlotFrame(PlotSurface& s, const PlotRecord& r, int16_t formHeight, const FrameChoices& c,
                   const Samples& data, const Overlays& overlays = {});

// Grid, marks, overlays, box and staircase again over the present picture, at the ticks of the
// shared tick record mapped into this record's box; labels untouched, nothing cleared.
void RepaintPlotFrame(PlotSurface& s, const PlotRecord& r, const Samples& data, const Overlays& overlays = {});

// The row and column plots' repaints.
void RedrawRowPlot(PlotSurface& s);
void RedrawColumnPlot(PlotSurface& s, const Overlays& overlays = {});

// Cross-hair strictly inside the box, arrow elsewhere; true inside.
bool ApplyPointerRule(PlotSurface& s, const PlotRecord& r, double x, double y);

}  // namespace tolmek
