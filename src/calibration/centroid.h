#pragma once
// Locating and centroiding an arc line: the highest pixel near a given one, and the bisector
// centroid of the peak there. The centroid is the mean of the midpoints between each flank pixel
// and the point where the opposite flank crosses the same level, over the unbroken run of pixels
// above 15 % of the peak; its error is the standard error of that mean.

#include <cstdint>

namespace tolmek {

inline const char* const kNoMaximumMessage = "There is no maximum in this range.  Please try again.";
inline const char* const kPeakTooNarrowMessage =
    "This peak is too narrow to be centroided (it needs 3 or more pixels above 15 % of its maximum).  "
    "Please try again.";
inline const char* const kPeakTooWideMessage =
    "This peak is too wide to be centroided (it has more than 51 pixels above 15 % of its maximum).  "
    "Please try again.";
inline const char* const kPeakNotCentroidedMessage = "This peak could not be centroided.  Please try again.";

// Searches Spec of CurrentSlot from pixel - 10 to pixel + 10 (held to 1 .. NAXIS1) for the
// highest value above 0, the leftmost of equal ones. Returns false, leaving maxValue and
// maxPixel as they were, when no value in the window is above 0.
bool FindPeakMax(int16_t pixel, int16_t& lo, int16_t& hi, double& maxValue, int16_t& maxPixel);

// kOutsideRun: a midpoint (or the centroid) beyond the run of pixels above 15 %, as when the
// highest pixel of a search window lies on the flank of a line beyond it.
enum class CentroidStatus { kOk, kNotPositive, kTooNarrow, kTooWide, kNotFinite, kOutsideRun };

// The bisector centroid of the peak at pixel m of v[1 .. n]. Midpoints go to mids[1 .. count]
// (room for 50). The run stops at pixels 1 and n; a level whose crossing on the opposite flank
// would lie outside the spectrum gives no midpoint. Anything but kOk leaves centroid and error
// untouched.
CentroidStatus CentroidSamples(const double* v, int n, int m, double& centroid, double& error, double* mids,
                               int& count);

// The message of a refusal (nullptr for kOk).
const char* CentroidMessage(CentroidStatus status);

// Centroids the peak at MaxPix of CurrentSlot (an arc) into PeakCentroid and PeakCentroidErr,
// with its midpoints in BisectorMid. A refused peak is reported with a message and leaves the
// stored centroid as it was; returns false then.
bool CentroidPeak();

}  // namespace tolmek
