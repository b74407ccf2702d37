#pragma once
// The dispersion correction of the object spectrum (slot 4): a linear wavelength scale from the
// linear fit of arc 1 (or the mean of both arcs), and every pixel's flux moved by the arc's
// difference polynomial and shared between the two output pixels nearest its new place.

#include <string>

namespace tolmek {

inline const char* const kAlreadyCorrected = "This file has already been dispersion corrected.";
inline const char* const kOnlyOneArcFitted =
    "Hey, if you have only 1 calibrated arc, select 1 under # Arc files or calibrate the uncalibrated arc file.";
inline const char* const kDispersionHeaderFull =
    "Sorry, the header of the object holds more than 196 cards: there is no room for the 4 cards of the "
    "dispersion correction.  Nothing was done.";
// The refusal for an arc without a usable linear fit (fewer than 2 lines, a slope of 0, or a
// value that is not finite).
std::string NoLinearFitMessage(int arc);
// The refusal for a pixel whose shift is not finite or larger than the spectrum.
std::string BadShiftMessage(int pixel);

// The refusal for a CRVAL1 or CD1_1 that is not finite, or whose value text would not read back
// as the value.
std::string BadScaleMessage(const char* keyword);

// The card texts the correction writes: the value right-justified to column 30.
std::string Crval1CardText(double crval1);
std::string Cd11CardText(double cd11);
std::string Crpix1CardText();
std::string Ctype1CardText();
inline const char* const kDispersionHistory = "HISTORY  Tolmek corrected the dispersion to linear.";

// D(x) of arc n: the difference polynomial of the power last fitted for it, 0 when none was.
double DifferencePolynomial(int arc, double x);

// Corrects slot 4 to the linear scale, keeps its input in SpecBackup, writes CRVAL1, CD1_1,
// CRPIX1, CTYPE1 (where there is room) and a HISTORY card, and moves the main window on to the save. Returns false, having
// changed nothing but showing a message, when refused.
bool CorrectDispersion();

}  // namespace tolmek
