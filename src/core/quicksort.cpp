#include "core/quicksort.h"

#include <cmath>
#include <utility>

namespace tolmek {

namespace {

// The pivot chooser's generator: a fixed 24-bit linear congruential sequence, never seeded.
double NextRandom() {
  static unsigned long state = 327680;
  state = (state * 1140671485UL + 12820163UL) & 0xFFFFFFUL;
  return static_cast<double>(state) / 16777216.0;
}

// Comparisons in which NaN sorts above every number, so that the partition always moves on.
bool Greater(double a, double b) {
  if (std::isnan(a)) return !std::isnan(b);
  if (std::isnan(b)) return false;
  return a > b;
}
bool Less(double a, double b) { return Greater(b, a); }

void Sort(double* A, int lo, int hi) {
  if (lo >= hi) return;
  if (hi - lo == 1) {
    if (Greater(A[lo], A[hi])) std::swap(A[lo], A[hi]);
    return;
  }
  int p = lo + static_cast<int>(NextRandom() * (hi - lo + 1));
  std::swap(A[p], A[hi]);
  const double P = A[hi];
  int i = lo, j = hi;
  do {
    while (i < j && !Greater(A[i], P)) ++i;
    while (j > i && !Less(A[j], P)) --j;
    if (i < j) std::swap(A[i], A[j]);
  } while (i < j);
  std::swap(A[i], A[hi]);
  if (i - lo < hi - i) {
    Sort(A, lo, i - 1);
    Sort(A, i + 1, hi);
  } else {
    Sort(A, i + 1, hi);
    Sort(A, lo, i - 1);
  }
}

}  // namespace

void QuickSort(int lo, int hi) {
  if (lo < 0) lo = 0;
  if (hi > 200) hi = 200;
  Sort(SortWork, lo, hi);
}

}  // namespace tolmek
