#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <limits>
#include <vector>

#include "core/lsq.h"
#include "core/quicksort.h"
#include "core/store.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction_test.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

class FitBackgroundTest : public ReductionTest {
 protected:
  // Rows 10, 11, 12, 30, 31 hold 100, 102, 104, 140, 142 in every column: the line 80 + 2r.
  void SetUp() override {
    ReductionTest::SetUp();
    LoadFrame(60, 8, [](int r, int) { return 80.0 + 2 * r; });
    SetRanges(20, 22, 10, 12, 30, 31);
  }
};

TEST_F(FitBackgroundTest, EachPowerOverFiveBackgroundRows) {
  BgPower = 0;
  ASSERT_TRUE(FitBackground());
  EXPECT_EQ(BgCount, 5);
  EXPECT_EQ(BgFitted, kTrue);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(BgMedian[c], 104);

  BgPower = 1;
  ASSERT_TRUE(FitBackground());
  for (int c = 1; c <= 8; ++c) {
    EXPECT_NEAR(BgLineA[c], 80, 1e-9);
    EXPECT_NEAR(BgLineB[c], 2, 1e-12);
  }
  // A parabola 3 - 0.5 r + 0.25 r^2 comes back from the same five rows.
  LoadFrame(60, 8, [](int r, int c) { return 3 - 0.5 * r + 0.25 * r * r + c; });
  BgPower = 2;
  ASSERT_TRUE(FitBackground());
  for (int c = 1; c <= 8; ++c) {
    EXPECT_NEAR(BgParabolaC0[c], 3 + c, 1e-8);
    EXPECT_NEAR(BgParabolaC1[c], -0.5, 1e-9);
    EXPECT_NEAR(BgParabolaC2[c], 0.25, 1e-11);
  }
  // Each fit wrote its own arrays only, and only columns 1 to NAXIS1.
  EXPECT_EQ(BgMedian[1], 104);
  EXPECT_NEAR(BgLineB[1], 2, 1e-12);
  EXPECT_EQ(BgMedian[9], 0);
  EXPECT_EQ(BgParabolaC0[9], 0);
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(FitBackgroundTest, MedianOfBackground) {
  struct Case {
    std::vector<double> values;
    double median;
  } cases[] = {{{5, 1, 9}, 5}, {{1, 2, 3, 10}, 2.5}, {{70, 10, 60, 20, 50, 30, 40}, 40}, {{-3}, -3},
               {{142, 100, 140, 104, 102}, 104}};
  for (const Case& k : cases) {
    for (size_t i = 0; i < k.values.size(); ++i) SortWork[i + 1] = k.values[i];
    int16_t n = static_cast<int16_t>(k.values.size());
    EXPECT_DOUBLE_EQ(MedianOfBackground(n), k.median) << n;
    for (int i = 2; i <= n; ++i) EXPECT_LE(SortWork[i - 1], SortWork[i]);
  }
}

// Overlapping ranges count their common rows twice, in the median as in the fits.
TEST_F(FitBackgroundTest, OverlapCountsTwice) {
  // Rows 10..25; values 0 except rows 15..20, which hold 50: with the overlap doubled they are
  // 12 of 22 points, so the median is 50 (it would be 0 with each row once: 6 of 16).
  LoadFrame(40, 3, [](int r, int) { return r >= 15 && r <= 20 ? 50.0 : 0.0; });
  SetRanges(30, 31, 10, 20, 15, 25);
  BgPower = 0;
  ASSERT_TRUE(FitBackground());
  EXPECT_EQ(BgCount, 22);
  EXPECT_EQ(BgMedian[2], 50);
  EXPECT_EQ(BgRows[12], 15);
  EXPECT_EQ(BgRows[22], 25);
}

// Ranges that are incomplete or leave the frame: the message, and nothing changes.
TEST_F(FitBackgroundTest, RangesOutsideTheFrameAreRefused) {
  struct Ranges {
    int apLo, apHi, lo1, hi1, lo2, hi2;
  } cases[] = {{0, 0, 10, 12, 30, 31},  {22, 20, 10, 12, 30, 31}, {20, 61, 10, 12, 30, 31},
               {20, 22, 0, 12, 30, 31}, {20, 22, 10, 12, 30, 61}, {20, 22, 12, 10, 30, 31},
               {-5, 3, 10, 12, 30, 31}, {20, 22, 10, 12, 0, 0}};
  for (const Ranges& k : cases) {
    port.messages.clear();
    SetRanges(k.apLo, k.apHi, k.lo1, k.hi1, k.lo2, k.hi2);
    for (int16_t power : {0, 1, 2}) {
      BgPower = power;
      EXPECT_FALSE(FitBackground());
    }
    ASSERT_EQ(port.messages.size(), 3u);
    EXPECT_EQ(port.messages[0], kSetApertures);
    EXPECT_EQ(BgFitted, kFalse);
    EXPECT_EQ(BgCount, 0);
    EXPECT_EQ(BgMedian[1], 0);
    EXPECT_EQ(BgLineB[1], 0);
  }
}

// Refusals that leave BgFitted and every model array as they were.
TEST_F(FitBackgroundTest, RefusedFitsKeepTheModel) {
  BgPower = 0;
  ASSERT_TRUE(FitBackground());
  BgPower = 1;
  ASSERT_TRUE(FitBackground());
  BgPower = 2;
  ASSERT_TRUE(FitBackground());
  port.messages.clear();
  const double median = BgMedian[3], slope = BgLineB[3], c2 = BgParabolaC2[3];

  struct Case {
    int power, lo1, hi1, lo2, hi2;
    std::string message;
  } cases[] = {
      {1, 10, 10, 10, 10, TooFewBgRowsMessage(1)},  // one distinct row
      {2, 10, 10, 30, 30, TooFewBgRowsMessage(2)},  // two distinct rows
      {2, 10, 11, 10, 11, TooFewBgRowsMessage(2)},  // two rows, twice
      {0, 1, 101, 102, 201, kTooManyBgRows},
      {3, 10, 12, 30, 31, kFitPower3},
  };
  LoadFrame(300, 8, [](int r, int) { return 1.0 * r; });
  for (const Case& k : cases) {
    port.messages.clear();
    SetRanges(20, 22, k.lo1, k.hi1, k.lo2, k.hi2);
    BgFitted = kFalse;
    BgPower = static_cast<int16_t>(k.power);
    EXPECT_FALSE(FitBackground()) << k.message;
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0], k.message);
    EXPECT_EQ(BgFitted, kFalse);
    EXPECT_EQ(BgCount, 5);
    EXPECT_EQ(BgMedian[3], median);
    EXPECT_EQ(BgLineB[3], slope);
    EXPECT_EQ(BgParabolaC2[3], c2);
  }
  // Exactly 200 points and exactly the rows a parabola needs are accepted.
  SetRanges(20, 22, 1, 100, 101, 200);
  BgPower = 0;
  EXPECT_TRUE(FitBackground());
  SetRanges(20, 22, 10, 11, 30, 30);
  BgPower = 2;
  EXPECT_TRUE(FitBackground());
}

