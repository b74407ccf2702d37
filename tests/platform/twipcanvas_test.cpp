#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <limits>

#include "core/plotframe.h"
#include "core/store.h"
#include "frame_test_window.h"
#include "platform/TwipCanvas.h"
#include "platform/twips.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

const QColor kRed(255, 0, 0), kBlack(0, 0, 0), kGrey(192, 192, 192), kWhite(255, 255, 255), kBlue(0, 0, 255);

int P(double twips) { return TwipsToPixels(twips); }

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStore();
    ResetPlotFrame();
    window = new FrameTestWindow;
    window->Load();
  }
  void TearDown() override { DestroyAllForms(); }

  QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
  QLabel* Label(const char* name) { return window->Canvas()->findChild<QLabel*>(name); }

  // The column plot of 140 rows rising from 1234 to 4567: y limits 1000 and 5000.
  void PlotColumnFixture() {
    NAxis2[0] = 140;
    CurCol = 7;
    for (int r = 1; r <= 140; ++r) Frame2D[r][7] = 1234 + (4567.0 - 1234) * (r - 1) / 139;
    ColXMin = 1;
    ColXMax = 140;
    ColXSpan = 140;
    ColYMin = AxisLowLimit(1234);
    ColYMax = AxisHighLimit(4567);
    ColYRange = ColYMax - ColYMin;
    window->Plot(ColumnRecord(), kColumnFrame, ColumnSamples());
  }

  FrameTestWindow* window = nullptr;
};

double X(double t) { return 800 + (t - 1) / 140 * 12786; }
double Y(double v) { return 3950 - (v - 1000) / 4000 * 3650; }

TEST_F(CanvasTest, FrameOfAColumnPlotOnTheImage) {
  PlotColumnFixture();
  QImage img = window->Canvas()->Image();
  ASSERT_EQ(img.width(), P(14000));
  ASSERT_EQ(img.height(), P(6000));
  const int left = P(800), right = P(13585), top = P(300), bottom = P(3950);

  // The black box.
  for (int y = top; y <= bottom; y += 7) {
    EXPECT_EQ(At(img, left, y), kBlack) << y;
    EXPECT_EQ(At(img, right, y), kBlack) << y;
  }
  for (int x = left; x <= right; x += 11) {
    EXPECT_EQ(At(img, x, top), kBlack) << x;
    EXPECT_EQ(At(img, x, bottom), kBlack) << x;
  }
  EXPECT_EQ(At(img, left - 1, 100), kWhite);
  EXPECT_EQ(At(img, right + 1, 100), kWhite);

  // x grid at 20, 40, ..., 140: grey in the box, black tick marks at both ends. Row 30 lies below
  // the top marks and above the data.
  for (int k = 1; k <= 7; ++k) {
    int x = P(X(20 * k));
    EXPECT_EQ(At(img, x, 30), kGrey) << k;
    EXPECT_EQ(At(img, x, top + 3), kBlack) << k;
    EXPECT_EQ(At(img, x, bottom - 3), kBlack) << k;
    EXPECT_EQ(At(img, x + 3, 30), kWhite) << k;
  }
  // y grid at 1500, ..., 4500, with marks on both sides; x 300 lies between x grid lines.
  for (int k = 3; k <= 9; ++k) {
    int y = P(Y(500 * k));
    EXPECT_EQ(At(img, 300, y), kGrey) << k;
    EXPECT_EQ(At(img, left + 3, y), kBlack) << k;
    EXPECT_EQ(At(img, right - 3, y), kBlack) << k;
  }

  // The red staircase: each row's step at the middle of its interval, at the height of its value.
  for (int r : {2, 20, 41, 70, 99, 139}) {
    double v = Frame2D[r][7];
    int x = P((X(r) + X(r + 1)) / 2), y = P(Y(v));
    EXPECT_EQ(At(img, x, y), kRed) << r;
    EXPECT_NE(At(img, x, y - 3), kRed) << r;
  }
  // A riser between rows 70 and 71.
  int xr = P(X(71));
  for (int y = P(Y(Frame2D[71][7])) + 1; y < P(Y(Frame2D[70][7])); ++y) EXPECT_EQ(At(img, xr, y), kRed) << y;

  // The six labels: texts and places.
  struct L { const char* name; double left, top; const char* text; };
  const L labels[] = {
      {"Label1", X(20) - 200, 4000, " 20"},  {"Label2", X(140) - 200, 4000, " 140"},
      {"Label3", 12600, 4200, "Row"},        {"Label4", 0, Y(5000) - 100, "5000.0"},
      {"Label8", 0, Y(1000) - 100, "1000.0"}, {"Label6", 0, 300 + 0.6 * 3650, " 500"},
  };
  for (const L& l : labels) {
    QLabel* label = Label(l.name);
    ASSERT_NE(label, nullptr) << l.name;
    EXPECT_EQ(label->text().toStdString(), l.text) << l.name;
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->pos(), QPoint(P(l.left), P(l.top))) << l.name;
    EXPECT_TRUE(label->isVisible()) << l.name;
  }

  // What reaches the screen is the image: the window's own rendering shows the same pixels.
  QImage shown = window->Canvas()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(left, 100), kBlack);
  EXPECT_EQ(shown.pixelColor(P(X(20)), 30), kGrey);
  EXPECT_EQ(shown.pixelColor(300, P(Y(1500))), kGrey);
}

