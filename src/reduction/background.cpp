#include "reduction/background.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TOLMEK_AVX2_PATH 1
#endif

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


// The fit reads the frame along its rows: the background rows of one column lie a whole frame
// row (24 KB) apart, so a walk down each column in turn would wait on memory at every point.
// Each column still takes its points in the same order as a column-by-column gathering would,
// and its sums add them in that order, so the results are those of FitLine, FitPoly2 and
// MedianOfBackground on that column, to the bit.

// Columns gathered at once for the medians: a block of values that stays in the cache.
constexpr int kBlock = 32;
double gathered[kBlock][200];
double middle[200];

// Where the middle values of the next column are looked for first: from a little below the
// previous column's lower middle value to a little above its upper one (the two are far apart
// when the background rows fall into two groups). The margin widens when the values fall outside
// and narrows slowly while they stay inside.
struct Bracket {
  double lower = 0, upper = 0, width = 0;
  bool valid = false;
};

// The values from v[i] on, one at a time, after a vector loop has taken m of the first i.
int KeepInsideFrom(const double* v, int n, int i, int m, double lo, double hi, int& below) {
  for (; i < n; ++i) {
    const double x = v[i];
    below += x < lo;
    middle[m] = x;
    m += (x >= lo) & (x <= hi);
  }
  return m;
}

#if defined(TOLMEK_AVX2_PATH)
// Four values at a time where the processor has AVX2: the values inside are packed to the front
// of the vector in their order and stored together.
alignas(32) const int32_t kPackInside[16][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 0},
    {2, 3, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 3, 0, 0, 0, 0},
    {4, 5, 0, 0, 0, 0, 0, 0},
    {0, 1, 4, 5, 0, 0, 0, 0},
    {2, 3, 4, 5, 0, 0, 0, 0},
    {0, 1, 2, 3, 4, 5, 0, 0},
    {6, 7, 0, 0, 0, 0, 0, 0},
    {0, 1, 6, 7, 0, 0, 0, 0},
    {2, 3, 6, 7, 0, 0, 0, 0},
    {0, 1, 2, 3, 6, 7, 0, 0},
    {4, 5, 6, 7, 0, 0, 0, 0},
    {0, 1, 4, 5, 6, 7, 0, 0},
    {2, 3, 4, 5, 6, 7, 0, 0},
    {0, 1, 2, 3, 4, 5, 6, 7}};

__attribute__((target("avx2,popcnt"))) int KeepInsideAvx2(const double* v, int n, double lo, double hi,
                                                          int& below) {
  const __m256d vlo = _mm256_set1_pd(lo), vhi = _mm256_set1_pd(hi);
  int m = 0, i = 0;
  // m never passes i, so a whole vector stored at middle + m stays within the n values.
  for (; i + 4 <= n; i += 4) {
    const __m256d x = _mm256_loadu_pd(v + i);
    const int lower = _mm256_movemask_pd(_mm256_cmp_pd(x, vlo, _CMP_LT_OQ));
    const int inside =
        _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(vlo, x, _CMP_LE_OQ), _mm256_cmp_pd(x, vhi, _CMP_LE_OQ)));
    below += _mm_popcnt_u32(static_cast<unsigned>(lower));
    const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kPackInside[inside]));
    _mm256_storeu_pd(middle + m, _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(x), order)));
    m += _mm_popcnt_u32(static_cast<unsigned>(inside));
  }
  return KeepInsideFrom(v, n, i, m, lo, hi, below);
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#endif

// Copies the values of v[0 .. n-1] within lo .. hi into `middle`, in their order, and counts
// those below lo; returns how many were copied. NaN is neither below nor inside.
int KeepInside(const double* v, int n, double lo, double hi, int& below) {
  int m = 0, i = 0;
#if defined(TOLMEK_AVX2_PATH)
  if (kHaveAvx2) return KeepInsideAvx2(v, n, lo, hi, below);
#endif
#if defined(__SSE2__)
  // Two values at a time: both are stored, the second where it belongs, and the count moves on
  // by the number inside.
  static const int kCount[4] = {0, 1, 1, 2};
  const __m128d vlo = _mm_set1_pd(lo), vhi = _mm_set1_pd(hi);
  for (; i + 2 <= n; i += 2) {
    const __m128d x = _mm_loadu_pd(v + i);
    const int lower = _mm_movemask_pd(_mm_cmplt_pd(x, vlo));
    const int inside = _mm_movemask_pd(_mm_and_pd(_mm_cmple_pd(vlo, x), _mm_cmple_pd(x, vhi)));
    below += kCount[lower];
    _mm_storel_pd(middle + m, x);
    _mm_storeh_pd(middle + m + (inside & 1), x);
    m += kCount[inside];
  }
#endif
  return KeepInsideFrom(v, n, i, m, lo, hi, below);
}

