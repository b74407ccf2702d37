#pragma once
// The linear dispersion fit of an arc from the current mask ("Apply Mask"), the wavelength
// differences of an arc's lines from its linear fit ("Calc. Fit"), and the per-arc flags
// MaskApplied and WLFitDone that say what the arc has been through.

#include <functional>
#include <string>

#include "core/arc_state.h"

namespace tolmek {

inline const char* const kNoMaskFileMessage = "Hey, you need to load the mask file first!";
inline const char* const kEmptyMaskMessage = "The mask holds no lines; the previous fit is kept.";
inline const char* const kMaskTooFewPeaksMessage =
    "The mask's lines give fewer than two different peaks in this arc; the previous fit is kept.";
inline const char* const kMaskNoFitMessage =
    "No linear fit can be made through the mask's lines in this arc; the previous fit is kept.";
inline const char* const kTooFewPeaksMessage = "Hey, you need to identify three or more peaks first!";

// "Only 10 of the mask's 12 lines were found in this arc."
std::string MaskLinesFoundMessage(int found, int count);

// "Apply Mask" on arc 1 or 2: each mask line is looked for within 10 pixels of its rounded
// column, centroided afresh and given the mask's wavelength; the lines found, in mask order,
// become the arc's lines and the straight line through them its linear fit. Lines outside the
// spectrum, without a peak or whose peak cannot be centroided are left out, with a message
// saying how many were found. Without a mask file, with an empty mask, or with fewer than two
// different centroids the arc is left as it was, with a message. drawMarks(arc) runs after a
// successful fit, before the status label is set. True when the mask was applied.
bool ApplyMask(int arc, const std::function<void(int)>& drawMarks = {});

// LineDiff of the lines 1 to NLines of CurrentSlot: wavelength by the linear fit minus the
// table wavelength.
void CalcWLDiff();

// "Calc. Fit" up to the plot: CurrentSlot := arc, then with 3 lines or more CalcWLDiff and true;
// with fewer the message and false.
bool PrepareWLDiff(int arc);

}  // namespace tolmek
