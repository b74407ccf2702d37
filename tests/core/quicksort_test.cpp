/*
 * Checks the in-place sort of the shared array SortWork between two inclusive indexes, with
 * std::sort as the reference. Each test fills the elements it needs before the call, since the
 * array keeps what earlier tests left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/quicksort.h"

using namespace tolmek;

TEST(QuickSort, MatchesStdSortWithDuplicatesForEverySize) {
  std::mt19937 rng(7);
  for (int n = 0; n <= 200; ++n) {
    for (int trial = 0; trial < 3; ++trial) {
      std::vector<double> v(static_cast<size_t>(n));
      // Trial 0 draws from four values to force duplicates, trial 1 spreads them out, and trial 2
      // starts from sorted data.
      std::uniform_int_distribution<int> d(0, trial == 0 ? 3 : 1000);
      for (auto& e : v) e = d(rng) * 0.5;
      if (trial == 2) std::sort(v.begin(), v.end());
      for (int i = 0; i < n; ++i) SortWork[i + 1] = v[static_cast<size_t>(i)];
      // A value below all the data, just outside the range: the sort must neither move nor
      // overwrite it.
      SortWork[0] = -1234;
      QuickSort(1, n);
      std::sort(v.begin(), v.end());
      for (int i = 0; i < n; ++i) ASSERT_EQ(SortWork[i + 1], v[static_cast<size_t>(i)]) << n;
      ASSERT_EQ(SortWork[0], -1234);
    }
  }
}

TEST(QuickSort, SmallRanges) {
  SortWork[1] = 5;
  SortWork[2] = 3;
  QuickSort(1, 1);
  // An upper bound below the lower one is an empty range and changes nothing.
  QuickSort(2, 1);
  EXPECT_EQ(SortWork[1], 5);
  EXPECT_EQ(SortWork[2], 3);
  QuickSort(1, 2);
  EXPECT_EQ(SortWork[1], 3);
  EXPECT_EQ(SortWork[2], 5);
  QuickSort(1, 2);
  EXPECT_EQ(SortWork[1], 3);
}

TEST(QuickSort, TerminatesWithNaN) {
  for (int n = 2; n <= 200; n += 7) {
    for (int i = 1; i <= n; ++i) SortWork[i] = (i % 3 == 0) ? NAN : static_cast<double>(n - i);
    QuickSort(1, n);
    // The numbers come first, in order; the NaNs gather at the top.
    int nums = n - n / 3;
    // Every third element was NaN: for n = 9 that leaves six numbers, in elements 1 to 6.
    for (int i = 1; i < nums; ++i) ASSERT_LE(SortWork[i], SortWork[i + 1]);
    for (int i = nums + 1; i <= n; ++i) ASSERT_TRUE(std::isnan(SortWork[i]));
  }
  for (int i = 1; i <= 50; ++i) SortWork[i] = NAN;
  QuickSort(1, 50);
  SUCCEED();
}
