/*
 * Checks the ranges and the header room, sums each column's aperture rows less the fitted
 * background into a scratch array, and only then writes slot 3: header copy, history card,
 * spectrum, peak and file name. The background coefficients of each column must be in place
 * already, for the model BgPower names. CrunchCount is raised once the new values are in, which
 * lets the continuum code drop a fit or copy made on the earlier spectrum.
 */
#include "reduction/crunch.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/format.h"
#include "core/port.h"
#include "core/store.h"
#include "base/convert.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "core/frame_extent.h"

namespace tolmek {

namespace {

// Held in a function so that it exists before its first use; while empty, Crunch2DTo1D falls back
// on SystemDateText.
DateTextProvider& Provider() {
  static DateTextProvider provider;
  return provider;
}

// The spectrum as it is summed, committed to slot 3 only when every column came out finite.
double sums[kMaxCols + 1];

// Sums the aperture rows above the model of `power` into sums[1..cols]. Rows run in the outer
// loop so that the frame is read along its rows; each column still adds its rows in ascending
// order, starting from 0.
void SumAperture(int power, int cols) {
  const int a = ApertureLo, b = ApertureHi;
  std::fill(sums + 1, sums + cols + 1, 0.0);
  for (int r = a; r <= b; ++r) {
    const double* row = Frame2D[r];
    const double x = r;
    if (power == 0) {
      for (int c = 1; c <= cols; ++c) sums[c] += row[c];
    } else if (power == 1) {
      for (int c = 1; c <= cols; ++c) sums[c] += row[c] - (BgLineA[c] + BgLineB[c] * x);
    } else {
      for (int c = 1; c <= cols; ++c)
        sums[c] += row[c] - (BgParabolaC0[c] + BgParabolaC1[c] * x + BgParabolaC2[c] * (x * x));
    }
  }
  // The median is one level for the whole column, so it comes off once, times the row count: rows
  // 10 to 14 with a median of 2 lose 10.
  if (power == 0) {
    const double n = b - a + 1;
    for (int c = 1; c <= cols; ++c) sums[c] = sums[c] - BgMedian[c] * n;
  }
}

}  // namespace

std::string NoSpectrumMessage(int column) {
  return "Sorry, column " + TrimmedTextForm(column) +
         " gives no finite spectrum value.  Check the frame and fit the background again.";
}

std::string SystemDateText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return PadIntLeft(local.tm_mon + 1, 2, "0") + "-" + PadIntLeft(local.tm_mday, 2, "0") + "-" +
         PadIntLeft(local.tm_year + 1900, 4, "0");
}

void SetDateTextProvider(DateTextProvider provider) { Provider() = std::move(provider); }

bool Crunch2DTo1D() {
  if (!RangesInsideFrame()) {
    ui().Message(kSetApertures);
    return false;
  }
  if (HeaderCardCount[0] >= kMaxCards) {
    ui().Message(kCrunchHeaderFull);
    return false;
  }
  const int power = BgPower;
  const int cols = FrameCols();
  const bool known = power >= 0 && power <= 2;
  if (known) {
    SumAperture(power, cols);
    for (int c = 1; c <= cols; ++c) {
      if (!std::isfinite(sums[c])) {
        ui().Message(NoSpectrumMessage(c));
        return false;
      }
    }
  }

  const int count = std::max<int>(HeaderCardCount[0], 0);
  HeaderCardCount[3] = static_cast<int16_t>(count);
  for (int i = 1; i <= count; ++i) {
    HeaderCard[3][i] = HeaderCard[0][i];
    HeaderKey[3][i] = HeaderKey[0][i];
    HeaderValue[3][i] = HeaderValue[0][i];
    HeaderComment[3][i] = HeaderComment[0][i];
  }
  NAxis1[3] = NAxis1[0];
  std::string date = Provider() ? Provider()() : SystemDateText();
  // Padding to ten characters keeps substr from throwing on a short provider text; the pieces at
  // 6, 0 and 3 turn mm-dd-yyyy into yyyy-mm-dd.
  date.resize(10, ' ');
  const std::string iso = date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
  HeaderCard[3][++HeaderCardCount[3]] = "HISTORY:  Tolmek collapsed data from 2-D to 1-D on " + iso + ".";

  // Returns before the count is raised, so the spectrum in slot 3 and a fit made on it stay
  // current.
  if (power == 3) {
    ui().Message(kCrunchPower3);
    return false;
  }
  // Starting at 0 means that a spectrum with no positive value has a peak of 0.
  SpecPeak[3] = 0;
  if (known) {
    for (int c = 1; c <= cols; ++c) {
      Spec[3][c] = sums[c];
      if (Spec[3][c] > SpecPeak[3]) SpecPeak[3] = Spec[3][c];
    }
  }
  ++CrunchCount;

  ObjectBaseName = StripExtension(SlotFileName[0]);
  SlotFileName[3] = ObjectBaseName + "_1D.fts";
  ui().SetEnabled("frmMain", "Command6", true);
  ui().SetText("frmMain", "Label26", "DONE!");
  return true;
}

}  // namespace tolmek