// The smallest margin kept around a median: it never shrinks to nothing.
double LeastWidth(double median) { return std::max(std::fabs(median) * 1e-9, 1e-300); }

// The median of v[0 .. n-1] as MedianOfBackground takes it from the sorted values (NaN sorting
// above every number): the middle value, or the mean of the two middle values. The order of v
// changes.
double MedianBySelection(double* v, int n, Bracket& b) {
  const int h = n / 2;
  const bool even = n == 2 * h;
  const int lowest = even ? h - 1 : h;  // the lowest rank needed
  if (b.valid) {
    // Most columns: count the values below the bracket and select among those inside it; two
    // wider brackets before the whole column.
    double width = b.width;
    for (int attempt = 0; attempt < 3; ++attempt, width *= 2) {
      const double lo = b.lower - width, hi = b.upper + width;
      int below = 0;
      const int m = KeepInside(v, n, lo, hi, below);
      if (below <= lowest && h < below + m) {
        const int k = h - below;
        std::nth_element(middle, middle + k, middle + m);
        const double upper = middle[k];
        const double lower = even ? *std::max_element(middle, middle + k) : upper;
        b.lower = lower;
        b.upper = upper;
        b.width = std::max(b.width * (attempt == 0 ? 0.9 : 1.5), LeastWidth(upper));
        return even ? (lower + upper) / 2 : upper;
      }
    }
  }
  // The whole column: its numbers first (NaN never reaches a comparison), then select.
  double* numbersEnd = std::partition(v, v + n, [](double x) { return !std::isnan(x); });
  const int numbers = static_cast<int>(numbersEnd - v);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double upper = nan, lower = nan;
  if (h < numbers) {
    std::nth_element(v, v + h, numbersEnd);
    upper = v[h];
    lower = even ? *std::max_element(v, v + h) : upper;
  } else if (even && h == numbers) {
    lower = *std::max_element(v, v + h);
  }
  const double median = even ? (lower + upper) / 2 : upper;
  if (!std::isfinite(median)) {
    b.valid = false;
  } else if (b.valid) {
    b.lower = lower;
    b.upper = upper;
    b.width = std::max(b.width * 1.5, LeastWidth(median));
  } else {
    // The first column: a margin of about a tenth of the values.
    double width = 0;
    const int reach = h + 1 + n / 10;
    if (reach < numbers) {
      std::nth_element(v + h + 1, v + reach, numbersEnd);
      width = v[reach] - upper;
    }
    const double least = LeastWidth(median);
    b = {lower, upper, std::isfinite(width) && width > least ? width : least, true};
  }
  return median;
}

// Medians of every column into fitFirst; the first column without a finite one, or 0.
int FitMedians(int count, int cols) {
  Bracket bracket;
  for (int c0 = 1; c0 <= cols; c0 += kBlock) {
    const int width = std::min(kBlock, cols - c0 + 1);
    // Four rows at a time, so that each column receives four neighbouring values at once.
    int k = 0;
    for (; k + 4 <= count; k += 4) {
      const double* a = Frame2D[static_cast<int>(BgRows[k + 1])] + c0;
      const double* b = Frame2D[static_cast<int>(BgRows[k + 2])] + c0;
      const double* c = Frame2D[static_cast<int>(BgRows[k + 3])] + c0;
      const double* d = Frame2D[static_cast<int>(BgRows[k + 4])] + c0;
      for (int j = 0; j < width; ++j) {
        double* g = gathered[j] + k;
        g[0] = a[j];
        g[1] = b[j];
        g[2] = c[j];
        g[3] = d[j];
      }
    }
    for (; k < count; ++k) {
      const double* row = Frame2D[static_cast<int>(BgRows[k + 1])] + c0;
      for (int j = 0; j < width; ++j) gathered[j][k] = row[j];
    }
    for (int j = 0; j < width; ++j) {
      const double median = MedianBySelection(gathered[j], count, bracket);
      if (!std::isfinite(median)) return c0 + j;
      fitFirst[c0 + j] = median;
    }
  }
  return 0;
}

// Per column sums of the values y, x y and x^2 y over the points (x the row), and the largest
// |y|, as the line and the parabola form them.
double sumY[kMaxCols + 1], sumXY[kMaxCols + 1], sumXXY[kMaxCols + 1], largestY[kMaxCols + 1];

