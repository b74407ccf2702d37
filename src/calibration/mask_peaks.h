#pragma once
// The peak search and centroid that "Apply Mask" uses, as a small interface of its own, so that
// the mask can be applied with whichever centroiding the identification window uses. Both work
// on the spectrum of CurrentSlot.

#include <cstdint>

namespace tolmek {

// The highest pixel within 10 pixels on either side of `pixel` (the leftmost of equal highest
// values) into maxPix; false, maxPix untouched, when no value there is above 0.
bool MaskPeakMax(int pixel, int16_t& maxPix);

// Centroids the peak whose highest pixel is MaxPix into PeakCentroid and PeakCentroidErr;
// false, nothing stored, when the peak cannot be centroided.
bool MaskPeakCentroid();

}  // namespace tolmek
