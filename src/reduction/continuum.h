#pragma once
// The continuum of the crunched spectrum in slot 3: its sample points, taken automatically (the
// highest pixel of each interval) or by clicks on the plot, the polynomial fit through them, the
// division of the spectrum by the fit with its backup and undo, and the mappings between the
// continuum plot and the screen. The continuum window draws; what it draws is computed here.
//
// Two lengths: N0 is NAXIS1 of slot 0 (the plot, the sampling, the fit, the division, the undo and
// the column read-out) and N3 is NAXIS1 of slot 3 (the sample marks and the column of a press).
// The crunch makes them equal; formulas take them as the real header values, loops run to their
// 16-bit rounding held inside the spectrum tables.

#include <cstdint>
#include <string>

#include "core/store.h"

namespace tolmek {

constexpr int kMaxContSamples = 2000;

inline int16_t ContPower = 0;     // power of the next fit, 2 to 5 (the window's load sets 4)
inline int16_t ContInterval = 0;  // width of the Auto sampling intervals, pixels
inline double ContSampleX[kMaxContSamples + 1];  // pixel of each sample point, used from 1
inline double ContSampleY[kMaxContSamples + 1];  // its value
inline int16_t ContSampleCount = 0;

// Coefficients of the last fit of each power, ascending powers of the pixel number.
inline double ContCoef2_0, ContCoef2_1, ContCoef2_2;
inline double ContCoef3_0, ContCoef3_1, ContCoef3_2, ContCoef3_3;
inline double ContCoef4_0, ContCoef4_1, ContCoef4_2, ContCoef4_3, ContCoef4_4;
inline double ContCoef5_0, ContCoef5_1, ContCoef5_2, ContCoef5_3, ContCoef5_4, ContCoef5_5;

inline double ContFitPeak = 0;         // the largest fitted value over pixels 1 to N0
inline int16_t ContFitted = kFalse;    // a fit has been made and not discarded
inline int16_t ContFittedPower = 0;    // the power of that fit: the division always uses it
inline int16_t ContPointRadius = 0;    // outer radius of a sample mark, twips (50 after a press)
inline uint32_t ContFitCrunch = 0;     // the crunch whose spectrum the fit was made on

// The backup of slot 3 that the division keeps is restored only to the spectrum it was taken
// from: the crunch that made that spectrum and the pixels copied are remembered with it.
inline int16_t ContBackupValid = kFalse;
inline uint32_t ContBackupCrunch = 0;
inline int16_t ContBackupPixels = 0;

inline const char* const kEditPointsMessage = "Sorry!  This is not implemented yet.";
inline const char* const kBadIntervalMessage =
    "Hey, the sample interval must be 1 pixel or more.  Please try again.";
inline const char* const kContinuumNotPositive =
    "Sorry, the fitted continuum is not above 0 at every pixel, so the spectrum cannot be divided by it.  "
    "Please fit again.";

// "Hey, for a fit of power p you need p+1 points (and preferably more).  Please try again."
std::string TooFewPointsMessage(int power);

// The continuum state back to its start-up values (samples, coefficients, flags, backup).
void ResetContinuum();

// Loop ends: N0 and N3 rounded, held to 0 .. 3000.
int ContinuumN0();
int ContinuumN3();

// The plot record: x from 0 to N0, y from 0 to the rounded-up maximum of Spec(3, 1 .. N0), and
// the box from the stored window size. A span of 0 (no pixels, or a maximum of 0 or below) is
// given the span 1.
void SetContinuumAxes();

// Screen mappings, twips. The fitted curve: x over N0 - 1 intervals, y over ContYMax.
double ContinuumXToScreen(double x);
double ContinuumYToScreen(double y);
// Where sample point k is marked (x over N3 pixels, y over ContYRange).
double ContinuumPointX(int k);
double ContinuumPointY(int k);
// The column of a mouse press at screen x (over N3 pixels, the fraction in single precision).
int16_t ContinuumPressColumn(double x);
// The read-outs of a mouse move: the column (over N0 - 1 intervals) and the intensity.
double ContinuumColumnReadout(double x);
double ContinuumIntensityReadout(double y);

// Auto sampling: the interval from the text (its leading number rounded, halves to even), then
// per interval from pixel 1 the highest pixel (of equal maxima the leftmost), at most 2000
// points. An interval below 1 is refused with a message, leaving the samples as they were.
bool SampleContinuumAuto(const std::string& intervalText);

// A left press in column c adds the highest pixel from max(1, c - 5) to min(c + 5, N3); returns
// the new point's index, or 0 when 2000 points are set already or slot 3 has no pixels.
int AddContinuumPoint(int column);
// The first point within 9 pixels of column c, or 0.
int FindContinuumPoint(int column);
// Removes point k; those after it move down by one.
void RemoveContinuumPoint(int k);

// The polynomial of the given power with its stored coefficients at pixel x (0 for a power
// outside 2 to 5).
double ContinuumPolynomial(int power, double x);
// The fit of the stored curve (the power last fitted).
inline double ContinuumFit(double x) { return ContinuumPolynomial(ContFittedPower, x); }

// In Manual mode a fit of power p needs p + 1 points: true while fewer are set ("Fit Bkgd" then
// shows the too-few-points message instead of fitting). Auto sampling makes its own points.
bool ContinuumNeedsMorePoints();

// Fits the polynomial of ContPower through the sample points, stores its coefficients and the
// peak of the curve over pixels 1 to N0, sets ContFitted. Too few different pixels, a singular
// system or a curve that is not finite are refused with the too-few-points message; the previous
// fit then stays.
bool FitContinuumSamples();

// Whether a fit of the present spectrum is held: a fit belongs to the spectrum of one crunch, so
// a new crunch discards it (ContFitted is cleared then).
bool ContinuumFitted();

// Keeps Spec(3, 1 .. N0) in SpecBackup and divides it by the fit, scaled to ContFitPeak. Refused
// with a message, changing nothing, unless the fit is above 0 at every pixel.
bool NormalizeSpectrum();

// Copies the backup back when the division made it for the present spectrum; false (nothing
// done) otherwise.
bool RevertSpectrum();

}  // namespace tolmek