// The line or parabola of every column into fitFirst, fitSecond (and fitThird); the first column
// that FitLine or FitPoly2 would refuse, or 0.
int FitPolynomials(int power, int count, int cols) {
  std::fill(sumY + 1, sumY + cols + 1, 0.0);
  std::fill(sumXY + 1, sumXY + cols + 1, 0.0);
  std::fill(sumXXY + 1, sumXXY + cols + 1, 0.0);
  std::fill(largestY + 1, largestY + cols + 1, 0.0);
  for (int k = 1; k <= count; ++k) {
    const double* row = Frame2D[static_cast<int>(BgRows[k])];
    const double xi = BgRows[k], x2 = xi * xi;
    if (power == 1) {
      for (int c = 1; c <= cols; ++c) {
        const double y = row[c];
        sumY[c] += y;
        sumXY[c] += xi * y;
        largestY[c] = std::max(largestY[c], std::fabs(y));
      }
    } else {
      for (int c = 1; c <= cols; ++c) {
        const double y = row[c];
        sumY[c] += y;
        sumXY[c] += xi * y;
        sumXXY[c] += x2 * y;
      }
    }
  }

  // The sums of the rows alone, as FitLine and FitPoly2 form them.
  const double n = count;
  double S1 = 0, S2 = 0, S3 = 0, S4 = 0, xLargest = 0;
  for (int k = 1; k <= count; ++k) {
    const double xi = BgRows[k], x2 = xi * xi;
    S1 += xi;
    S2 += x2;
    S3 += x2 * xi;
    S4 += x2 * x2;
    xLargest = std::max(xLargest, std::fabs(xi));
  }

  if (power == 1) {
    const double Sx = S1, Sxx = S2;
    const double D = n * Sxx - Sx * Sx;
    if (D == 0) return cols >= 1 ? 1 : 0;
    for (int c = 1; c <= cols; ++c) {
      const double Sy = sumY[c], Sxy = sumXY[c];
      const double ra = (Sxx * Sy - Sx * Sxy) / D;
      const double rb = (n * Sxy - Sx * Sy) / D;
      if (!std::isfinite(ra) || !std::isfinite(rb)) return c;
      // FitLine also refuses a sum of squared residuals that is not finite. With every residual
      // below 1e150 in size, 200 of them squared stay far below the largest double; only a
      // column with larger values needs its residuals summed.
      const double bound = std::fabs(ra) + std::fabs(rb) * xLargest + largestY[c];
      if (!(bound < 1e150)) {
        double r = 0;
        for (int k = 1; k <= count; ++k) {
          const double e = ra + rb * BgRows[k] - Frame2D[static_cast<int>(BgRows[k])][c];
          r += e * e;
        }
        if (!std::isfinite(r)) return c;
      }
      fitFirst[c] = ra;
      fitSecond[c] = rb;
    }
    return 0;
  }

  const double C1 = S4 * S2 - S3 * S3, C2 = S4 * S1 - S3 * S2, C3 = S3 * S1 - S2 * S2;
  const double C4 = n * S4 - S2 * S2, C5 = n * S3 - S2 * S1, C6 = n * S2 - S1 * S1;
  const double D = n * C1 - S1 * C2 + S2 * C3;
  if (D == 0) return cols >= 1 ? 1 : 0;
  for (int c = 1; c <= cols; ++c) {
    const double T0 = sumY[c], T1 = sumXY[c], T2 = sumXXY[c];
    const double a = (T0 * C1 - T1 * C2 + T2 * C3) / D, b = (T1 * C4 - T0 * C2 - T2 * C5) / D,
                 cc = (T0 * C3 - T1 * C5 + T2 * C6) / D;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(cc)) return c;
    fitFirst[c] = a;
    fitSecond[c] = b;
    fitThird[c] = cc;
  }
  return 0;
}

// The work state a column-by-column fit leaves: the points of the last column it took up in
// SortWork (sorted by the median).
void KeepWorkOf(int column, int power, int count) {
  for (int k = 1; k <= count; ++k) SortWork[k] = Frame2D[static_cast<int>(BgRows[k])][column];
  if (power == 0) QuickSort(1, count);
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
  if (power >= 0 && power <= 2) {
    // The points' rows are the same for every column.
    int k = 0;
    for (int r = BgLo1; r <= BgHi1; ++r) BgRows[++k] = r;
    for (int r = BgLo2; r <= BgHi2; ++r) BgRows[++k] = r;
    const int failed = power == 0 ? FitMedians(count, cols) : FitPolynomials(power, count, cols);
    if (failed) {
      KeepWorkOf(failed, power, count);
      ui().Message(NoBgFitMessage(failed));
      return false;
    }
    if (cols >= 1) KeepWorkOf(cols, power, count);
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