// A bad pixel in one column: the fit is refused before any column is committed.
TEST_F(FitBackgroundTest, NonFiniteModelIsRefused) {
  for (int16_t power : {0, 1, 2}) {
    ResetBackground();
    LoadFrame(60, 8, [](int r, int) { return 80.0 + 2 * r; });
    const double bad = power == 0 ? std::numeric_limits<double>::infinity() : std::nan("");
    for (int r : {10, 11, 12}) Frame2D[r][6] = bad;
    port.messages.clear();
    BgPower = power;
    EXPECT_FALSE(FitBackground());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0], NoBgFitMessage(6));
    EXPECT_EQ(BgFitted, kFalse);
    EXPECT_EQ(BgMedian[1], 0);
    EXPECT_EQ(BgLineA[1], 0);
    EXPECT_EQ(BgParabolaC0[1], 0);
  }
}


// The fit as a plain walk down each column: gather its points, then MedianOfBackground, FitLine
// or FitPoly2. Returns the first column refused (0 when none) and leaves the models in `out`.
int FitColumnByColumn(int power, std::vector<double> out[3]) {
  const int cols = static_cast<int>(NAxis1[0]);
  for (int m = 0; m < 3; ++m) out[m].assign(cols + 1, 0.0);
  const int count = (BgHi1 - BgLo1 + 1) + (BgHi2 - BgLo2 + 1);
  for (int c = 1; c <= cols; ++c) {
    int k = 0;
    for (int r = BgLo1; r <= BgHi1; ++r) BgRows[++k] = r, SortWork[k] = Frame2D[r][c];
    for (int r = BgLo2; r <= BgHi2; ++r) BgRows[++k] = r, SortWork[k] = Frame2D[r][c];
    bool ok;
    if (power == 0) {
      int16_t n = static_cast<int16_t>(count);
      out[0][c] = MedianOfBackground(n);
      ok = std::isfinite(out[0][c]);
    } else if (power == 1) {
      double ssr;
      ok = FitLine(BgRows, SortWork, 1, count, out[0][c], out[1][c], ssr);
    } else {
      ok = FitPoly2(BgRows, SortWork, 1, count, out[0][c], out[1][c], out[2][c]);
    }
    if (!ok) return c;
  }
  return 0;
}