TEST_F(CanvasTest, TheTitleFollowsTheLiveWidthAndTheBoxTheStoredOne) {
  window->ShowForm();
  window->SetSize(10000, 6000);  // a resize not yet stored
  PlotColumnFixture();
  EXPECT_EQ(Label("Label3")->pos(), QPoint(P(9000), P(4200)));
  EXPECT_EQ(ColRight, 13585);
  QImage img = window->Canvas()->Image();
  EXPECT_EQ(img.width(), P(10000));
  EXPECT_EQ(At(img, P(800), 100), kBlack);
}

TEST_F(CanvasTest, PicturePersistsAndCoordinatesAreBounded) {
  window->ShowForm();
  TwipCanvas& c = *window->Canvas();
  c.Clear();
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();

  // Drawn over in white, a line is erased; what lay under it stays.
  c.SetColor(0, 0, 255);
  c.Line(0, 1500, 6000, 1500);
  c.SetColor(255, 0, 0);
  c.Line(3000, 0, 3000, 3000);
  c.SetColor(255, 255, 255);
  c.Line(0, 1500, 6000, 1500);
  QImage img = c.Image();
  EXPECT_EQ(At(img, 50, 100), kWhite);
  EXPECT_EQ(At(img, 200, 50), kRed);
  EXPECT_EQ(At(img, 200, 150), kRed);

  // Far-off and infinite coordinates: clipped with their slope kept, or not drawn at all.
  c.SetColor(0, 0, 0);
  c.Line(-1e300, 4500, 1e300, 4500);
  c.Line(0, 0, 1.5e12, 1.5e12);  // the diagonal through (100, 100) pixels
  c.Line(nan, 10, 20, 30);
  c.Line(0, 3000, inf, 3000);
  c.Circle(inf, 100, 50);
  c.Circle(1500, 1500, nan);
  c.Circle(1500, 1500, 1e300);
  c.SetLabel("Label1", nan, inf, " 7");
  img = c.Image();
  EXPECT_EQ(At(img, 5, 300), kBlack);
  EXPECT_EQ(At(img, 900, 300), kBlack);
  EXPECT_EQ(At(img, 100, 100), kBlack);
  EXPECT_EQ(At(img, 50, 200), kWhite);  // the infinite line
  EXPECT_EQ(At(img, 2, 2), kBlack);
  EXPECT_EQ(Label("Label1")->pos(), QPoint(0, 0));

  // Clearing empties the picture and leaves the labels.
  c.Clear();
  img = c.Image();
  EXPECT_EQ(At(img, 100, 100), kWhite);
  EXPECT_EQ(At(img, 900, 300), kWhite);
  EXPECT_NE(Label("Label1"), nullptr);
}

TEST_F(CanvasTest, WidthDashesCirclesAndText) {
  window->ShowForm();
  TwipCanvas& c = *window->Canvas();
  c.Clear();
  c.SetColor(0, 0, 255);
  c.SetLineWidth(2);
  c.Line(1500, 300, 1500, 1500);  // x pixel 100, rows 20 to 100
  c.SetLineWidth(1);
  c.SetDashed(true);
  c.Line(3000, 300, 3000, 3000);  // x pixel 200
  c.SetDashed(false);
  c.SetColor(255, 0, 0);
  for (int r = 1; r <= 20; ++r) c.Circle(4500, 1500, r);  // a dot, as the difference plot draws
  c.Circle(7500, 1500, 300);                             // a ring of radius 20 pixels
  QImage img = c.Image();

  int wide = 0;
  for (int x = 97; x <= 103; ++x) wide += At(img, x, 60) == kBlue;
  EXPECT_EQ(wide, 2);
  int on = 0, off = 0;
  for (int y = 21; y < 199; ++y) (At(img, 200, y) == kBlue ? on : off)++;
  EXPECT_GT(on, 40);
  EXPECT_GT(off, 20);
  EXPECT_EQ(At(img, 300, 100), kRed);
  EXPECT_EQ(At(img, 500, 100), kWhite);
  EXPECT_EQ(At(img, 520, 100), kRed);
  EXPECT_EQ(At(img, 500, 80), kRed);

  c.SetColor(0, 0, 0);
  c.SetCurrentXY(0, 4500);
  c.Print("HEADER");
  EXPECT_EQ(c.CurrentX(), 0);
  EXPECT_DOUBLE_EQ(c.CurrentY(), 4500 + c.TextLineHeight());
  img = c.Image();
  int dark = 0;
  for (int y = 300; y < 300 + TwipsToPixels(c.TextLineHeight()); ++y)
    for (int x = 0; x < 60; ++x) dark += At(img, x, y).lightness() < 128;
  EXPECT_GT(dark, 20);
}

TEST_F(CanvasTest, PointerRuleAndMouseInTwips) {
  PlotColumnFixture();
  TwipCanvas& c = *window->Canvas();
  double gotX = -1, gotY = -1;
  int gotButton = 0;
  c.OnMouseMove([&](int, int, double x, double y) {
    gotX = x;
    gotY = y;
    ApplyPointerRule(c, ColumnRecord(), x, y);
  });
  c.OnMouseDown([&](int button, int, double, double) { gotButton = button; });

  QTest::mouseMove(&c, QPoint(200, 100));
  EXPECT_EQ(gotX, 3000);
  EXPECT_EQ(gotY, 1500);
  EXPECT_EQ(c.cursor().shape(), Qt::CrossCursor);
  QTest::mouseMove(&c, QPoint(20, 100));
  EXPECT_EQ(c.cursor().shape(), Qt::ArrowCursor);
  QTest::mouseClick(&c, Qt::RightButton, Qt::NoModifier, QPoint(200, 100));
  EXPECT_EQ(gotButton, 2);
}

}  // namespace
