/*
 * Exercises the step that collapses the 2-D frame in slot 0 into the 1-D spectrum in slot 3. Each
 * test starts from the same small frame and ranges, changes the background coefficients, header
 * count, file name or pixels held in shared global state, then calls Crunch2DTo1D and reads that
 * state back. The expected value of a column is its pixel sum over the aperture rows minus the
 * background model evaluated at those rows. Refused crunches return false and leave one message in
 * the port, and the tests check how much of slot 3 was touched by then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/store.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/crunch.h"
#include "reduction_test.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

// Frame of 80 rows by 6 columns whose aperture sum is 1000 + 1500 + 1100 = 3600 in each column,
// the figure the expected values below start from.
class CrunchTest : public ReductionTest {
 protected:
  void SetUp() override {
    ReductionTest::SetUp();
    // Aperture rows 50 to 52 hold 1000, 1500, 1100 in every column; elsewhere 100.
    LoadFrame(80, 6, [](int r, int) { return r == 50 ? 1000.0 : r == 51 ? 1500.0 : r == 52 ? 1100.0 : 100.0; });
    SetRanges(50, 52, 10, 20, 60, 70);
    SlotFileName[0] = "star12.fits";
    HeaderCardCount[0] = 3;
    for (int i = 1; i <= 3; ++i) {
      // Cards count from 1, so index 0 of each header array stays unused.
      HeaderCard[0][i] = "CARD" + std::to_string(i);
      HeaderKey[0][i] = "K" + std::to_string(i);
      HeaderValue[0][i] = "V" + std::to_string(i);
      HeaderComment[0][i] = "C" + std::to_string(i);
    }
  }
};

// The aperture sums of the three models over the example rows.
TEST_F(CrunchTest, ApertureSumsForEachPower) {
  // Power 0 takes the median 100 off three times, giving 3300. Power 1 takes off 10 + 2 * row,
  // giving 3264. Power 2 takes off 127, 130.01 and 133.04, giving 3209.95.
  struct Case {
    int power;
    double want;
  } cases[] = {{0, 3600 - 300}, {1, 3600 - (110 + 112 + 114)}, {2, 3600 - (2 + 2 * 50 + 2500.0 / 100) -
                                                                         (2 + 2 * 51 + 2601.0 / 100) -
                                                                         (2 + 2 * 52 + 2704.0 / 100)}};
  for (int c = 1; c <= 6; ++c) {
    // The coefficients are set by hand, without a fit, so only the summing is under test.
    BgMedian[c] = 100;
    BgLineA[c] = 10;
    BgLineB[c] = 2;
    BgParabolaC0[c] = 2;
    BgParabolaC1[c] = 2;
    BgParabolaC2[c] = 0.01;
  }
  for (const Case& k : cases) {
    BgPower = static_cast<int16_t>(k.power);
    ASSERT_TRUE(Crunch2DTo1D());
    for (int c = 1; c <= 6; ++c) EXPECT_NEAR(Spec[3][c], k.want, 1e-9) << "power " << k.power;
    EXPECT_NEAR(SpecPeak[3], k.want, 1e-9);
  }
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(CrunchTest, HeaderCopyHistoryNamesAndMainWindow) {
  // A marker one past the 6 columns, to show that the crunch writes no further than the frame's
  // width.
  Spec[3][7] = 42;
  // The second pass shows that the header is rebuilt from slot 0: appending to the earlier result
  // would give 5 cards.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(Crunch2DTo1D());
    EXPECT_EQ(HeaderCardCount[3], 4);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(HeaderCard[3][i], HeaderCard[0][i]);
      EXPECT_EQ(HeaderKey[3][i], HeaderKey[0][i]);
      EXPECT_EQ(HeaderValue[3][i], HeaderValue[0][i]);
      EXPECT_EQ(HeaderComment[3][i], HeaderComment[0][i]);
    }
    EXPECT_EQ(HeaderCard[3][4], "HISTORY:  Tolmek collapsed data from 2-D to 1-D on 2024-03-07.");
  }
  EXPECT_EQ(HeaderCardCount[0], 3);
  EXPECT_EQ(NAxis1[3], 6);
  EXPECT_EQ(Spec[3][7], 42);  // beyond NAXIS1
  EXPECT_EQ(ObjectBaseName, "star12");
  EXPECT_EQ(SlotFileName[3], "star12_1D.fts");
  EXPECT_EQ(port.Enabled("frmMain", "Command6"), 1);
  EXPECT_EQ(port.Text("frmMain", "Label26"), "DONE!");

  // Only the text after the last dot is dropped, so "m.31.fits" keeps "m.31", and a name without a
  // dot is kept whole.
  struct Name {
    const char* slot0;
    const char* base;
    const char* slot3;
  } names[] = {{"star12", "star12", "star12_1D.fts"}, {"m.31.fits", "m.31", "m.31_1D.fts"}};
  for (const Name& n : names) {
    SlotFileName[0] = n.slot0;
    ASSERT_TRUE(Crunch2DTo1D());
    EXPECT_EQ(ObjectBaseName, n.base);
    EXPECT_EQ(SlotFileName[3], n.slot3);
  }
}

TEST_F(CrunchTest, SystemDateGivesTheHistoryDate) {
  // With an empty provider the date text comes from the system clock instead of a fixed string.
  SetDateTextProvider({});
  const std::string date = SystemDateText();
  ASSERT_EQ(date.size(), 10u);
  ASSERT_TRUE(Crunch2DTo1D());
  const std::string card = HeaderCard[3][4];
  // The date text is month-day-year and the card wants year-month-day: "03-07-2024" becomes
  // "2024-03-07.", 11 characters with the full stop.
  EXPECT_EQ(card.substr(card.size() - 11), date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2) + ".");
}

TEST_F(CrunchTest, PeakStaysZeroWhenEveryColumnIsNegative) {
  // Three rows at 5000 outweigh the sum: 3600 - 15000 = -11400.
  for (int c = 1; c <= 6; ++c) BgMedian[c] = 5000;
  // A leftover peak, so that the 0 below proves a reset and not an untouched value.
  SpecPeak[3] = 77;
  ASSERT_TRUE(Crunch2DTo1D());
  EXPECT_LT(Spec[3][1], 0);
  EXPECT_EQ(SpecPeak[3], 0);
}

// A power chosen after the fit of another: its own coefficients, zeros when never fitted.
TEST_F(CrunchTest, PowerChangedAfterTheFitUsesThatPowersCoefficients) {
  BgPower = 0;
  ASSERT_TRUE(FitBackground());
  BgPower = 1;
  ASSERT_TRUE(Crunch2DTo1D());
  // The line's coefficients are still zero, so nothing is subtracted; using the fitted median of
  // 100 would give 3300.
  EXPECT_EQ(Spec[3][1], 3600);
}

TEST_F(CrunchTest, RefusalsChangeNothing) {
  struct Case {
    // In turn: ranges unset, aperture reversed, aperture past row 80, a background range starting
    // at row 0, one ending past row 80, and a header with no room for another card.
    int apLo, apHi, lo1, hi1, lo2, hi2, cards;
    const char* message;
  } cases[] = {
      {0, 0, 10, 20, 60, 70, 3, kSetApertures},  {52, 50, 10, 20, 60, 70, 3, kSetApertures},
      {50, 81, 10, 20, 60, 70, 3, kSetApertures}, {50, 52, 0, 20, 60, 70, 3, kSetApertures},
      {50, 52, 10, 20, 60, 81, 3, kSetApertures}, {50, 52, 10, 20, 60, 70, 200, kCrunchHeaderFull},
  };
  for (const Case& k : cases) {
    port.messages.clear();
    SetRanges(k.apLo, k.apHi, k.lo1, k.hi1, k.lo2, k.hi2);
    HeaderCardCount[0] = static_cast<int16_t>(k.cards);
    // Power 3 is included to show that the range and header checks come before the refusal of the
    // cubic.
    for (int16_t power : {0, 1, 2, 3}) {
      BgPower = power;
      EXPECT_FALSE(Crunch2DTo1D());
    }
    ASSERT_EQ(port.messages.size(), 4u);
    // The last message belongs to power 3, and it is still the one about ranges or header.
    EXPECT_EQ(port.messages[3], k.message);
    EXPECT_EQ(HeaderCardCount[3], 0);
    EXPECT_EQ(Spec[3][1], 0);
    EXPECT_EQ(SlotFileName[3], "");
    EXPECT_EQ(port.Enabled("frmMain", "Command6"), -1);
  }
  // 199 cards leave room for the history card as the 200th.
  SetRanges(50, 52, 10, 20, 60, 70);
  HeaderCardCount[0] = 199;
  BgPower = 0;
  ASSERT_TRUE(Crunch2DTo1D());
  EXPECT_EQ(HeaderCardCount[3], 200);
}

// Power 3 keeps the header copy and its history card, and nothing else.
TEST_F(CrunchTest, CubicStopsAfterTheHeaderCopy) {
  // Markers that must survive, since the cubic is refused before any sum is stored.
  Spec[3][1] = 9;
  SpecPeak[3] = 9;
  BgPower = 3;
  EXPECT_FALSE(Crunch2DTo1D());
  ASSERT_EQ(port.messages.size(), 1u);
  EXPECT_EQ(port.messages[0], kCrunchPower3);
  EXPECT_EQ(HeaderCardCount[3], 4);
  EXPECT_EQ(Spec[3][1], 9);
  EXPECT_EQ(SpecPeak[3], 9);
  EXPECT_EQ(SlotFileName[3], "");
  EXPECT_EQ(port.Enabled("frmMain", "Command6"), -1);
}

// No Inf or NaN reaches Spec: a crunch whose sum is not finite is refused whole.
TEST_F(CrunchTest, NonFiniteColumnIsRefused) {
  // Two pixels of 1e308 are finite, but their sum exceeds the largest double and becomes infinite,
  // so the check must look at the sum and not just at the pixels.
  struct Case {
    int power;
    double pixel;
  } cases[] = {{0, std::nan("")}, {1, std::numeric_limits<double>::infinity()}, {2, 1e308}};
  for (const Case& k : cases) {
    port.messages.clear();
    LoadFrame(80, 6, [](int, int) { return 100.0; });
    Frame2D[50][4] = k.pixel;
    Frame2D[51][4] = k.pixel;
    BgPower = static_cast<int16_t>(k.power);
    EXPECT_FALSE(Crunch2DTo1D());
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0], NoSpectrumMessage(4));
    EXPECT_EQ(HeaderCardCount[3], 0);
    // Columns 1 to 3 have finite sums and still stay 0, so no column may be stored until all have
    // been checked.
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(Spec[3][c], 0);
  }
}

}  // namespace
