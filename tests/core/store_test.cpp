/*
 * Writes non-default values into store variables of several kinds, calls ResetStore and expects
 * each to read zero, empty or kFalse again.
 */
#include <gtest/gtest.h>

#include "core/store.h"

using namespace tolmek;

TEST(Store, ResetGivesTheStartUpState) {
  SlotFileName[2] = "arc.fits";
  HeaderCard[0][200] = "X";
  HeaderCardCount[4] = 12;
  Frame2D[500][3000] = 7;
  Spec[3][1] = 1;
  NAxis1[0] = 1748;
  DataType[1] = -32;
  Trimmed = kTrue;
  PeakWL[2][3000] = 4046.56;
  WLTableLabel[1000] = "Hg I";
  ColFormWidth = 14000;
  ResetStore();
  EXPECT_FALSE(SlotLoaded(2));
  EXPECT_EQ(HeaderCard[0][200], "");
  EXPECT_EQ(HeaderCardCount[4], 0);
  EXPECT_EQ(Frame2D[500][3000], 0);
  EXPECT_EQ(Spec[3][1], 0);
  EXPECT_EQ(NAxis1[0], 0);
  EXPECT_EQ(DataType[1], 0);
  EXPECT_EQ(Trimmed, kFalse);
  EXPECT_EQ(PeakWL[2][3000], 0);
  EXPECT_EQ(WLTableLabel[1000], "");
  EXPECT_EQ(ColFormWidth, 0);
  // With 501 rows by 3001 columns, subscripts 500 and 3000, the pair written above, are the last
  // valid ones.
  EXPECT_EQ(sizeof(Frame2DBuffers[0]) / sizeof(double), 501u * 3001u);
}
