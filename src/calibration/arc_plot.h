#pragma once
// The arc plot of slot 1 or 2: its axes and box, and the mappings between the plot and the
// screen. Three x mappings are used and kept apart on purpose: the staircase puts pixel i's
// right edge at Left + Width * i / XSpan (the plot frame draws it); a press and the column
// read-out map the box from Left to Right onto pixels 1 to NAXIS1; a line mark stands at
// Left + Width * (centroid - XMin) / (XMax - XMin).

#include <cstdint>
#include <string>

namespace tolmek {

class PlotSurface;

// The axes from the slot's data range and the box from its stored window size.
void SetArcAxes(int s);

// The column read-out at x (the fraction in single precision, not rounded).
double ArcColumnReadout(int s, double x);
// The intensity read-out at y.
double ArcIntensityReadout(int s, double y);
// The wavelength read-out at column c by the arc's linear fit.
double ArcWavelengthReadout(int s, double c);
// Where the mark of a line at the centroid stands. An arc of one pixel (XMax = XMin) puts every
// mark at the box's left edge.
double ArcMarkX(int s, double centroid);

// The short marks of arc a's identified lines at the top of its box, magenta for arc 1 and
// teal for arc 2, over the present picture.
void DrawArcMarks(PlotSurface& surface, int a);

// "Arc 1   File:  <file>     Object:  <object>".
std::string ArcCaption(int s);

}  // namespace tolmek
