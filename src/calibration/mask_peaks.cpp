#include "calibration/mask_peaks.h"

#include "calibration/centroid.h"
#include "core/frame_extent.h"
#include "core/store.h"

namespace tolmek {

// The same search and centroid as a click on the arc plot, without its messages: "Apply Mask"
// reports the lines it could not find in one message of its own.

bool MaskPeakMax(int pixel, int16_t& maxPix) {
  const int s = CurrentSlot;
  if (s < 1 || s > 2 || pixel < -32768 + 10 || pixel > 32767 - 10) return false;
  int16_t lo = 0, hi = 0;
  double value = 0;
  return FindPeakMax(static_cast<int16_t>(pixel), lo, hi, value, maxPix);
}

bool MaskPeakCentroid() {
  const int s = CurrentSlot;
  if (s < 1 || s > 2) return false;
  const int m = MaxPix;
  double c = 0, e = 0;
  int count = 0;
  if (CentroidSamples(Spec[s], SlotPixels(s), m, c, e, BisectorMid, count) != CentroidStatus::kOk) return false;
  PeakCentroid[s][m] = c;
  PeakCentroidErr[s][m] = e;
  return true;
}

}  // namespace tolmek
