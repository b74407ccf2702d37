/*
 * Turns the loaded mask into an arc's line list and straight-line dispersion fit, and recomputes
 * the wavelength differences on request. ApplyMask works in two phases: it first searches and
 * centroids the mask lines one at a time, then fits, and it writes lines and coefficients only
 * once the fit has succeeded. The mask peak functions take their input from the shared CurrentSlot
 * and MaxPix, so these have to be set before the calls.
 */
#include "calibration/linefit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calibration/mask_peaks.h"
#include "core/frame_extent.h"
#include "core/lsq.h"
#include "core/port.h"
#include "core/store.h"
#include "base/convert.h"

namespace tolmek {

std::string MaskLinesFoundMessage(int found, int count) {
  return "Only " + TrimmedTextForm(found) + " of the mask's " + TrimmedTextForm(count) +
         " lines were found in this arc.";
}

bool ApplyMask(int arc, const std::function<void(int)>& drawMarks) {
  if (!IsArc(arc)) return false;
  CurrentSlot = static_cast<int16_t>(arc);
  if (MaskFileName.empty()) {
    ui().Message(kNoMaskFileMessage);
    return false;
  }
  const int count = std::clamp<int>(MaskCount, 0, kMaxLines);
  if (count == 0) {
    ui().Message(kEmptyMaskMessage);
    return false;
  }

  // Centroiding writes into the store; what it wrote for lines left out, or for a mask that is
  // refused, is put back, so that only an applied mask changes the arc.
  struct Saved {
    int pixel;
    double centroid, err;
  };
  std::vector<Saved> saved;
  const int16_t previousMaxPix = MaxPix;
  // Keeps the first values seen for a pixel. Two mask lines can lead to the same peak, and a
  // second save would otherwise record the centroid just written instead of the old one.
  auto save = [&](int p) {
    for (const Saved& s : saved)
      if (s.pixel == p) return;
    saved.push_back({p, PeakCentroid[arc][p], PeakCentroidErr[arc][p]});
  };
  auto restore = [&](const std::vector<int>& keep) {
    for (const Saved& s : saved) {
      if (std::find(keep.begin(), keep.end(), s.pixel) != keep.end()) continue;
      PeakCentroid[arc][s.pixel] = s.centroid;
      PeakCentroidErr[arc][s.pixel] = s.err;
    }
  };

  struct Found {
    int pixel;
    double centroid, wl;
  };
  std::vector<Found> found;
  const int n = SlotPixels(arc);
  for (int k = 1; k <= count; ++k) {
    if (!std::isfinite(MaskCol[k]) || !std::isfinite(MaskWL[k])) continue;
    const int pixel = CInt(MaskCol[k]);
    if (pixel < 1 || pixel > n) continue;
    int16_t peak = 0;
    if (!MaskPeakMax(pixel, peak)) continue;
    save(peak);
    MaxPix = peak;
    if (!MaskPeakCentroid()) continue;
    found.push_back({peak, PeakCentroid[arc][peak], MaskWL[k]});
  }

  const int lines = static_cast<int>(found.size());
  bool distinct = false;
  // Comparing with the first centroid is enough: if none differs from it, they are all equal and
  // no slope exists. Centroids 100.2, 100.2 and 340.7 end the loop after i = 2; with no line or
  // one line distinct stays false.
  for (int i = 1; i < lines && !distinct; ++i) distinct = found[i].centroid != found[0].centroid;
  double a = 0, b = 0, ssr = 0;
  const char* refusal = nullptr;
  if (!distinct) {
    refusal = kMaskTooFewPeaksMessage;
  } else {
    for (int k = 1; k <= lines; ++k) {
      FitX[k] = found[k - 1].centroid;
      FitY[k] = found[k - 1].wl;
    }
    if (!FitLine(FitX, FitY, 1, lines, a, b, ssr)) refusal = kMaskNoFitMessage;
  }
  if (refusal) {
    restore({});
    MaxPix = previousMaxPix;
    ui().Message(refusal);
    return false;
  }

  std::vector<int> kept;
  for (int k = 1; k <= lines; ++k) {
    const Found& f = found[k - 1];
    LineCentroid[arc][k] = f.centroid;
    LineWL[arc][k] = f.wl;
    PeakWL[arc][f.pixel] = f.wl;
    kept.push_back(f.pixel);
  }
  restore(kept);
  // found has at least two entries here, since distinct needs two, so back() is valid.
  MaxPix = static_cast<int16_t>(found.back().pixel);
  NLines[arc] = static_cast<int16_t>(lines);
  LinIntercept[arc] = a;
  LinSlope[arc] = b;
  // Comes after the new lines and coefficients are stored, because it recomputes LineDiff from
  // them.
  ClearDifferenceFit(arc);
  if (drawMarks) drawMarks(arc);
  MaskApplied[arc] = kTrue;
  ui().SetText(ArcWindowName(arc), "Label15", "DONE!");
  if (lines < count) ui().Message(MaskLinesFoundMessage(lines, count));
  return true;
}

void CalcWLDiff() { ComputeLineDiff(CurrentSlot); }

bool PrepareWLDiff(int arc) {
  if (!IsArc(arc)) return false;
  CurrentSlot = static_cast<int16_t>(arc);
  if (NLines[arc] < 3) {
    ui().Message(kTooFewPeaksMessage);
    return false;
  }
  CalcWLDiff();
  return true;
}

}  // namespace tolmek
