#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/store.h"
#include "reduction/badcolumn.h"
#include "reduction_test.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

class FixBadColumnTest : public ReductionTest {};

TEST_F(FixBadColumnTest, MedianOfNeighbours) {
  struct Case {
    std::vector<double> values;
    double median;
  } cases[] = {{{60, 10, 50, 20, 40, 30}, 35}, {{7, 7, 7, 7, 7, 7}, 7}, {{5, 1, 9}, 5}, {{4}, 4},
               {{3, 1}, 2}, {{-2.5, 8, 1, 1, 100, -40, 3, 3, 9, 0}, 2}, {{1, 2, 2, 3, 1000}, 2}};
  for (const Case& k : cases) {
    for (size_t i = 0; i < k.values.size(); ++i) NeighbourValues[i + 1] = k.values[i];
    EXPECT_DOUBLE_EQ(MedianOfNeighbours(static_cast<int16_t>(k.values.size())), k.median) << k.values.size();
    // The inputs are left as they were: only SortWork is sorted.
    for (size_t i = 0; i < k.values.size(); ++i) EXPECT_EQ(NeighbourValues[i + 1], k.values[i]);
  }
}

// Which side the reference column lies on, and the brightest row found there.
TEST_F(FixBadColumnTest, StartRowFromTheColumnTwoPixelsTowardsTheCentre) {
  struct Case {
    int cols, bad, ref;
  } cases[] = {{100, 50, 52}, {100, 51, 49}, {101, 50, 52}, {101, 51, 49}, {100, 4, 6}, {100, 97, 95}};
  for (const Case& k : cases) {
    ResetStore();
    LoadFrame(20, k.cols, [](int, int) { return 1.0; });
    // Only the expected reference column has its peak in row 13; any other column peaks in 5.
    for (int c = 1; c <= k.cols; ++c) Frame2D[c == k.ref ? 13 : 5][c] = 500;
    BadColumn = static_cast<int16_t>(k.bad);
    ASSERT_TRUE(FixBadColumn());
    EXPECT_EQ(FixStartRow, 13) << "cols " << k.cols << " bad " << k.bad;
  }
}

TEST_F(FixBadColumnTest, FirstOfEqualMaximaAndKeptWhenNothingExceedsTheStart) {
  LoadFrame(30, 40, [](int r, int) { return r == 8 || r == 17 || r == 25 ? 900.0 : 10.0; });
  BadColumn = 10;
  ASSERT_TRUE(FixBadColumn());
  EXPECT_EQ(FixStartRow, 8);

  LoadFrame(30, 40, [](int, int) { return -1e6; });
  FixStartRow = 123;
  ASSERT_TRUE(FixBadColumn());
  EXPECT_EQ(FixStartRow, 123);
}

// Every row 1 to NAXIS2 is repaired from its own neighbours, whatever FixStartRow held; row 0
// and the rows beyond the frame are never written.
TEST_F(FixBadColumnTest, RepairsRowsOneToNaxis2Only) {
  for (int16_t stale : {int16_t(0), int16_t(-7), int16_t(400)}) {
    ResetStore();
    // Neighbours of row r: r, 2r, 3r left, 4r, -1e6, 6r right -> median 2.5 r. Column 17 is the
    // reference column: below the running maximum's start, it leaves FixStartRow as it was.
    LoadFrame(12, 30, [](int r, int c) {
      if (c == 15) return 1e9;
      int d = c < 15 ? 15 - c : c - 15 + 3;
      return d >= 1 && d <= 6 ? static_cast<double>(d * r) : 0.0;
    });
    // Row 0 and the rows below the frame: markers that must survive.
    for (int c = 1; c <= 30; ++c) {
      Frame2D[0][c] = -5e5;
      Frame2D[13][c] = -6e5;
    }
    for (int r = 1; r <= 12; ++r) Frame2D[r][17] = -1e6;
    for (int r = 14; r <= 20; ++r) Frame2D[r][15] = -7e5;
    FixStartRow = stale;
    BadColumn = 15;
    ASSERT_TRUE(FixBadColumn());
    EXPECT_EQ(FixStartRow, stale);
    for (int r = 1; r <= 12; ++r) EXPECT_DOUBLE_EQ(Frame2D[r][15], 2.5 * r) << "row " << r;
    EXPECT_EQ(Frame2D[0][15], -5e5);
    EXPECT_EQ(Frame2D[13][15], -6e5);
    for (int r = 14; r <= 20; ++r) EXPECT_EQ(Frame2D[r][15], -7e5);
  }
  EXPECT_EQ(port.Enabled("frmMain", "Command2"), 0);
}

TEST_F(FixBadColumnTest, ColumnWithoutThreeNeighboursEachSideIsLeftAlone) {
  for (int bad : {0, 3, 38, 41, -1}) {
    LoadFrame(5, 40, [](int r, int c) { return r * 100.0 + c; });
    BadColumn = static_cast<int16_t>(bad);
    EXPECT_FALSE(FixBadColumn()) << bad;
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 40; ++c) ASSERT_EQ(Frame2D[r][c], r * 100.0 + c);
  }
  EXPECT_EQ(port.Enabled("frmMain", "Command2"), -1);
}

}  // namespace
