#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

}  // namespace
