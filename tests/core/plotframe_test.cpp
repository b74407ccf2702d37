#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "core/plotframe.h"
#include "core/store.h"
#include "support/recording_surface.h"

using namespace tolmek;

namespace {

using test::RecordingSurface;

class PlotFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStore();
    ResetPlotFrame();
  }
  // A column of n rows rising from 1234 to 4567, plotted as the column plot does.
  void PlotColumnFixture(RecordingSurface& s, int n = 140) {
    NAxis2[0] = n;
    CurCol = 5;
    for (int r = 1; r <= n; ++r) Frame2D[r][5] = 1234 + (4567.0 - 1234) * (r - 1) / (n - 1);
    ColXMin = 1;
    ColXMax = n;
    ColXSpan = n;
    ColYMin = AxisLowLimit(1234);
    ColYMax = AxisHighLimit(4567);
    ColYRange = ColYMax - ColYMin;
    ComputePlotBox(ColumnRecord(), 14000, 6000, kColumnFrame);
    DrawPlotFrame(s, ColumnRecord(), 6000, kColumnFrame, ColumnSamples());
  }
};

// Across the box through the point: the horizontal line first, then the vertical one.
TEST_F(PlotFrame, CrossHairSpansTheBox) {
  ColLeft = 800;
  ColRight = 13585;
  ColTop = 300;
  ColBottom = 3950;
  RecordingSurface s;
  s.SetColor(0, 0, 255);
  DrawCrossHair(s, ColumnRecord(), 4500, 1500);
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0].x1, 800);
  EXPECT_EQ(s.lines[0].y1, 1500);
  EXPECT_EQ(s.lines[0].x2, 13585);
  EXPECT_EQ(s.lines[0].y2, 1500);
  EXPECT_EQ(s.lines[1].x1, 4500);
  EXPECT_EQ(s.lines[1].y1, 300);
  EXPECT_EQ(s.lines[1].x2, 4500);
  EXPECT_EQ(s.lines[1].y2, 3950);
  EXPECT_EQ(s.InColour(0x0000FF).size(), 2u);
}

TEST(AxisLimits, Examples) {
  struct Case { double x, low, high; };
  const Case cases[] = {
      {37, 32, 42},         {123, 100, 140},          {99, 89, 109},          {1234, 1000, 1400},
      {4567, 4000, 5000},   {10, 8, 12},              {0.1, 0.09, 0.11},      {0.037, 0.032, 0.042},
      {-37, -39, -35},      {-123, -140, -100},       {0.000009, 0, 0},       {20, 15, 25},
      {50, 40, 60},         {49.9, 44, 54},           {1.5, 1.3, 1.7},        {-5, -5.2, -4.8},
      {-0.05, -0.052, -0.048}, {0.00001, 0.000009, 0.000011}, {100, 80, 120}, {1000, 800, 1200},
      {0.01, 0.009, 0.011},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(AxisLowLimit(c.x), c.low) << c.x;
    EXPECT_DOUBLE_EQ(AxisHighLimit(c.x), c.high) << c.x;
  }
}

