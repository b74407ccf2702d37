/*
 * Exercises the plot of one frame column: its axes, the conversions between rows or values and
 * screen units, the clicks that choose an aperture and two background ranges, and the drawing of
 * both with the background fit. Plot state is global, so the fixture resets it before each test
 * and the case tables set it again for each case. Drawing goes to a surface that records line
 * segments. Tests pick those out by colour and shape and compare them with positions from the same
 * conversion functions, which makes the mapping checks the base for the bracket and fit checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/convert.h"
#include "core/format.h"
#include "core/plotframe.h"
#include "core/store.h"
#include "reduction/background.h"
#include "reduction/column_plot.h"
#include "reduction_test.h"
#include "support/recording_surface.h"

using namespace tolmek;
using test::RecordingSurface;

namespace {

constexpr int kBlack = 0x000000, kGreen = 0x00FF00;

// A column of 140 rows rising from 1234 to 4567 in column 5 of a 9-column frame, plotted into
// the default window size.
class ColumnPlot : public test::ReductionTest {
 protected:
  // The frame, the window size and CurCol come first because the axes are computed from them.
  // Dividing by 139 puts exactly 1234 in row 1 and 4567 in row 140.
  void SetUp() override {
    ReductionTest::SetUp();
    ResetPlotFrame();
    LoadFrame(140, 9, [](int r, int c) { return c == 5 ? 1234 + (4567.0 - 1234) * (r - 1) / 139 : 100.0 * c; });
    Frame2DMax = 4567;
    ColFormWidth = 14000;
    ColFormHeight = 6000;
    CurCol = 5;
    ASSERT_TRUE(SetColumnXAxis());
    SetColumnYAxis();
  }

  // The H-shaped brackets drawn in black: (left upright x, right upright x, level y) of each.
  static std::vector<std::vector<double>> Brackets(const RecordingSurface& s) {
    // A bracket is recognised by shape in three consecutive black segments: two uprights 200 units
    // tall, then a level line joining them 100 units above their lower ends. Changing the size or
    // the drawing order of a bracket in the plot code therefore makes it invisible here.
    std::vector<std::vector<double>> out;
    const std::vector<RecordingSurface::Seg> black = s.InColour(kBlack);
    // The window moves on by one segment at a time, so other black lines before or after a bracket
    // do not hide it. Writing the bound as i + 2 < size keeps the unsigned arithmetic from
    // wrapping when fewer than three segments exist.
    for (size_t i = 0; i + 2 < black.size(); ++i) {
      const auto &a = black[i], &b = black[i + 1], &h = black[i + 2];
      if (a.x1 == a.x2 && b.x1 == b.x2 && a.y1 - a.y2 == 200 && b.y1 - b.y2 == 200 && h.y1 == h.y2 &&
          h.x1 == a.x1 && h.x2 == b.x1 && h.y1 == a.y1 - 100)
        out.push_back({a.x1, b.x1, h.y1});
    }
    return out;
  }
  // Expected positions are rounded with CInt, since the results are compared exactly with the
  // recorded coordinates.
  static std::vector<double> BracketOf(int a, int b, double v) {
    return {static_cast<double>(CInt(ColumnXToScreen(a))), static_cast<double>(CInt(ColumnXToScreen(b))),
            static_cast<double>(CInt(ColumnYToScreen(v)))};
  }
};

TEST_F(ColumnPlot, AxesFromTheColumnOrTheWholeFrame) {
  EXPECT_EQ(ColXMin, 1);
  EXPECT_EQ(ColXMax, 140);
  EXPECT_EQ(ColXSpan, 140);
  EXPECT_EQ(ColLeft, 800);
  EXPECT_EQ(ColRight, 13585);
  EXPECT_EQ(ColWidth, 12786);  // Right - Left + 1
  EXPECT_EQ(ColTop, 300);
  EXPECT_EQ(ColBottom, 3950);
  EXPECT_EQ(ColHeight, 3650);  // Bottom - Top
  // The limits are widened outward from the data: 1234 goes down to 1000 and 4567 up to 5000.
  EXPECT_EQ(ColYMin, 1000);
  EXPECT_EQ(ColYMax, 5000);
  EXPECT_EQ(ColYRange, 4000);

  struct Case {
    const char* name;
    int16_t fixed;
    double frameMax, columnValue;
    double yMin, yMax;
  };
  // In the last case the column's 150000 never falls below 99999, where the search for the minimum
  // starts, so the lower limit comes from 99999 and not from the data.
  const Case cases[] = {
      {"fixed: 0 to the frame's top", kTrue, 4567, 3, 0, 5000},
      {"auto, negative column: the top becomes 1", kFalse, 4567, -37, -39, 1},
      {"fixed, negative frame: the top becomes 1", kTrue, -37, -37, 0, 1},
      {"auto, every value above the start minimum", kFalse, 200000, 150000, AxisLowLimit(99999),
       AxisHighLimit(150000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int r = 1; r <= 140; ++r) Frame2D[r][5] = c.columnValue;
    Frame2DMax = c.frameMax;
    ColFixedScale = c.fixed;
    SetColumnYAxis();
    EXPECT_EQ(ColYMin, c.yMin);
    EXPECT_EQ(ColYMax, c.yMax);
    EXPECT_EQ(ColYRange, c.yMax - c.yMin);
    // The fixed-scale top follows the frame maximum in every case, also when the automatic scale
    // is in use.
    EXPECT_EQ(ColFixedYMax, AxisHighLimit(c.frameMax));
  }

  // A column beyond a trimmed frame is held to its last column; a frame of one row is not plotted.
  CurCol = 20;
  EXPECT_TRUE(SetColumnXAxis());
  EXPECT_EQ(CurCol, 9);
  NAxis2[0] = 1;
  EXPECT_FALSE(SetColumnXAxis());
}

TEST_F(ColumnPlot, MappingsAndReadOuts) {
  for (double r : {1.0, 37.0, 70.5, 140.0}) {
    // Row 1 lies on the left edge, and row 140 one row's width short of the full 12786 units. The
    // way back may be off by the rows in one screen unit, 140 / 12786 or about 0.011, because the
    // position was rounded.
    EXPECT_DOUBLE_EQ(ColumnXToScreen(r), 800 + (r - 1) / 140 * 12786) << r;
    EXPECT_NEAR(ColumnScreenToX(CInt(ColumnXToScreen(r))), r, 140.0 / 12786) << r;
  }
  for (double v : {1000.0, 2345.0, 5000.0}) {
    EXPECT_DOUBLE_EQ(ColumnYToScreen(v), 3950 - (v - 1000) / 4000 * 3650) << v;
    EXPECT_NEAR(ColumnScreenToY(CInt(ColumnYToScreen(v))), v, 4000.0 / 3650) << v;
  }
  // The row read-out names the step under the pointer (over Right - Left, not Width); the value
  // read-out the y-axis value with 3 decimals in 8 characters.
  EXPECT_EQ(ColumnRowReadout(ColumnXToScreen(41.5)), "41");
  EXPECT_EQ(ColumnRowReadout(801), "1");
  // 3700 / 12785 * 140 is 40.5, cut to 40, and rows count from 1.
  EXPECT_EQ(ColumnRowReadout(4500), "41");  // Fix((4500 - 800) / 12785 * 140) + 1
  EXPECT_EQ(ColumnValueReadout(1500), FormatFixed(1000 + (3950.0 - 1500) / 3650 * 4000, 8, 3));
  EXPECT_EQ(ColumnValueReadout(3950), FormatFixed(1000, 8, 3));
}

TEST_F(ColumnPlot, ClicksMakeTheRangesAndDrawEachBracketAsItCompletes) {
  enum Kind { kL, kR };
  struct Click {
    Kind kind;
    double row;  // left: the read-out's row; right: a row whose step begins at the click
    // Counts add up over a case, because the surface is not cleared between clicks.
    int bracketsAfter;
  };
  struct Case {
    const char* name;
    std::vector<Click> clicks;
    // The state ends at 2 after a complete aperture and at -1 once four background clicks are in;
    // the count is the number of background clicks taken.
    int apLo, apHi, lo1, hi1, lo2, hi2, state, count;
  };
  // The two clicks of a range may come in either order and are stored low to high. After the
  // fourth background click both kinds are ignored, yet an aperture finished earlier keeps its
  // rows, as the interleaved case shows with 60 to 70.
  const Case cases[] = {
      {"aperture from the higher row", {{kL, 70, 0}, {kL, 60, 1}}, 60, 70, 0, 0, 0, 0, 2, 0},
      {"ranges from the higher rows, then left clicks ignored",
       {{kR, 30, 0}, {kR, 10, 1}, {kR, 130, 1}, {kR, 100, 2}, {kL, 70, 2}, {kL, 60, 2}, {kR, 50, 2}},
       0, 0, 10, 30, 100, 130, -1, 4},
      {"interleaved, a range of one row",
       {{kL, 60, 0}, {kR, 20, 0}, {kR, 20, 1}, {kL, 70, 2}, {kR, 130, 2}, {kR, 100, 3}}, 60, 70, 20, 20, 100, 130,
       -1, 4},
      {"rows beyond the frame are held to it", {{kL, 0, 0}, {kL, 900, 1}, {kR, -40, 1}, {kR, 400, 2}}, 1, 140, 1, 140,
       0, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetColumnState();
    ClearColumnRanges();
    RecordingSurface s;
    for (const Click& k : c.clicks) {
      // A left click takes its row and value as read-out text, a right click as screen
      // coordinates, so the two are fed differently.
      if (k.kind == kL)
        ColumnLeftClick(s, TrimmedTextForm(k.row), "1350");
      else
        ColumnRightClick(s, ColumnXToScreen(k.row), ColumnYToScreen(1100));
      EXPECT_EQ(static_cast<int>(Brackets(s).size()), k.bracketsAfter);
    }
    EXPECT_EQ(ApertureLo, c.apLo);
    EXPECT_EQ(ApertureHi, c.apHi);
    EXPECT_EQ(BgLo1, c.lo1);
    EXPECT_EQ(BgHi1, c.hi1);
    EXPECT_EQ(BgLo2, c.lo2);
    EXPECT_EQ(BgHi2, c.hi2);
    EXPECT_EQ(ApertureState, c.state);
    EXPECT_EQ(BgClicks, c.count);
    EXPECT_EQ(ColumnRangesComplete(), c.count == 4);
    if (c.clicks.front().kind == kL) {
      EXPECT_EQ(ApertureMarkY, 1350);
    } else {
      // The height comes back through the screen mapping, so it may differ by the value of one
      // screen unit, 4000 / 3650 or about 1.1.
      EXPECT_NEAR(BgMarkY, 1100, 4000.0 / 3650);
    }
  }

  // A frame without rows ignores every click.
  ClearColumnRanges();
  NAxis2[0] = 0;
  RecordingSurface s;
  ColumnLeftClick(s, "12", "1350");
  ColumnRightClick(s, 900, 900);
  EXPECT_EQ(ApertureState, 0);
  EXPECT_EQ(BgClicks, 0);
  EXPECT_TRUE(s.lines.empty());
}

TEST_F(ColumnPlot, PlotDrawsTheBracketsOfTheStateAndTheFitOfThePower) {
  SetRanges(60, 70, 10, 30, 100, 130);
  // Different heights keep the aperture bracket distinguishable from the background ones.
  ApertureMarkY = 4000;
  BgMarkY = 2000;
  BgMedian[5] = 1500;
  BgLineA[5] = 1200;
  BgLineB[5] = 10;
  BgParabolaC0[5] = 1100;
  BgParabolaC1[5] = 2;
  BgParabolaC2[5] = 0.1;

  struct Case {
    const char* name;
    int state, count;
    int16_t fitted, power;
    std::vector<std::vector<double>> brackets;
    size_t fitSegments;
  };
  // The parabola starts a dash at rows 1, 6, ... 136, which makes 28.
  const Case cases[] = {
      {"aperture only", 2, 0, kFalse, 0, {BracketOf(60, 70, 4000)}, 0},
      {"first range, median", 2, 2, kTrue, 0, {BracketOf(60, 70, 4000), BracketOf(10, 30, 2000)}, 1},
      {"both ranges hide the aperture, line", -1, 4, kTrue, 1, {BracketOf(10, 30, 2000), BracketOf(100, 130, 2000)}, 1},
      {"parabola in dashes every five rows", -1, 4, kTrue, 2, {BracketOf(10, 30, 2000), BracketOf(100, 130, 2000)}, 28},
      {"cubic has no model", -1, 4, kTrue, 3, {BracketOf(10, 30, 2000), BracketOf(100, 130, 2000)}, 0},
      {"not fitted", -1, 4, kFalse, 1, {BracketOf(10, 30, 2000), BracketOf(100, 130, 2000)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ApertureState = static_cast<int16_t>(c.state);
    BgClicks = static_cast<int16_t>(c.count);
    BgFitted = c.fitted;
    BgPower = c.power;
    RecordingSurface s;
    DrawColumnPlot(s);
    EXPECT_EQ(s.clears, 1);
    EXPECT_EQ(s.labels["Label3"].caption, "Row");
    EXPECT_EQ(Brackets(s), c.brackets);
    const std::vector<RecordingSurface::Seg> fit = s.InColour(kGreen);
    // Must stop the test on a mismatch, since the checks below index into the segments.
    ASSERT_EQ(fit.size(), c.fitSegments);
    for (const auto& seg : fit) EXPECT_TRUE(seg.dashed);
    EXPECT_FALSE(s.dashed);  // solid again for the box and the staircase
    if (c.power == 0 && !fit.empty()) {
      EXPECT_EQ(fit[0].x1, ColLeft);
      EXPECT_EQ(fit[0].x2, ColRight);
      EXPECT_DOUBLE_EQ(fit[0].y1, ColumnYToScreen(1500));
    }
    if (c.power == 1 && !fit.empty()) {
      // The left end takes the constant 1200 alone; the right end is 1200 + 10 * 140 = 2600.
      EXPECT_DOUBLE_EQ(fit[0].y1, ColumnYToScreen(1200));
      EXPECT_DOUBLE_EQ(fit[0].y2, ColumnYToScreen(1200 + 10 * 140));
    }
    if (c.power == 2) {
      // From r = 1, 6, 11, ... to r + 2.5 rounded halves to even: 4, 8, 14, 18, ...
      EXPECT_DOUBLE_EQ(fit[0].x1, ColumnXToScreen(1));
      EXPECT_DOUBLE_EQ(fit[0].x2, ColumnXToScreen(4));
      EXPECT_DOUBLE_EQ(fit[1].x2, ColumnXToScreen(8));
      // At row 8 the model gives 1100 + 16 + 6.4 = 1122.4.
      EXPECT_DOUBLE_EQ(fit[1].y2, ColumnYToScreen(1100 + 2 * 8 + 0.1 * 64));
    }

    // The repaint draws the same overlays over the present picture.
    RecordingSurface again;
    // A fresh surface ensures that what is counted below was drawn by the repaint alone.
    RepaintColumnPlot(again);
    EXPECT_EQ(again.clears, 0);
    EXPECT_EQ(Brackets(again), c.brackets);
    EXPECT_EQ(again.InColour(kGreen).size(), c.fitSegments);
  }

  // "Cancel" forgets the ranges and the fit, "Clear" the ranges only.
  BgFitted = kTrue;
  // The last case left four clicks and state -1, so there is something to clear; both are set
  // again below before the cancel.
  ClearColumnRanges();
  EXPECT_EQ(ApertureState, 0);
  EXPECT_EQ(BgClicks, 0);
  EXPECT_EQ(BgFitted, kTrue);
  BgClicks = 4;
  ApertureState = -1;
  CancelColumnRanges();
  EXPECT_EQ(ApertureState, 0);
  EXPECT_EQ(BgClicks, 0);
  EXPECT_EQ(BgFitted, kFalse);
}

}  // namespace
