#include "calibration/mask_peaks.h"

#include <algorithm>
#include <cmath>

#include "core/frame_extent.h"
#include "core/store.h"

namespace tolmek {

// A minimal bisector centroid of its own, to be replaced by the identification window's
// FindPeakMax and CentroidPeak once both live in one tree.

bool MaskPeakMax(int pixel, int16_t& maxPix) {
  const int s = CurrentSlot;
  if (s < 1 || s > 2) return false;
  const int n = SlotPixels(s);
  const int lo = std::max(pixel - 10, 1);
  const int hi = std::min(pixel + 10, n);
  double best = 0;
  int at = 0;
  for (int i = lo; i <= hi; ++i) {
    if (Spec[s][i] > best) {
      best = Spec[s][i];
      at = i;
    }
  }
  if (at == 0) return false;
  maxPix = static_cast<int16_t>(at);
  return true;
}

bool MaskPeakCentroid() {
  const int s = CurrentSlot;
  const int m = MaxPix;
  if (s < 1 || s > 2) return false;
  const int n = SlotPixels(s);
  if (m < 1 || m > n) return false;
  const double* v = Spec[s];
  const double t = 0.15 * v[m];
  int a = m, b = m;
  while (a - 1 >= 1 && v[a - 1] > t) --a;
  while (b + 1 <= n && v[b + 1] > t) ++b;
  // Every pixel of the run but the maximum gives one midpoint; the error needs two.
  const int count = b - a;
  if (count < 2 || count > kMaxLines) return false;
  double s1 = 0, s2 = 0;
  auto add = [&](int i, double x) {
    const double mid = (i + x) / 2;
    s1 += mid;
    s2 += mid * mid;
  };
  for (int i = a; i < m; ++i) {
    const double level = v[i];
    int j = m + 1;
    while (j <= b && v[j] > level) ++j;
    // A flank as high as the peak, or a crossing beyond the run, cannot be bisected.
    if (j > n || v[j - 1] == v[j]) return false;
    add(i, (j - 1) + (v[j - 1] - level) / (v[j - 1] - v[j]));
  }
  for (int i = m + 1; i <= b; ++i) {
    const double level = v[i];
    int j = m - 1;
    while (j >= a && v[j] > level) --j;
    if (j < 1 || v[j + 1] == v[j]) return false;
    add(i, (j + 1) - (v[j + 1] - level) / (v[j + 1] - v[j]));
  }
  const double centroid = s1 / count;
  const double err = std::sqrt(std::max(0.0, (s2 - s1 * s1 / count) / count / (count - 1)));
  if (!std::isfinite(centroid) || !std::isfinite(err)) return false;
  PeakCentroid[s][m] = centroid;
  PeakCentroidErr[s][m] = err;
  return true;
}

}  // namespace tolmek
