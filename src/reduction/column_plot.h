#pragma once
// The column plot without its window: the axes and box of the plot of column CurCol, the
// mappings between its screen and its data, the brackets and the fitted background it draws
// over the frame, the read-outs of the pointer, and the state machine that turns clicks into the
// aperture and the two background ranges. The column window wires events and draws through
// these onto its canvas.

#include <cstdint>
#include <string>

#include "core/plotframe.h"
#include "reduction/column_state.h"

namespace tolmek {

// ---- Axes ---------------------------------------------------------------------------------

// The x axis (rows 1 to NAXIS2 of slot 0), CurCol held to the columns of the frame, and the box
// from the stored window size. False when the frame has a single row: nothing is plotted then.
bool SetColumnXAxis();
// The y axis of column CurCol: Auto from the column's extremes, Fixed from 0 to the top of the
// whole frame as read; a top below 0 becomes 1.
void SetColumnYAxis();

// ---- Mappings -----------------------------------------------------------------------------

// Rows and pixel values to twips of the column plot and back; a row's X is the left edge of its step.
double ColumnXToScreen(double r);
double ColumnYToScreen(double v);
double ColumnScreenToX(int16_t x);
double ColumnScreenToY(int16_t y);

// The read-outs of a pointer inside the box: the row whose step holds x, and the y-axis value at
// y (not the pixel value of the row).
std::string ColumnRowReadout(double x);
std::string ColumnValueReadout(double y);

// ---- Drawing ------------------------------------------------------------------------------

// The frame with the column's staircase and the overlays; the caller has shown the window.
void DrawColumnPlot(PlotSurface& s);
// Grid, tick marks, overlays, box and staircase again over the present picture.
void RepaintColumnPlot(PlotSurface& s);

// The brackets of the aperture (when ApertureState = 2) and of background ranges 1 (BgClicks >= 2)
// and 2 (BgClicks = 4), and the fitted background of column CurCol, in the colour given.
void DrawApertureMark(PlotSurface& s, int red, int green, int blue);
void DrawBgMark1(PlotSurface& s, int red, int green, int blue);
void DrawBgMark2(PlotSurface& s, int red, int green, int blue);
void DrawBackgroundFit(PlotSurface& s, int red, int green, int blue);

// ---- Clicks -------------------------------------------------------------------------------

// A left click: the row and level come from the texts of the row and value read-outs. The first
// click stores the first row, the second completes the aperture and draws its bracket; ignored
// once the aperture is set or both background ranges are. Rows are held to the frame.
void ColumnLeftClick(PlotSurface& s, const std::string& rowReadout, const std::string& valueReadout);
// A right click at (x, y), twips: the row whose step begins nearest to x; four clicks set the two
// background ranges (the first one also the level of their brackets), drawing each bracket as it
// completes. Rows are held to the frame.
void ColumnRightClick(PlotSurface& s, double x, double y);

// "Clear" of the ranges: no aperture, no background range.
void ClearColumnRanges();
// "Cancel": no ranges, and the background fit forgotten.
void CancelColumnRanges();
// Both background ranges are set: what "Fit Background" needs.
bool ColumnRangesComplete();

}  // namespace tolmek
