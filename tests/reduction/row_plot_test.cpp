// The row plot's engine: the refusal of a row, the axes, the pointer mapping and the zap markers,
// the zoom clicks, the zap's neighbour windows and its undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/convert.h"
#include "core/plotframe.h"
#include "core/store.h"
#include "reduction/row_plot.h"
#include "reduction_test.h"

using namespace tolmek;

namespace {

// Every column different, with a fraction, so that a mean of the wrong columns shows.
double Value(int r, int c) { return 1000.125 + 7.5 * c + 3 * (c % 5) + r / 3.0; }

class RowPlot : public test::ReductionTest {
 protected:
  void SetUp() override {
    ReductionTest::SetUp();
    ResetPlotFrame();
    RowFormWidth = 14000;
    RowFormHeight = 6000;
  }
  // Row `row` shown in full and plotted, as the window leaves it.
  void Shown(int rows, int cols, int row) {
    LoadFrame(rows, cols, Value);
    CurRow = static_cast<int16_t>(row);
    ZoomFirstCol = 1;
    ZoomLastCol = static_cast<int16_t>(cols);
    ASSERT_EQ(PrepareRowPlot(), RowPlotChoice::kDraw);
    LastRow = CurRow;
  }
  static void Select(int lo, int hi) {
    ZapSelected = kTrue;
    ZapLo = static_cast<int16_t>(lo);
    ZapHi = static_cast<int16_t>(hi);
  }
  static std::vector<double> Row(int r, int cols) { return std::vector<double>(Frame2D[r] + 1, Frame2D[r] + cols + 1); }
  // Where the middle of column c stands in the box, twips.
  static double Middle(double c) { return RowLeft + (c - 0.5 - RowXMin) / RowXSpan * RowWidth; }
};

TEST_F(RowPlot, ZapTakesTheMeanOfTheWindowsBesideTheRange) {
  struct Case {
    const char* name;
    int cols, lo, hi;
    std::string width, widthAfter;
    std::vector<int> averaged;  // empty: refused
    std::string message;
  };
  const std::vector<int> around100 = {96, 97, 98, 102, 103, 104};
  std::vector<int> allBut99To101;
  for (int c = 1; c <= 200; ++c)
    if (c < 99 || c > 101) allBut99To101.push_back(c);
  const Case cases[] = {
      {"column 100, width 3", 200, 100, 100, "3", "3", around100, ""},
      {"width 0 becomes 3", 200, 100, 100, "0", "3", around100, ""},
      {"width 2.5 halves to even", 200, 100, 100, " 2.5 ", " 2.5 ", {97, 98, 102, 103}, ""},
      {"width 5", 200, 100, 100, "5", "5", {94, 95, 96, 97, 98, 102, 103, 104, 105, 106}, ""},
      {"a run of four", 200, 50, 53, "2", "2", {47, 48, 55, 56}, ""},
      {"column 2: the right window only", 200, 2, 2, "3", "3", {4, 5, 6}, ""},
      {"the last column: the left window only", 200, 200, 200, "3", "3", {196, 197, 198}, ""},
      {"a width beyond the row takes the rest of it", 200, 100, 100, "32767", "32767", allBut99To101, ""},
      {"a width past 16 bits", 200, 100, 100, "1E6", "1E6", allBut99To101, ""},
      {"negative width", 200, 100, 100, "-1", "-1", {}, kBadZapWidth},
      {"not a number", 200, 100, 100, "abc", "abc", {}, kBadZapWidth},
      {"a number and more", 200, 100, 100, "3x", "3x", {}, kBadZapWidth},
      {"empty", 200, 100, 100, "", "", {}, kBadZapWidth},
      {"no column beside a short row's selection", 5, 2, 4, "3", "3", {}, kNoZapNeighbours},
      {"the whole row", 200, 1, 200, "0", "3", {}, kNoZapNeighbours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port.messages.clear();
    Shown(4, c.cols, 2);
    UndoValid = kFalse;
    const std::vector<double> before = Row(2, c.cols);
    Select(c.lo, c.hi);
    std::string width = c.width;
    const bool zapped = ZapSelection(width);
    EXPECT_EQ(width, c.widthAfter);
    EXPECT_EQ(zapped, !c.averaged.empty());
    if (c.averaged.empty()) {
      EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(Row(2, c.cols), before);
      EXPECT_EQ(ZapSelected, kTrue);  // the selection stays for another try
      EXPECT_EQ(UndoValid, kFalse);
      continue;
    }
    EXPECT_TRUE(port.messages.empty());
    double sum = 0;
    for (int col : c.averaged) sum += before[col - 1];
    const double mean = sum / c.averaged.size();
    for (int col = 1; col <= c.cols; ++col) {
      const bool zap = col >= c.lo && col <= c.hi;
      EXPECT_EQ(Frame2D[2][col], zap ? mean : before[col - 1]) << col;
      if (zap) {
        EXPECT_EQ(ZapBackup[col], before[col - 1]) << col;
      }
    }
    for (int r : {1, 3}) EXPECT_EQ(Frame2D[r][c.lo], Value(r, c.lo));
    EXPECT_EQ(UndoLo, c.lo);
    EXPECT_EQ(UndoHi, c.hi);
    EXPECT_EQ(ZapSelected, kFalse);
    EXPECT_EQ(ZapLo, 32200);
    EXPECT_EQ(ZapHi, -32200);
  }

  // Nothing selected: nothing happens, and nothing is said.
  port.messages.clear();
  Shown(4, 200, 2);
  ZapSelected = kFalse;
  std::string width = "0";
  EXPECT_FALSE(ZapSelection(width));
  EXPECT_EQ(width, "0");
  EXPECT_TRUE(port.messages.empty());
}

TEST_F(RowPlot, UndoRestoresExactlyAndOnlyWhereTheZapWasMade) {
  Shown(10, 300, 5);
  const std::vector<double> original = Row(5, 300);
  Select(120, 122);
  std::string width = "3";
  ASSERT_TRUE(ZapSelection(width));
  const std::vector<double> zapped = Row(5, 300);
  ASSERT_NE(zapped, original);

  // Right after the zap: back to the very same bits; a second undo writes them again.
  Select(10, 12);
  EXPECT_TRUE(UndoZap());
  EXPECT_EQ(std::memcmp(Frame2D[5] + 1, original.data(), 300 * sizeof(double)), 0);
  EXPECT_EQ(ZapSelected, kFalse);
  EXPECT_EQ(ZapLo, 32200);
  Frame2D[5][121] = 1;
  EXPECT_TRUE(UndoZap());
  EXPECT_EQ(Frame2D[5][121], original[120]);

  // Another row shown: nothing is written, there or anywhere.
  Select(120, 122);
  ASSERT_TRUE(ZapSelection(width));
  const std::vector<double> row6 = Row(6, 300);
  CurRow = 6;
  EXPECT_FALSE(UndoZap());
  EXPECT_EQ(Row(6, 300), row6);
  EXPECT_EQ(Row(5, 300), zapped);
  // Back on the zapped row the undo is good again.
  CurRow = 5;
  EXPECT_TRUE(UndoZap());
  EXPECT_EQ(Row(5, 300), original);

  // A new frame (a read, a snip, a repair): the backup belongs to the old one.
  Select(120, 122);
  ASSERT_TRUE(ZapSelection(width));
  ++FrameGeneration;
  EXPECT_FALSE(UndoZap());
  EXPECT_EQ(Row(5, 300), zapped);

  // Before any zap there is nothing to undo.
  ResetStore();
  LoadFrame(10, 300, Value);
  CurRow = 5;
  EXPECT_FALSE(UndoZap());
  EXPECT_EQ(Row(5, 300), original);
  EXPECT_EQ(Frame2D[5][0], 0);
}

TEST_F(RowPlot, RowsBelow100AreRefusedBackToTheLastRowDrawn) {
  struct Case {
    const char* name;
    int rows;
    int curRow, lastRow;  // before
    int zoomFirst, zoomLast;
    int lowCol;
    double low;  // the value put into row curRow (held to the frame), column lowCol
    RowPlotChoice choice;
    int curRowAfter;
  };
  const Case cases[] = {
      {"99.5 is refused", 10, 4, 3, 1, 20, 7, 99.5, RowPlotChoice::kRefused, 3},
      {"100 is drawn", 10, 4, 3, 1, 20, 7, 100, RowPlotChoice::kDraw, 4},
      {"outside the zoomed part too", 10, 4, 3, 10, 20, 2, 99.5, RowPlotChoice::kRefused, 3},
      {"no row drawn yet", 10, 4, 0, 1, 20, 7, 50, RowPlotChoice::kRefused, 4},
      {"the last row drawn is beyond this frame", 10, 4, 30, 1, 20, 7, 50, RowPlotChoice::kRefused, 4},
      {"row 0 becomes row 1", 10, 0, 0, 1, 20, 7, 50, RowPlotChoice::kRefused, 1},
      {"a row past the frame becomes its last", 10, 99, 0, 1, 20, 7, 50, RowPlotChoice::kRefused, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadFrame(c.rows, 20, Value);
    CurRow = static_cast<int16_t>(c.curRow);
    LastRow = static_cast<int16_t>(c.lastRow);
    ZoomFirstCol = static_cast<int16_t>(c.zoomFirst);
    ZoomLastCol = static_cast<int16_t>(c.zoomLast);
    Frame2D[std::clamp(c.curRow, 1, c.rows)][c.lowCol] = c.low;
    EXPECT_EQ(PrepareRowPlot(), c.choice);
    EXPECT_EQ(CurRow, c.curRowAfter);
    EXPECT_EQ(RowXMin, c.zoomFirst - 1);
    EXPECT_EQ(RowXMax, c.zoomLast);
  }
}

TEST_F(RowPlot, AxesSpanTheWholeRowAndTheZoomStaysInIt) {
  struct Case {
    const char* name;
    int cols;
    double (*value)(int c);
    int zoomFirst, zoomLast;
    RowPlotChoice choice;
    double yMin, yMax;
    int firstAfter, lastAfter;
  };
  const Case cases[] = {
      // 123 .. 4567 over the whole row; the zoomed columns hold only 123 .. 1000.
      {"zoomed: the extremes of the whole row", 20, [](int c) { return c == 15 ? 4567.0 : c == 3 ? 123.0 : 1000.0; },
       1, 10, RowPlotChoice::kDraw, 100, 5000, 1, 10},
      {"all above 99999: scaled from 99999", 20, [](int c) { return 150000.0 + c; }, 1, 20, RowPlotChoice::kDraw,
       89000, AxisHighLimit(150020), 1, 20},
      {"a zoom left over from a wider frame", 20, [](int) { return 500.0; }, 15, 40, RowPlotChoice::kDraw, 400, 600, 15,
       20},
      {"a zoom wholly beyond the frame", 20, [](int) { return 500.0; }, 30, 40, RowPlotChoice::kDraw, 400, 600, 1, 20},
      {"one column is not plotted", 1, [](int) { return 500.0; }, 1, 1, RowPlotChoice::kNothing, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowYMin = RowYMax = 0;
    LoadFrame(10, c.cols, [&c](int, int col) { return c.value(col); });
    CurRow = 5;
    ZoomFirstCol = static_cast<int16_t>(c.zoomFirst);
    ZoomLastCol = static_cast<int16_t>(c.zoomLast);
    EXPECT_EQ(PrepareRowPlot(), c.choice);
    EXPECT_EQ(RowYMin, c.yMin);
    EXPECT_EQ(RowYMax, c.yMax);
    EXPECT_EQ(ZoomFirstCol, c.firstAfter);
    EXPECT_EQ(ZoomLastCol, c.lastAfter);
    EXPECT_EQ(RowXSpan, c.lastAfter - c.firstAfter + 1);
  }
  // The box of the stored size: both sides counted.
  EXPECT_EQ(RowLeft, 800);
  EXPECT_EQ(RowRight, 13585);
  EXPECT_EQ(RowWidth, 12786);
  EXPECT_EQ(RowTop, 300);
  EXPECT_EQ(RowBottom, 3950);
  EXPECT_EQ(RowHeight, 3651);
}

TEST_F(RowPlot, PointerMappingAndZapMarkers) {
  Shown(10, 20, 5);
  // x: the box's left edge is RowXMin; the column under the pointer counts from 1.
  EXPECT_DOUBLE_EQ(RowScreenToX(800), 0);
  EXPECT_DOUBLE_EQ(RowScreenToX(800 + 12786 / 2.0), 10);
  EXPECT_EQ(RowPointerColumn(801), 1);
  EXPECT_EQ(RowPointerColumn(Middle(14)), 14);
  EXPECT_EQ(RowPointerColumn(13584), 20);
  // y: the box's bottom is RowYMin, its height counted with both edges.
  EXPECT_DOUBLE_EQ(RowScreenToY(3950), RowYMin);
  EXPECT_DOUBLE_EQ(RowScreenToY(3950 - 3651), RowYMax);

  // Right clicks on 10, then 14, then 12 select 10 to 14.
  EmptyZapRangeAtLoad();
  for (int c : {10, 14, 12}) EXPECT_TRUE(RowZapClick(Middle(c), 2000)) << c;
  EXPECT_EQ(ZapSelected, kTrue);
  EXPECT_EQ(ZapLo, 10);
  EXPECT_EQ(ZapHi, 14);
  // The markers: the left edge of column 10, the right edge of column 14.
  EXPECT_EQ(ZapMarkLeft(), CInt(800 + 12786 * 9 / 20.0));
  EXPECT_EQ(ZapMarkRight(), CInt(800 + 12786 * 14 / 20.0));

  // Off the box (or on its edge) nothing is selected.
  EmptyZapRange();
  ZapSelected = kFalse;
  const std::vector<std::pair<double, double>> off = {{700, 2000}, {13700, 2000}, {5000, 200},
                                                      {5000, 4500}, {800, 2000}, {5000, 3950}};
  for (auto [x, y] : off)
    EXPECT_FALSE(RowZapClick(x, y)) << x << " " << y;
  EXPECT_EQ(ZapSelected, kFalse);
  EXPECT_EQ(ZapLo, 32200);

  // A box left over from a wider frame: columns beyond this one select nothing.
  ZoomFirstCol = 1;
  ZoomLastCol = 40;
  RowXMax = 40;
  RowXSpan = 40;
  EXPECT_FALSE(RowZapClick(800 + 12786 * 0.75, 2000));
  EXPECT_TRUE(RowZapClick(800 + 12786 * 0.24, 2000));
  EXPECT_EQ(ZapLo, 10);
}

TEST_F(RowPlot, TwoClickZoomTakesTheColumnsInEitherOrder) {
  struct Case {
    const char* name;
    double first, second;
    ZoomClick second_result;
    int zoomFirst, zoomLast;
  };
  const Case cases[] = {
      {"400 then 300", 400.2, 299.8, ZoomClick::kZoomed, 300, 400},
      {"300 then 400", 300.4, 399.6, ZoomClick::kZoomed, 300, 400},
      {"the same column twice", 300.2, 299.7, ZoomClick::kIgnored, 1, 1748},
      {"off the row on both sides", -40, 1800, ZoomClick::kZoomed, 1, 1748},
      {"two neighbours", 5, 6, ZoomClick::kZoomed, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown(10, 1748, 5);
    ZoomFirstPending = kTrue;
    EXPECT_EQ(RowZoomClick(c.first), ZoomClick::kMarked);
    EXPECT_EQ(ZoomFirstPending, kFalse);
    EXPECT_EQ(RowZoomClick(c.second), c.second_result);
    EXPECT_EQ(ZoomFirstPending, c.second_result == ZoomClick::kZoomed ? kTrue : kFalse);
    EXPECT_EQ(ZoomFirstCol, c.zoomFirst);
    EXPECT_EQ(ZoomLastCol, c.zoomLast);
    // The scroll bar's steps never fall below 1.
    const ZoomScroll s = ZoomScrollSteps();
    EXPECT_EQ(s.small, std::max<int>(1, CInt((c.zoomLast - c.zoomFirst) / 10.0)));
    EXPECT_EQ(s.large, std::max(1, c.zoomLast - c.zoomFirst));
    EXPECT_FALSE(s.range || s.value);
  }
}

}  // namespace

namespace {

TEST_F(RowPlot, XAxisFollowsTheZoom) {
  ZoomFirstCol = 11;
  ZoomLastCol = 40;
  SetRowXAxis();
  EXPECT_EQ(RowXMin, 10);
  EXPECT_EQ(RowXMax, 40);
  EXPECT_EQ(RowXSpan, 30);
}

}  // namespace
