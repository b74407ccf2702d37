#include "reduction/background.h"

#include <algorithm>
#include <cmath>

#include "core/lsq.h"
#include "core/port.h"
#include "core/quicksort.h"
#include "base/convert.h"
#include "reduction/column_state.h"
#include "core/frame_extent.h"

namespace tolmek {

namespace {

// The model of one power as the fit computes it, committed only when every column succeeded.
double fitFirst[kMaxCols + 1], fitSecond[kMaxCols + 1], fitThird[kMaxCols + 1];

bool RangeInside(int lo, int hi, int rows) { return lo >= 1 && lo <= hi && hi <= rows; }

// Different rows among both background ranges (an overlap counts once).
int DistinctBgRows() {
  const int n1 = BgHi1 - BgLo1 + 1, n2 = BgHi2 - BgLo2 + 1;
  const int overlap = std::max(0, std::min<int>(BgHi1, BgHi2) - std::max<int>(BgLo1, BgLo2) + 1);
  return n1 + n2 - overlap;
}

}  // namespace

const char* TooFewBgRowsMessage(int power) {
  return power == 1 ? "Sorry, a line needs background points in 2 different rows at least.  Please set the ranges again."
                    : "Sorry, a parabola needs background points in 3 different rows at least.  Please set the ranges again.";
}

std::string NoBgFitMessage(int column) {
  return "Sorry, the background of column " + TrimmedTextForm(column) +
         " could not be fitted.  Check the frame for bad pixel values.";
}

bool RangesInsideFrame() {
  const int rows = FrameRows();
  return RangeInside(ApertureLo, ApertureHi, rows) && RangeInside(BgLo1, BgHi1, rows) &&
         RangeInside(BgLo2, BgHi2, rows);
}

double MedianOfBackground(int16_t& n) {
  const int count = std::clamp<int>(n, 1, 200);
  QuickSort(1, count);
  const int h = count / 2;
  if (count == 2 * h) return (SortWork[h] + SortWork[h + 1]) / 2;
  return SortWork[h + 1];
}

bool FitBackground() {
  if (!RangesInsideFrame()) {
    ui().Message(kSetApertures);
    return false;
  }
  const int count = (BgHi1 - BgLo1 + 1) + (BgHi2 - BgLo2 + 1);
  if (count > 200) {
    ui().Message(kTooManyBgRows);
    return false;
  }
  const int power = BgPower;
  if (power == 3) {
    ui().Message(kFitPower3);
    return false;
  }
  if ((power == 1 || power == 2) && DistinctBgRows() < power + 1) {
    ui().Message(TooFewBgRowsMessage(power));
    return false;
  }

  const int cols = FrameCols();
  const bool known = power >= 0 && power <= 2;
  for (int c = 1; known && c <= cols; ++c) {
    int k = 0;
    for (int r = BgLo1; r <= BgHi1; ++r) {
      ++k;
      BgRows[k] = r;
      SortWork[k] = Frame2D[r][c];
    }
    for (int r = BgLo2; r <= BgHi2; ++r) {
      ++k;
      BgRows[k] = r;
      SortWork[k] = Frame2D[r][c];
    }
    bool ok = false;
    if (power == 0) {
      int16_t n = static_cast<int16_t>(count);
      fitFirst[c] = MedianOfBackground(n);
      ok = std::isfinite(fitFirst[c]);
    } else if (power == 1) {
      double ssr;
      ok = FitLine(BgRows, SortWork, 1, count, fitFirst[c], fitSecond[c], ssr);
    } else {
      ok = FitPoly2(BgRows, SortWork, 1, count, fitFirst[c], fitSecond[c], fitThird[c]);
    }
    if (!ok) {
      ui().Message(NoBgFitMessage(c));
      return false;
    }
  }

  const auto commit = [cols](const double* from, double* to) { std::copy(from + 1, from + cols + 1, to + 1); };
  if (power == 0) {
    commit(fitFirst, BgMedian);
  } else if (power == 1) {
    commit(fitFirst, BgLineA);
    commit(fitSecond, BgLineB);
  } else if (power == 2) {
    commit(fitFirst, BgParabolaC0);
    commit(fitSecond, BgParabolaC1);
    commit(fitThird, BgParabolaC2);
  }
  BgCount = static_cast<int16_t>(count);
  BgFitted = kTrue;
  return true;
}

void ResetBackground() {
  std::fill(std::begin(BgRows), std::end(BgRows), 0.0);
  BgCount = 0;
  for (double* a : {BgMedian, BgLineA, BgLineB, BgParabolaC0, BgParabolaC1, BgParabolaC2})
    std::fill(a, a + kMaxCols + 1, 0.0);
}

}  // namespace tolmek
