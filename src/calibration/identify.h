#pragma once
// Line identification on an arc: the peak a click picks, the line lists gathered from the
// wavelengths given to peaks, the table line proposed through the running linear fit, and the
// state changes behind the identification window's buttons and the arc window's
// "Delete All IDs". The windows show what these leave in the store.

#include <cstdint>
#include <string>

namespace tolmek {

inline const char* const kBadWavelengthMessage =
    "Hey, you need to type a valid wavelength! (It must be between 3000 and 9000 Angstroms.)";
inline const char* const kNoCentroidMessage =
    "Hey, this peak has not been centroided.  Please click on it in the arc plot first.";
inline const char* const kTooManyLinesMessage = "Hey, an arc can hold no more than 50 identified lines!";
inline const char* const kLinesDroppedMessage =
    "Hey, an arc can hold no more than 50 identified lines!  Only the first 50 from the left are used.";

// Rebuilds LineCentroid, LineWL, FitX, FitY and NLines of CurrentSlot from the peaks whose
// PeakWL is above 0.001, in increasing pixel order (at most 50: the peaks beyond the 50th are
// left out, with a message).
void GatherIDLines();

// The table line nearest to the wavelength est (strictly nearer wins, so of equal ones the
// first), or 0 when the table is empty or no line lies within 9999 Angstroms.
int ProposeTableLine(double est);

// The pixel under a press at x (twips) on the arc plot of slot s, unrounded and rounded.
double ArcClickFraction(int s, double x);
int16_t ArcClickPixel(int s, double x);

// The engine half of a press on the arc plot of CurrentSlot at ClickX, ClickY: nothing outside
// the box (returns false silently); the highest pixel within 10 pixels becomes MaxPix; a maximum
// at either end of the search window, below 1 % of the plot's top or absent is refused with a
// message; a peak not yet centroided is centroided (a refused centroid returns false). True when
// the identification window is to be filled for MaxPix.
bool LocatePeakAtClick();

// The estimate of the running linear fit at the centroid of MaxPix (only meaningful with two or
// more lines).
double EstimateAtMaxPix();

// What the identification window shows for MaxPix of CurrentSlot, as text. With fewer than two
// lines there is no estimate and no proposal (their texts are empty); proposal is the table line
// proposed, 0 for none. False (nothing filled) when the slot is not an arc or MaxPix is no pixel.
struct PeakReadouts {
  std::string maxPix, centroid, error;
  std::string estimate, tableWL, tableLabel, deviation;
  std::string terms, rms;
  int proposal = 0;
};
bool ReadoutsAtMaxPix(PeakReadouts& r);

// Table line k picked on the identification window's scroll bar: its wavelength and label, and
// the deviation of the estimate shown from that wavelength. False for no such line.
bool TableLineReadouts(int k, const std::string& estimateText, std::string& wl, std::string& label,
                       std::string& deviation);

enum class UpdateResult { kRefused, kIgnored, kStored, kFitted };

// "Update Fit" with the typed wavelength text: checks the range and that MaxPix has a centroid,
// stores the wavelength at MaxPix, regathers, and with two or more lines refits the line and its
// RMS (which clears WLFitDone of the arc, as the fit it was made over changed). est is the
// estimate at MaxPix by the new fit (set only for kFitted).
UpdateResult UpdateFit(const std::string& wavelengthText, double& est, double& lambda);

// "Delete Entry": removes every centroided peak within 3 pixels of MaxPix, regathers, and with
// two or more lines left refits.
void DeleteEntry();

// "Delete All IDs" on arc a: every centroid and wavelength, the line count, the linear fit and
// both flags cleared.
void DeleteAllIDs(int a);

}  // namespace tolmek
