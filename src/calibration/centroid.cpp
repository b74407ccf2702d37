#include "calibration/centroid.h"

#include <algorithm>
#include <cmath>

#include "core/frame_extent.h"
#include "core/port.h"
#include "core/store.h"

namespace tolmek {

namespace {


// Where v crosses level L between pixels p (above L) and q = p ± 1 (at or below it), by
// straight-line interpolation. A flat step, possible when a flank pixel is as high as the peak,
// is taken as crossing at p.
double Crossing(const double* v, int p, int q, double L) {
  const double drop = v[p] - v[q];
  if (!(drop > 0)) return p;
  return p + (q - p) * (v[p] - L) / drop;
}

}  // namespace

bool FindPeakMax(int16_t pixel, int16_t& lo, int16_t& hi, double& maxValue, int16_t& maxPixel) {
  const int s = CurrentSlot;
  const int n = s >= 0 && s < kSlots ? SlotPixels(s) : 0;
  lo = static_cast<int16_t>(std::max(pixel - 10, 1));
  hi = static_cast<int16_t>(std::min(pixel + 10, n));
  double best = 0;
  int at = 0;
  for (int i = lo; i <= hi; ++i)
    if (Spec[s][i] > best) {
      best = Spec[s][i];
      at = i;
    }
  if (at == 0) return false;
  maxValue = best;
  maxPixel = static_cast<int16_t>(at);
  return true;
}

CentroidStatus CentroidSamples(const double* v, int n, int m, double& centroid, double& error, double* mids,
                               int& count) {
  count = 0;
  if (m < 1 || m > n || !(v[m] > 0) || !std::isfinite(v[m])) return CentroidStatus::kNotPositive;
  const double T = 0.15 * v[m];
  int a = m, b = m;
  while (a - 1 >= 1 && v[a - 1] > T) --a;
  while (b + 1 <= n && v[b + 1] > T) ++b;
  if (b - a < 2) return CentroidStatus::kTooNarrow;
  if (b - a > kMaxLines) return CentroidStatus::kTooWide;

  double s1 = 0, s2 = 0;
  auto add = [&](double mid) {
    mids[++count] = mid;
    s1 += mid;
    s2 += mid * mid;
  };
  for (int i = a; i < m; ++i) {
    const double L = v[i];
    int j = m + 1;
    while (j <= n && v[j] > L) ++j;
    if (j <= n) add((i + Crossing(v, j - 1, j, L)) / 2);
  }
  for (int i = m + 1; i <= b; ++i) {
    const double L = v[i];
    int j = m - 1;
    while (j >= 1 && v[j] > L) --j;
    if (j >= 1) add((i + Crossing(v, j + 1, j, L)) / 2);
  }
  if (count < 2) return CentroidStatus::kTooNarrow;
  const double mean = s1 / count;
  // Rounding can make the sum of squares fall a hair below the square of the sum.
  const double variance = std::max((s2 - s1 * s1 / count) / count / (count - 1), 0.0);
  const double err = std::sqrt(variance);
  if (!std::isfinite(mean) || !std::isfinite(err) || !(mean > 0)) return CentroidStatus::kNotFinite;
  // A crossing extrapolated between two almost equal pixels (a maximum on the flank of a line)
  // can land anywhere; a centre outside the peak's own pixels is no centre of it.
  auto inRun = [&](double x) { return x >= a && x <= b; };
  if (!inRun(mean) || !std::all_of(mids + 1, mids + count + 1, inRun)) return CentroidStatus::kOutsideRun;
  centroid = mean;
  error = err;
  return CentroidStatus::kOk;
}

const char* CentroidMessage(CentroidStatus status) {
  switch (status) {
    case CentroidStatus::kOk: return nullptr;
    case CentroidStatus::kNotPositive: return kNoMaximumMessage;
    case CentroidStatus::kTooNarrow: return kPeakTooNarrowMessage;
    case CentroidStatus::kTooWide: return kPeakTooWideMessage;
    case CentroidStatus::kNotFinite:
    case CentroidStatus::kOutsideRun: return kPeakNotCentroidedMessage;
  }
  return kPeakNotCentroidedMessage;
}

bool CentroidPeak() {
  const int s = CurrentSlot;
  if (!IsArc(s)) return false;
  const int m = MaxPix;
  double c = 0, e = 0;
  int count = 0;
  const CentroidStatus status = CentroidSamples(Spec[s], SlotPixels(s), m, c, e, BisectorMid, count);
  if (status != CentroidStatus::kOk) {
    ui().Message(CentroidMessage(status));
    return false;
  }
  PeakCentroid[s][m] = c;
  PeakCentroidErr[s][m] = e;
  return true;
}

}  // namespace tolmek
