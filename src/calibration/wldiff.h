#pragma once
// The wavelength-difference plot of an arc and the polynomial fitted to its differences: the
// axes and box of the plot, the mappings between data and screen, the red dots, the fit of the
// chosen power with its stored coefficients, and the points of the blue curve. The windows
// frmPlot_WL_Diff1 and frmPlot_WL_Diff2 draw what is computed here.

#include <string>
#include <utility>
#include <vector>

#include "core/plotframe.h"

namespace tolmek {

// "For a fit of power 4, you need at least 5 terms.  Please try again."
std::string TooFewTermsMessage(int power);
inline const char* const kPower5Message = "Sorry; this has not been implemented yet.";
// A power whose lines lie at too few different columns for it.
std::string TooFewColumnsMessage(int power);
inline const char* const kTooFewLinesMessage =
    "You haven't identified enough lines.  At least three are required.";
inline const char* const kNeedFitMessage = "Hey, you need to do the fit!";

// The axes of arc n: x from 1 to NAXIS1 over the span NAXIS1, y from the rounded smallest to the
// rounded largest LineDiff, and the box from the stored window size. With no line, or a y range
// of 0, the y axis spans 1 from its low limit (0 without lines); an x span below 1 becomes 1.
void SetWLDiffAxes(int n);

// Data (pixel column, Angstroms) to twips of window n.
double WLDiffScreenX(int n, double x);
double WLDiffScreenY(int n, double y);

// The read-outs under the pointer (twips): the column and the difference.
double WLDiffColumnReadout(int n, double x);
double WLDiffDifferenceReadout(int n, double y);

// The frame over the axes of arc n and a red dot (20 rings, radii 1 to 20 twips) per line; the
// caller has shown and cleared the surface. The drawing colour is left red.
void DrawWLDiffPlot(PlotSurface& s, int n);

// The stored polynomial of power p (2 to 5) of arc n at pixel x; 0 for another power.
double WLDiffPolynomial(int n, int p, double x);

// The curve of power p of arc n in twips: pixel 1 to NAXIS1, one point per pixel.
std::vector<std::pair<double, double>> WLDiffCurve(int n, int p);
// The curve in blue over the present picture; the colour is set back to red.
void DrawWLDiffCurve(PlotSurface& s, int n, int p);

// Fits the polynomial of power WLDiffPower(n) to the centroids and differences of arc n's lines
// and stores its coefficients, with WLDiffFitPower(n) := the power. Too few lines, too few
// different columns or power 5 are refused with a message, and that power's coefficients are
// set to 0 (still recorded as the power fitted, so D = 0). True when a polynomial was fitted.
bool FitWLDiffCoefficients(int n);

}  // namespace tolmek
