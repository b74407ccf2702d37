/*
 * Checks SnipFrame, which cuts a rectangle out of the frame in slot 0 and records the cut in its
 * header. A test fills the global store with LoadFrame, LoadHeader and SetCorners, calls
 * SnipFrame, and reads the same globals back: pixels, axis sizes, cards and flags. All of that
 * must be set before the call, because SnipFrame takes no arguments. Refused cuts are checked for
 * leaving the store alone, and the last test hands the resulting header to fitsverify.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/store.h"
#include "reduction/snip.h"
#include "reduction_test.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

class SnipTest : public ReductionTest {
 protected:
  // A header as the reader leaves it: NAXIS1 and NAXIS2 at cards 4 and 5.
  static void LoadHeader(int cols, int rows) {
    // The axis cards carry an old comment, so a rewrite that kept the tail of the card would show.
    const std::string cards[] = {
        "SIMPLE  =                    T / file conforms to FITS standard",
        "BITPIX  =                  -64 / bits per data value",
        "NAXIS   =                    2 / number of axes",
        IntegerCard("NAXIS1", cols) + "old comment",
        IntegerCard("NAXIS2", rows) + "old comment",
        "OBJECT  = 'HD 12345'           / target",
    };
    HeaderCardCount[0] = 6;
    // Cards and keys count from 1, the C++ array from 0. With six cards loaded, the two that a
    // snip adds land at 7 and 8.
    for (int i = 1; i <= 6; ++i) {
      HeaderCard[0][i] = cards[i - 1];
      // These keys match no card text, so a snip that also rewrote the key of card 4 would no
      // longer leave KEY4 there.
      HeaderKey[0][i] = "KEY" + std::to_string(i);
    }
    NAxis1Card[0] = 4;
    NAxis2Card[0] = 5;
  }
  static void SetCorners(int c1, int r1, int c2, int r2) {
    SnipCol1 = static_cast<int16_t>(c1);
    SnipRow1 = static_cast<int16_t>(r1);
    SnipCol2 = static_cast<int16_t>(c2);
    SnipRow2 = static_cast<int16_t>(r2);
  }
};

// The cards byte for byte, for corners with one to four digits.
TEST_F(SnipTest, CardTexts) {
  // Sizes include both corners: the second case gives 3000 - 1000 + 1 = 2001 columns. The third
  // shows that a section of a single row, 2 to 2, is accepted by SnipFrame.
  struct Case {
    int cols, rows, c1, r1, c2, r2;
    const char* naxis1;
    const char* naxis2;
    const char* history;
    const char* overscan;
  } cases[] = {
      {2000, 300, 1, 1, 1748, 140, "NAXIS1  =                 1748/ ", "NAXIS2  =                  140/ ",
       "HISTORY  Tolmek snipped out section (1,1) to (1748,140) inclusive (col, row)",
       "OVERSCAN  Tolmek snipped out section (1,1) to (1748,140) inclusive (col, row)"},
      {3000, 500, 1000, 100, 3000, 500, "NAXIS1  =                 2001/ ", "NAXIS2  =                  401/ ",
       "HISTORY  Tolmek snipped out section (1000,100) to (3000,500) inclusive (col, row)",
       "OVERSCAN  Tolmek snipped out section (1000,100) to (3000,500) inclusive (col, row)"},
      {40, 20, 3, 2, 11, 2, "NAXIS1  =                    9/ ", "NAXIS2  =                    1/ ",
       "HISTORY  Tolmek snipped out section (3,2) to (11,2) inclusive (col, row)",
       "OVERSCAN  Tolmek snipped out section (3,2) to (11,2) inclusive (col, row)"},
  };
  for (const Case& k : cases) {
    ResetStore();
    LoadFrame(k.rows, k.cols, [](int, int) { return 0.0; });
    LoadHeader(k.cols, k.rows);
    SetCorners(k.c1, k.r1, k.c2, k.r2);
    ASSERT_TRUE(SnipFrame());
    EXPECT_EQ(HeaderCard[0][4], k.naxis1);
    EXPECT_EQ(HeaderCard[0][5], k.naxis2);
    // Ten characters for the keyword and its equals sign, twenty for the right-aligned value, two
    // for the slash and blank.
    EXPECT_EQ(HeaderCard[0][4].size(), 32u);
    EXPECT_EQ(HeaderCardCount[0], 8);
    EXPECT_EQ(HeaderCard[0][7], k.history);
    EXPECT_EQ(HeaderCard[0][8], k.overscan);
    // Only the card texts change; the fields beside them and the card positions stay.
    EXPECT_EQ(HeaderKey[0][4], "KEY4");
    EXPECT_EQ(NAxis1Card[0], 4);
    EXPECT_EQ(NAxis1[0], k.c2 - k.c1 + 1);
    EXPECT_EQ(NAxis2[0], k.r2 - k.r1 + 1);
  }
  // The loop has matched these literals to the stored cards, so this fixes the stored lengths too;
  // the second overscan text is longer than an 80-character card.
  EXPECT_EQ(std::string(cases[0].history).size(), 76u);
  EXPECT_EQ(std::string(cases[1].overscan).size(), 82u);
}

TEST_F(SnipTest, MovesTheRectangleToTheOriginAndMarksTheFrame) {
  LoadFrame(50, 80, [](int r, int c) { return r * 1000.0 + c; });
  LoadHeader(80, 50);
  BgFitted = kTrue;
  const uint32_t generation = FrameGeneration;
  SetCorners(7, 4, 61, 45);
  ASSERT_TRUE(SnipFrame());
  // Rows 4 to 45 make 42 and columns 7 to 61 make 55. Pixel (1,1) must now hold the old (4,7),
  // which is 4007.
  for (int r = 1; r <= 42; ++r)
    for (int c = 1; c <= 55; ++c) ASSERT_EQ(Frame2D[r][c], (r + 3) * 1000.0 + (c + 6)) << r << "," << c;
  // Beyond the new extent the old values stay.
  EXPECT_EQ(Frame2D[43][1], 43 * 1000.0 + 1);
  EXPECT_EQ(Frame2D[1][56], 1000.0 + 56);
  EXPECT_EQ(Trimmed, kTrue);
  EXPECT_EQ(BgFitted, kFalse);
  EXPECT_NE(FrameGeneration, generation);
  EXPECT_EQ(port.Enabled("frmMain", "Command1"), 0);
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(SnipTest, WholeFrameKeepsEveryPixelAndStillAddsTheCards) {
  LoadFrame(30, 45, [](int r, int c) { return r * 0.5 - c; });
  LoadHeader(45, 30);
  SetCorners(1, 1, 45, 30);
  ASSERT_TRUE(SnipFrame());
  for (int r = 1; r <= 30; ++r)
    for (int c = 1; c <= 45; ++c) ASSERT_EQ(Frame2D[r][c], r * 0.5 - c);
  EXPECT_EQ(HeaderCard[0][4], "NAXIS1  =                   45/ ");
  EXPECT_EQ(HeaderCardCount[0], 8);
  EXPECT_EQ(Trimmed, kTrue);
}

// No room for both cards: refused before anything is cut; 198 cards still fit.
TEST_F(SnipTest, FullHeaderIsRefusedBeforeTheCut) {
  // A snip needs two cards and the limit is 200: 198 ends exactly there, while 199 would need 201.
  for (int count : {199, 200, 198}) {
    ResetStore();
    port.messages.clear();
    LoadFrame(10, 20, [](int r, int c) { return r * 100.0 + c; });
    LoadHeader(20, 10);
    HeaderCardCount[0] = static_cast<int16_t>(count);
    BgFitted = kTrue;
    SetCorners(2, 2, 10, 9);
    const bool done = SnipFrame();
    if (count == 198) {
      EXPECT_TRUE(done);
      EXPECT_EQ(HeaderCardCount[0], 200);
      EXPECT_TRUE(port.messages.empty());
      continue;
    }
    EXPECT_FALSE(done) << count;
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0], kSnipHeaderFull);
    EXPECT_EQ(HeaderCardCount[0], count);
    EXPECT_EQ(NAxis1[0], 20);
    // A cut starting at (2,2) would have put 202 here.
    EXPECT_EQ(Frame2D[1][1], 101);
    EXPECT_EQ(HeaderCard[0][4], IntegerCard("NAXIS1", 20) + "old comment");
    EXPECT_EQ(Trimmed, kFalse);
    EXPECT_EQ(BgFitted, kTrue);
    EXPECT_EQ(port.Enabled("frmMain", "Command1"), -1);
  }
}

TEST_F(SnipTest, CornersOutsideTheFrameChangeNothing) {
  // Each case breaks one rule for a frame of 20 columns and 10 rows: a corner at 0, a first corner
  // beyond the second, or a second corner one past the edge.
  struct Corners {
    int c1, r1, c2, r2;
  } cases[] = {{0, 1, 5, 5}, {1, 0, 5, 5}, {6, 1, 5, 5}, {1, 6, 5, 5}, {1, 1, 21, 5}, {1, 1, 5, 11}};
  for (const Corners& k : cases) {
    LoadFrame(10, 20, [](int r, int c) { return r * 100.0 + c; });
    LoadHeader(20, 10);
    SetCorners(k.c1, k.r1, k.c2, k.r2);
    EXPECT_FALSE(SnipFrame());
    EXPECT_EQ(NAxis1[0], 20);
    EXPECT_EQ(HeaderCardCount[0], 6);
    EXPECT_EQ(Frame2D[1][1], 101);
  }
  EXPECT_EQ(Trimmed, kFalse);
}

// fitsverify reads a file whose header carries the snipped cards (padded to 80 characters as
// the writer does): the NAXISn values must be in fixed format.
TEST_F(SnipTest, SnippedHeaderPassesFitsverify) {
  REQUIRE_FITSVERIFY();
  TempDir dir;
  for (int rows : {140, 7, 500}) {
    LoadFrame(rows, 1000, [](int, int) { return 0.0; });
    LoadHeader(1000, rows);
    HeaderCardCount[0] = 5;  // no OBJECT card
    // The store is not reset in this loop, so the mark left by the previous pass is cleared by
    // hand.
    Trimmed = kFalse;
    SetCorners(1, 1, 999, rows);
    ASSERT_TRUE(SnipFrame());
    std::string header;
    for (int i = 1; i <= HeaderCardCount[0]; ++i) {
      std::string card = HeaderCard[0][i];
      card.resize(80, ' ');
      header += card;
    }
    header += std::string("END").append(77, ' ');
    header.resize(2880 * ((header.size() + 2879) / 2880), ' ');
    // BITPIX -64 means 8 bytes a pixel: 999 columns by 7 rows take 55944 bytes, which the next
    // line rounds up to 20 blocks of 2880, or 57600.
    std::string data(static_cast<size_t>(999) * rows * 8, '\0');
    data.resize(2880 * ((data.size() + 2879) / 2880), '\0');
    WriteFile(dir.File("snipped.fits"), header + data);
    std::string out;
    // With -e fitsverify leaves warnings out, so the status rests on errors.
    int status = ::tolmek::test::Run({"/usr/bin/fitsverify", "-q", "-e", dir.File("snipped.fits")}, &out);
    EXPECT_EQ(status, 0) << "rows " << rows << ": " << out;
  }
}

}  // namespace
