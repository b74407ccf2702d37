#include "calibration/identify.h"

#include <algorithm>
#include <cmath>

#include "base/convert.h"
#include "calibration/centroid.h"
#include "calibration/linefit.h"
#include "core/format.h"
#include "core/frame_extent.h"
#include "core/lsq.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"

namespace tolmek {

namespace {


// The straight line through the gathered lines of arc s; its RMS from the residuals. The fit is
// kept only when FitLine can make one (two different centroids at least).
bool Refit(int s) {
  double a = 0, b = 0, r = 0;
  if (!FitLine(FitX, FitY, 1, NLines[s], a, b, r)) return false;
  LinIntercept[s] = a;
  LinSlope[s] = b;
  LinRMS[s] = std::sqrt(std::max(r, 0.0) / (NLines[s] - 1));
  // The difference fit was made against the previous line, and its "DONE!" labels go with it.
  ClearDifferenceFit(s);
  return true;
}

// The lines were gathered afresh: a new linear fit through them (true), or, where none can be
// made, the differences of the new lines from the fit that stays.
bool RefitOrUpdateDifferences(int s) {
  if (NLines[s] >= 2 && Refit(s)) return true;
  LinesChanged(s);
  return false;
}

}  // namespace

void GatherIDLines() {
  const int s = CurrentSlot;
  if (!IsArc(s)) return;
  const int n = SlotPixels(s);
  int k = 0;
  bool dropped = false;
  for (int p = 1; p <= n; ++p) {
    if (!(PeakWL[s][p] > 0.001)) continue;
    if (k == kMaxLines) {
      dropped = true;
      break;
    }
    ++k;
    LineCentroid[s][k] = FitX[k] = PeakCentroid[s][p];
    LineWL[s][k] = FitY[k] = PeakWL[s][p];
  }
  NLines[s] = static_cast<int16_t>(k);
  // A mask's lines with older identifications beside them can exceed the lists.
  if (dropped) ui().Message(kLinesDroppedMessage);
}

int ProposeTableLine(double est) {
  int best = 0;
  double dmin = 9999;
  const int count = std::clamp<int>(WLTableCount, 0, kMaxTable);
  for (int k = 1; k <= count; ++k) {
    const double d = std::fabs(est - WLTableWL[k]);
    if (d < dmin) {
      dmin = d;
      best = k;
    }
  }
  return best;
}

double ArcClickFraction(int s, double x) {
  const double span = ArcRight[s] - ArcLeft[s];
  if (!(span > 0)) return 1;
  return (NAxis1[s] - 1) * (x - ArcLeft[s]) / span + 1;
}

int16_t ArcClickPixel(int s, double x) { return CInt(ArcClickFraction(s, x)); }

bool LocatePeakAtClick() {
  const int s = CurrentSlot;
  if (!IsArc(s)) return false;
  if (!InsideBox(ArcRecord(s), ClickX, ClickY)) return false;
  const int16_t pixel = ArcClickPixel(s, ClickX);
  int16_t lo = 0, hi = 0, at = 0;
  double value = 0;
  if (!FindPeakMax(pixel, lo, hi, value, at) || at == lo || at == hi || value < ArcYMax[s] / 100) {
    ui().Message(kNoMaximumMessage);
    return false;
  }
  // A refused peak leaves MaxPix on the peak the identification window shows.
  const int16_t shown = MaxPix;
  MaxPix = at;
  if (PeakCentroid[s][MaxPix] == 0 && !CentroidPeak()) {
    MaxPix = shown;
    return false;
  }
  return true;
}

double EstimateAtMaxPix() {
  const int s = CurrentSlot;
  if (!IsArc(s) || MaxPix < 0 || MaxPix > kMaxPixels) return 0;
  return LinIntercept[s] + LinSlope[s] * PeakCentroid[s][MaxPix];
}

bool ReadoutsAtMaxPix(PeakReadouts& r) {
  const int s = CurrentSlot;
  if (!IsArc(s) || MaxPix < 1 || MaxPix > kMaxPixels) return false;
  r = PeakReadouts{};
  r.maxPix = TextForm(MaxPix);
  r.centroid = FormatFixed(PeakCentroid[s][MaxPix], 11, 5);
  r.error = FormatFixed(PeakCentroidErr[s][MaxPix], 11, 5);
  r.terms = TextForm(NLines[s]);
  if (NLines[s] >= 2) {
    const double est = EstimateAtMaxPix();
    r.estimate = FormatFixed(est, 11, 5);
    if (const int best = ProposeTableLine(est)) {
      r.proposal = best;
      r.tableWL = FormatFixed(WLTableWL[best], 11, 5);
      r.tableLabel = WLTableLabel[best];
      r.deviation = FormatFixed(est - WLTableWL[best], 11, 5);
    }
  }
  r.rms = LinRMS[s] == 0 ? std::string() : FormatFixed(LinRMS[s], 9, 3);
  return true;
}

bool TableLineReadouts(int k, const std::string& estimateText, std::string& wl, std::string& label,
                       std::string& deviation) {
  if (k < 1 || k > WLTableCount || k > kMaxTable) return false;
  label = WLTableLabel[k];
  wl = FormatFixed(WLTableWL[k], 11, 5);
  deviation = FormatFixed(Val(estimateText) - Val(wl), 11, 5);
  return true;
}

UpdateResult UpdateFit(const std::string& wavelengthText, double& est, double& lambda) {
  const int s = CurrentSlot;
  lambda = Val(wavelengthText);
  if (!(lambda >= 3000 && lambda <= 9000)) {
    ui().Message(kBadWavelengthMessage);
    return UpdateResult::kRefused;
  }
  if (!IsArc(s)) return UpdateResult::kIgnored;
  const int m = MaxPix;
  // A peak whose centroid was cleared (by "Delete All IDs" or a new arc) or refused has nothing
  // to give the wavelength to.
  if (m < 1 || m > SlotPixels(s) || !(PeakCentroid[s][m] > 0)) {
    ui().Message(kNoCentroidMessage);
    return UpdateResult::kRefused;
  }
  if (NLines[s] >= 1 && PeakWL[s][m] != 0) return UpdateResult::kIgnored;
  if (NLines[s] >= kMaxLines) {
    ui().Message(kTooManyLinesMessage);
    return UpdateResult::kRefused;
  }
  PeakWL[s][m] = lambda;
  GatherIDLines();
  if (!RefitOrUpdateDifferences(s)) return UpdateResult::kStored;
  est = EstimateAtMaxPix();
  return UpdateResult::kFitted;
}

void DeleteEntry() {
  const int s = CurrentSlot;
  if (!IsArc(s)) return;
  const int n = SlotPixels(s);
  for (int p = std::max(MaxPix - 3, 1); p <= std::min(MaxPix + 3, n); ++p) {
    if (PeakCentroid[s][p] > 0.0001) {
      PeakCentroid[s][p] = 0;
      PeakWL[s][p] = 0;
    }
  }
  GatherIDLines();
  RefitOrUpdateDifferences(s);
}

void DeleteAllIDs(int a) {
  if (!IsArc(a)) return;
  CurrentSlot = static_cast<int16_t>(a);
  const int n = SlotPixels(a);
  std::fill(PeakCentroid[a] + 1, PeakCentroid[a] + 1 + n, 0.0);
  std::fill(PeakWL[a] + 1, PeakWL[a] + 1 + n, 0.0);
  NLines[a] = 0;
  LinIntercept[a] = LinSlope[a] = LinRMS[a] = 0;
  MaskApplied[a] = kFalse;
  ClearDifferenceFit(a);
}

}  // namespace tolmek