TEST(TickRule, StepsInSinglePrecision) {
  struct Case { double span; float step; };
  const Case cases[] = {
      {140, 20}, {500, 100}, {1748, 200}, {3000, 500}, {4000, 500}, {300, 50}, {100, 20},
      {10, 2},   {1, 0.2f},
      // The power of ten is single precision: 0.5 / 0.1f lies just below 5, and 0.2 / 0.1f below 2.
      {0.5, 0.05f}, {0.2, 0.02f},
      // No step for a span that is not a positive finite number.
      {0, 0}, {-3, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TickStep(c.span), c.step) << c.span;
}

TEST(TickRule, Indexes) {
  struct Case { double lo, hi; float step; int first, last; };
  const Case cases[] = {
      {1, 140, 20, 1, 7},       // the first row is 1, so 0 is not a tick
      {1000, 5000, 500, 2, 10},
      {0, 3000, 500, 0, 6},
      {-39, -35, 1, -39, -35},
      {0.1, 0.6, 0.05f, 2, 11},  // 12 * 0.05f lies above 0.6
      // The product is single precision: 3 * 0.1f rounds up to 0.30000001192, above lo; and
      // 1 / 0.1f lies just below 10.
      {0.30000001, 1, 0.1f, 3, 9},
  };
  for (const Case& c : cases) {
    TickIndexes t = TickRange(c.lo, c.hi, c.step);
    EXPECT_EQ(t.first, c.first) << c.lo << " " << c.hi;
    EXPECT_EQ(t.last, c.last) << c.lo << " " << c.hi;
  }
}

TEST_F(PlotFrame, BoxOfEachPlotAtTheDefaultSize) {
  struct Case { const FrameChoices* c; int width, height; };
  const Case cases[] = {
      {&kColumnFrame, 12786, 3650}, {&kRowFrame, 12786, 3651},     {&kContinuumFrame, 12785, 3650},
      {&kArcFrame, 12786, 3651},    {&kWLDiffFrame, 12785, 3650},
  };
  for (const Case& c : cases) {
    PlotRecord r = ArcRecord(1);
    ComputePlotBox(r, 14000, 6000, *c.c);
    EXPECT_EQ(r.Left, 800);
    EXPECT_EQ(r.Right, 13585);
    EXPECT_EQ(r.Top, 300);
    EXPECT_EQ(r.Bottom, 3950);
    EXPECT_EQ(r.Width, c.width) << c.c->xTitle;
    EXPECT_EQ(r.Height, c.height);
  }
}

TEST_F(PlotFrame, ColumnPlotOf140Rows) {
  RecordingSurface s;
  PlotColumnFixture(s);
  EXPECT_EQ(s.clears, 1);
  EXPECT_EQ(TickXFirst, 1);
  EXPECT_EQ(TickXLast, 7);
  EXPECT_EQ(TickXStep, 20);
  EXPECT_EQ(TickYFirst, 2);
  EXPECT_EQ(TickYLast, 10);
  EXPECT_EQ(TickYStep, 500);

  auto X = [](double t) { return 800 + (t - 1) / 140 * 12786; };
  auto Y = [](double v) { return 3950 - (v - 1000) / 4000 * 3650; };
  std::vector<double> xs = s.Grid(true), ys = s.Grid(false);
  ASSERT_EQ(xs.size(), 7u);
  for (int k = 1; k <= 7; ++k) EXPECT_DOUBLE_EQ(xs[k - 1], X(20 * k));
  ASSERT_EQ(ys.size(), 9u);
  for (int k = 2; k <= 10; ++k) EXPECT_DOUBLE_EQ(ys[k - 2], Y(500 * k));

  struct L { const char* name; double left, top; const char* caption; };
  const L expected[] = {
      {"Label1", X(20) - 200, 4000, " 20"},  {"Label2", X(140) - 200, 4000, " 140"},
      {"Label3", 12600, 4200, "Row"},        {"Label4", 0, Y(5000) - 100, "5000.0"},
      {"Label8", 0, Y(1000) - 100, "1000.0"}, {"Label6", 0, 300 + 0.6 * 3650, " 500"},
  };
  for (const L& l : expected) {
    ASSERT_EQ(s.labels.count(l.name), 1u) << l.name;
    EXPECT_DOUBLE_EQ(s.labels[l.name].left, l.left) << l.name;
    EXPECT_DOUBLE_EQ(s.labels[l.name].top, l.top) << l.name;
    EXPECT_EQ(s.labels[l.name].caption, l.caption) << l.name;
  }

  // The staircase: 140 steps and 139 risers, row r from X(r) to X(r + 1), and the box drawn before it.
  std::vector<RecordingSurface::Seg> red = s.Red();
  ASSERT_EQ(red.size(), 279u);
  EXPECT_DOUBLE_EQ(red[0].x1, 800);
  EXPECT_DOUBLE_EQ(red[0].y1, Y(1234));
  EXPECT_DOUBLE_EQ(red[0].x2, X(2));
  EXPECT_DOUBLE_EQ(red.back().x2, 800 + 12786.0);
  EXPECT_NEAR(red.back().y2, Y(4567), 1e-9);
  EXPECT_EQ(s.lines[s.lines.size() - 280].rgb, 0);  // last side of the box
  EXPECT_EQ(s.rgb, 0xFF0000);                       // the colour is left red
}

TEST_F(PlotFrame, TicksOnTheBoxEdgeAreDrawnAndOneTwipOutsideSkipped) {
  // Continuum: XMin 0, XSpan N and Width R - L: the tick at N stands on the right edge.
  RecordingSurface a;
  ContXMin = 0;
  ContXMax = ContXSpan = 3000;
  ContYMin = 0;
  ContYMax = ContYRange = 5000;
  ComputePlotBox(ContinuumRecord(), 14000, 6000, kContinuumFrame);
  DrawPlotFrame(a, ContinuumRecord(), 6000, kContinuumFrame, {});
  std::vector<double> xs = a.Grid(true), ys = a.Grid(false);
  ASSERT_EQ(xs.size(), 7u);
  EXPECT_EQ(xs.front(), 800);
  EXPECT_EQ(xs.back(), 13585);
  ASSERT_EQ(ys.size(), 6u);  // 0 on the bottom edge and 5000 on the top edge
  EXPECT_EQ(ys.front(), 3950);
  EXPECT_EQ(ys.back(), 300);

  // Row: Width R - L + 1 puts the tick at XMax one twip right of the box, and it is skipped.
  RecordingSurface b;
  RowXMin = 0;
  RowXMax = RowXSpan = 3000;
  RowYMin = 0;
  RowYMax = RowYRange = 5000;
  ComputePlotBox(RowRecord(), 14000, 6000, kRowFrame);
  DrawPlotFrame(b, RowRecord(), 6000, kRowFrame, {});
  xs = b.Grid(true);
  ASSERT_EQ(xs.size(), 6u);
  EXPECT_EQ(xs.back(), 800 + 2500.0 / 3000 * 12786);
  EXPECT_EQ(b.labels["Label2"].caption, " 3000");  // the label still shows the last tick index
  EXPECT_EQ(b.Grid(false).size(), 5u);             // 5000 lies one twip above the box
}

TEST_F(PlotFrame, DegenerateAxesFallBackToADefaultRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case { const char* what; double lo, hi, range; };
  const Case cases[] = {
      {"all data at zero", 0, 0, 0},
      {"no lines: start values", AxisLowLimit(99999), AxisHighLimit(-99999), AxisHighLimit(-99999) - AxisLowLimit(99999)},
      {"not a number", nan, nan, nan},
      {"infinite maximum", 0, inf, inf},
      {"span too small for a single step", 0, 1e-300, 1e-300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSurface s;
    NAxis1[1] = 4;
    for (int i = 1; i <= 4; ++i) Spec[1][i] = 0;
    PlotRecord r = ArcRecord(1);
    r.XMin = 1;
    r.XMax = r.XSpan = 4;
    r.YMin = c.lo;
    r.YMax = c.hi;
    r.YRange = c.range;
    ComputePlotBox(r, 14000, 6000, kArcFrame);
    DrawPlotFrame(s, r, 6000, kArcFrame, SpectrumSamples(1));
    EXPECT_EQ(r.YMin, 0);
    EXPECT_EQ(r.YMax, 1);
    EXPECT_EQ(r.YRange, 1);
    for (const auto& l : s.lines)
      ASSERT_TRUE(std::isfinite(l.x1) && std::isfinite(l.y1) && std::isfinite(l.x2) && std::isfinite(l.y2));
    for (const auto& [name, l] : s.labels) ASSERT_TRUE(std::isfinite(l.left) && std::isfinite(l.top)) << name;
    EXPECT_EQ(s.labels["Label6"].caption, " .2");
    EXPECT_EQ(s.labels["Label4"].caption, "      1");
    // 0 ... 0.8: 1 / 0.2f lies just below 5, so the tick at 1 is not among them.
    EXPECT_EQ(s.Grid(false).size(), 5u);
    EXPECT_EQ(s.Red().size(), 7u);
    EXPECT_DOUBLE_EQ(s.Red()[0].y1, 3950);  // zeros on the bottom edge
  }
}

TEST_F(PlotFrame, RepaintUsesTheTicksOfThePlotDrawnLast) {
  // A row plot of 1000 columns with values 0 to 2000, then the column plot.
  RecordingSurface row;
  NAxis1[0] = 1000;
  CurRow = 3;
  ZoomFirstCol = 1;
  ZoomLastCol = 1000;
  for (int c = 1; c <= 1000; ++c) Frame2D[3][c] = 2 * c;
  RowXMin = 0;
  RowXMax = 1000;
  RowXSpan = 1000;
  RowYMin = 0;
  RowYMax = 2000;
  RowYRange = 2000;
  ComputePlotBox(RowRecord(), 14000, 6000, kRowFrame);
  DrawPlotFrame(row, RowRecord(), 6000, kRowFrame, RowSamples());
  EXPECT_EQ(TickXStep, 200);

  RecordingSurface col;
  PlotColumnFixture(col);

  RecordingSurface again;
  RedrawRowPlot(again);
  EXPECT_EQ(again.clears, 0);
  EXPECT_TRUE(again.labels.empty());
  // The column's x ticks 20 ... 140, mapped into the row box.
  std::vector<double> xs = again.Grid(true);
  ASSERT_EQ(xs.size(), 7u);
  for (int k = 1; k <= 7; ++k) EXPECT_DOUBLE_EQ(xs[k - 1], 800 + 20.0 * k / 1000 * 12786);
  // Of the column's y ticks 1000 ... 5000 only 1000 and 1500 lie inside the row box (2000 stands
  // one twip above its top).
  std::vector<double> ys = again.Grid(false);
  ASSERT_EQ(ys.size(), 2u);
  EXPECT_DOUBLE_EQ(ys[0], 3950 - 1000.0 / 2000 * 3651);
  EXPECT_DOUBLE_EQ(ys[1], 3950 - 1500.0 / 2000 * 3651);
  EXPECT_EQ(again.Red().size(), 1999u);  // the row staircase again, whole
}

TEST_F(PlotFrame, OverlaysComeBetweenGridAndBox) {
  RecordingSurface s;
  size_t atOverlay = 0;
  NAxis2[0] = 10;
  CurCol = 1;
  ColXMin = 1;
  ColXMax = ColXSpan = 10;
  ColYMin = 0;
  ColYMax = ColYRange = 10;
  ComputePlotBox(ColumnRecord(), 14000, 6000, kColumnFrame);
  Overlays mark = [&] {
    atOverlay = s.lines.size();
    s.SetColor(0, 0, 0);
    s.Line(1000, 1000, 2000, 1000);
  };
  DrawPlotFrame(s, ColumnRecord(), 6000, kColumnFrame, ColumnSamples(), mark);
  ASSERT_GT(atOverlay, 0u);
  EXPECT_EQ(s.labels.size(), 6u);
  // After the overlay: the 4 box sides, then only red.
  EXPECT_EQ(s.lines[atOverlay + 1].x1, 800);
  EXPECT_EQ(s.lines[atOverlay + 1].y1, 300);
  for (size_t i = atOverlay + 5; i < s.lines.size(); ++i) EXPECT_EQ(s.lines[i].rgb, 0xFF0000);
  for (size_t i = 0; i < atOverlay; ++i) EXPECT_NE(s.lines[i].rgb, 0xFF0000);

  size_t before = s.lines.size();
  RedrawColumnPlot(s, mark);
  EXPECT_EQ(atOverlay, before + 3 * 5 + 3 * 6);  // 5 x ticks and 6 y ticks of 3 lines each
}

TEST_F(PlotFrame, PointerIsACrossHairStrictlyInsideTheBox) {
  RecordingSurface s;
  PlotRecord r = ArcRecord(2);
  ComputePlotBox(r, 14000, 6000, kArcFrame);
  struct Case { double x, y; bool inside; };
  const Case cases[] = {{801, 301, true}, {800, 2000, false}, {13585, 2000, false}, {5000, 300, false},
                        {5000, 3950, false}, {13584.9, 3949.9, true}, {0, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyPointerRule(s, r, c.x, c.y), c.inside) << c.x << " " << c.y;
    EXPECT_EQ(s.pointer, c.inside ? PointerShape::kCrossHair : PointerShape::kArrow);
  }
}

}  // namespace