// The fit walks the frame along its rows and takes the median by selection; every model must be
// the column-by-column one to the bit, on frames with ties, outliers, steps between columns,
// huge values and bad pixels, for even and odd counts of points.
TEST_F(FitBackgroundTest, RowByRowFitEqualsTheColumnByColumnOne) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    int lo1, hi1, lo2, hi2;
    std::function<double(int, int, std::mt19937_64&)> value;
  };
  const Case cases[] = {
      {"noise, 200 points", 1, 100, 201, 300,
       [](int r, int c, std::mt19937_64& g) { return 700 + 0.9 * r + 0.05 * c + std::normal_distribution<>(0, 10)(g); }},
      {"integer counts with ties, 199 points", 5, 103, 150, 249,
       [](int r, int, std::mt19937_64& g) { return std::floor(200 + 0.01 * r + std::normal_distribution<>(0, 2)(g)); }},
      {"three levels only, overlapping ranges", 10, 60, 40, 90,
       [](int, int c, std::mt19937_64& g) { return 10.0 * static_cast<int>(g() % 3) + (c % 2); }},
      {"a step every 7 columns and cosmic rays", 20, 70, 200, 251,
       [](int, int c, std::mt19937_64& g) {
         double v = 1000 * (c / 7) + std::normal_distribution<>(0, 3)(g);
         return g() % 50 == 0 ? v + 60000 : v;
       }},
      {"values near 1e200, two points", 7, 7, 9, 9,
       [](int r, int c, std::mt19937_64& g) { return (r % 2 ? 1e200 : -3e199) * (1 + (g() % 5)) + c; }},
      {"one row twice", 33, 33, 33, 33,
       [](int r, int c, std::mt19937_64& g) { return r + c + std::normal_distribution<>(0, 1)(g); }},
      {"NaN in a third of a column's points, infinities", 1, 50, 100, 149,
       [nan, inf](int r, int c, std::mt19937_64& g) {
         if (c == 40 && r % 3 == 0) return nan;  // sorted above every number: the median stays one
         if (c == 41 && r < 10) return -inf;
         if (c == 42 && r > 120) return inf;
         return 50 + std::normal_distribution<>(0, 5)(g);
       }},
      {"NaN in half a column's points", 1, 50, 100, 149,
       [nan](int r, int c, std::mt19937_64& g) {
         if (c == 300 && r <= 50) return nan;  // the upper middle value is NaN: no median
         return 50 + std::normal_distribution<>(0, 5)(g);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::mt19937_64 g(7);
    LoadFrame(300, 357, [&](int r, int c) { return k.value(r, c, g); });
    SetRanges(150, 160, k.lo1, k.hi1, k.lo2, k.hi2);
    std::set<int> rows;
    for (int r = k.lo1; r <= k.hi1; ++r) rows.insert(r);
    for (int r = k.lo2; r <= k.hi2; ++r) rows.insert(r);
    for (int16_t power : {0, 1, 2}) {
      SCOPED_TRACE(power);
      if (static_cast<int>(rows.size()) < power + 1) continue;  // refused before any column
      std::vector<double> want[3];
      const int refused = FitColumnByColumn(power, want);
      std::vector<double> sorted(SortWork + 1, SortWork + 1 + (BgHi1 - BgLo1 + 1) + (BgHi2 - BgLo2 + 1));
      ResetBackground();
      port.messages.clear();
      BgPower = power;
      EXPECT_EQ(FitBackground(), refused == 0);
      EXPECT_EQ(port.messages, refused ? std::vector<std::string>({NoBgFitMessage(refused)})
                                       : std::vector<std::string>());
      // The work state as the column walk leaves it.
      for (size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint64_t>(SortWork[i + 1]), std::bit_cast<uint64_t>(sorted[i])) << i;
      if (refused) continue;
      const double* got[3] = {power == 0 ? BgMedian : power == 1 ? BgLineA : BgParabolaC0,
                              power == 1 ? BgLineB : BgParabolaC1, BgParabolaC2};
      for (int m = 0; m <= power; ++m)
        for (int c = 1; c <= 357; ++c)
          ASSERT_EQ(std::bit_cast<uint64_t>(got[m][c]), std::bit_cast<uint64_t>(want[m][c]))
              << "coefficient " << m << " column " << c << ": " << got[m][c] << " " << want[m][c];
    }
  }
}

}  // namespace
