#pragma once
// The background under the spectrum, modelled per column from the pixels of the two background
// ranges of the column window: the median (power 0), a straight line (power 1) or a parabola
// (power 2) in the row number.

#include <cstdint>
#include <string>

#include "core/store.h"

namespace tolmek {

// Row numbers of one column's background points in elements 1 to BgCount; their pixel values
// sit in SortWork at the same indexes.
inline double BgRows[201];
inline int16_t BgCount = 0;

// The model per column, columns 1 to NAXIS1: b(c, r) = BgMedian(c); BgLineA(c) + BgLineB(c) r;
// BgParabolaC0(c) + BgParabolaC1(c) r + BgParabolaC2(c) r^2.
inline double BgMedian[kMaxCols + 1];
inline double BgLineA[kMaxCols + 1], BgLineB[kMaxCols + 1];
inline double BgParabolaC0[kMaxCols + 1], BgParabolaC1[kMaxCols + 1], BgParabolaC2[kMaxCols + 1];

inline const char* const kSetApertures = "Hey, you need to set the aperture(s).";
inline const char* const kFitPower3 = "Sorry, power 3 has not been implemented yet.  Try 0, 1, or 2.";
inline const char* const kTooManyBgRows =
    "Sorry, the two background ranges may hold 200 rows at most.  Please select smaller ranges.";

// The message refusing a fit of the power whose ranges hold too few different rows.
const char* TooFewBgRowsMessage(int power);
// The message refusing a fit that gives no finite model in column c.
std::string NoBgFitMessage(int column);

// True when 1 <= ApertureLo <= ApertureHi <= NAXIS2 and both background ranges lie inside the
// frame with their first row not after their last.
bool RangesInsideFrame();

// Median of SortWork[1..n] (n held to 1..200); leaves them sorted.
double MedianOfBackground(int16_t& n);

// Fits the model of BgPower to every column and sets BgFitted. Returns true when it did (the
// window then draws the fit of the column shown). On refusal it shows a message and leaves the
// model, BgCount and BgFitted as they were.
bool FitBackground();

// Clears the model arrays and the work state, as at start-up.
void ResetBackground();

}  // namespace tolmek
