#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "base/convert.h"
#include "platform/form.h"
#include "platform/twips.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/crunch.h"
#include "reduction/frmPlot_Column.h"
#include "reduction/snip.h"
#include "support/qt_window_test.h"

using namespace tolmek;

namespace {

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

int P(double twips) { return TwipsToPixels(twips); }

// A sky rising along the rows with a ripple of +-20 between neighbouring rows, a trace peaking
// at row 65, and an offset that changes from column to column (column 874 has the largest).
double Sky(int r, int c) { return 100 + 0.5 * r + 30 * (c % 7) + (r % 2 == 0 ? 20 : -20); }
double Star(int r, int c) { return Sky(r, c) + 1000 * std::exp(-std::pow((r - 65) / 3.0, 2)); }

class ColumnWindow : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
    SetDateTextProvider([] { return std::string("03-07-2024"); });
    main_ = OpenMainWindow();
    // Out of the column window's way: a pointer over both would go to the main window.
    main_->MoveTo(0, 7500);
  }

  // A frame in slot 0 as the 2-D reader leaves it.
  void LoadFrame(int rows, int cols, const std::function<double(int, int)>& value) {
    NAxis1[0] = cols;
    NAxis2[0] = rows;
    Frame2DMax = -99999;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) {
        Frame2D[r][c] = value(r, c);
        Frame2DMax = std::max(Frame2DMax, Frame2D[r][c]);
      }
    SlotFileName[0] = "star12.fits";
    ObjectName[0] = "<b>HD 1</b>";
    ++FrameGeneration;
    ApertureState = 0;
    BgClicks = 0;
    BgFitted = kFalse;
    for (const char* n : {"Command1", "Command2", "Command3", "Command4"}) ui().SetEnabled("frmMain", n, true);
  }
  void LoadStar() { LoadFrame(140, 1749, Star); }

  // "Plot Vertical Slice ..." on the main window.
  void Open() {
    MainClick("Command3");
    win_ = static_cast<frmPlot_Column*>(FindForm(frmPlot_Column::kName));
    ASSERT_NE(win_, nullptr);
    canvas_ = win_->Canvas();
    QApplication::processEvents();
  }

  template <class T>
  T* W(const char* name) const {
    return Child<T>(win_, name);
  }
  template <class T>
  T* M(const char* name) const {
    return Child<T>(main_, name);
  }
  std::string Text(const char* label) const { return W<QLabel>(label)->text().toStdString(); }
  void MainClick(const char* name) { WindowTest::Click(main_, name); }
  void Click(const char* name) { WindowTest::Click(win_, name); }
  // The scroll bar's right arrow, and its trough right of the handle.
  void ArrowRight() {
    QScrollBar* bar = W<QScrollBar>("HScroll1");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 3, bar->height() / 2));
  }
  void PageRight() {
    QScrollBar* bar = W<QScrollBar>("HScroll1");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() * 4 / 5, bar->height() / 2));
  }

  // Where a row's step begins and where a value stands, from the plot record.
  static double X(double row) { return ColLeft + (row - ColXMin) / ColXSpan * ColWidth; }
  static double Y(double v) { return ColBottom - (v - ColYMin) / ColYRange * ColHeight; }

  // The pointer only moves (and the window only hears of it) when it goes somewhere else.
  void MoveTo(QPoint p) {
    if (QCursor::pos() == canvas_->mapToGlobal(p)) QTest::mouseMove(canvas_, p + QPoint(1, 0));
    QTest::mouseMove(canvas_, p);
  }
  void MoveOut() { MoveTo(QPoint(3, 3)); }
  // A left click takes the row of the read-out: the pointer goes over the middle of the step first.
  void Left(int row, double v) {
    QPoint p(P(X(row + 0.5)), P(Y(v)));
    MoveTo(p);
    QTest::mouseClick(canvas_, Qt::LeftButton, Qt::NoModifier, p);
  }
  // A right click takes the row whose step begins nearest.
  void Right(int row, double v) { RightAt(QPoint(P(X(row)), P(Y(v)))); }
  void RightAt(QPoint p) { QTest::mouseClick(canvas_, Qt::RightButton, Qt::NoModifier, p); }

  QImage Image() const { return canvas_->Image(); }

  // Whether the H-shaped bracket of rows a to b at level v is on the picture.
  static bool Bracket(const QImage& img, int a, int b, double v) {
    const int xa = P(CInt(X(a))), xb = P(CInt(X(b))), y = P(CInt(Y(v)));
    bool on = img.pixelColor(xa, y - 4) == kBlack && img.pixelColor(xa, y + 4) == kBlack &&
              img.pixelColor(xb, y - 4) == kBlack && img.pixelColor(xb, y + 4) == kBlack;
    if (xb - xa > 4) on = on && img.pixelColor((xa + xb) / 2, y) == kBlack;
    return on;
  }

  // Pixels of the colour within `slack` rows of the line through (x0, y0) and (x1, y1), twips, per
  // column of pixels from x0 to x1; and how many of those columns there were.
  static std::pair<int, int> ColumnsNear(const QImage& img, const QColor& colour, double x0, double y0, double x1,
                                         double y1, int slack) {
    int hit = 0, total = 0;
    for (int x = P(x0) + 1; x < P(x1); ++x, ++total) {
      const int y = P(y0 + (y1 - y0) * (x * 15.0 - x0) / (x1 - x0));
      for (int dy = -slack; dy <= slack; ++dy)
        if (img.pixelColor(x, y + dy) == colour) {
          ++hit;
          break;
        }
    }
    return {hit, total};
  }

  Form* main_ = nullptr;
  frmPlot_Column* win_ = nullptr;
  TwipCanvas* canvas_ = nullptr;
};

}  // namespace

TEST_F(ColumnWindow, OpensOnTheMiddleColumnWithEveryControl) {
  LoadStar();
  Open();
  EXPECT_TRUE(win_->isVisible());
  EXPECT_EQ(CurCol, 874);  // 1749 / 2 = 874.5, halves to even
  EXPECT_EQ(win_->windowTitle(), "Plot Column   File: star12.fits   Object: <b>HD 1</b>");
  EXPECT_EQ(win_->Left(), 500);
  EXPECT_EQ(win_->Top(), 500);
  EXPECT_EQ(win_->Width(), 14000);
  EXPECT_EQ(win_->Height(), 6000);

  ExpectControls(win_, {
      {"Label16", " Left-click to select range for aperture; Right-click to select each range for background fitting.",
       840, 0, 10860, 255},
      {"Label5", "Row", 120, 4500, 495, 255},       {"Label7", "", 600, 4500, 495, 255},
      {"Label12", "Col", 1320, 4500, 495, 255},     {"Label13", "874", 1800, 4500, 495, 255},
      {"Label15", "Apertures", 4920, 4500, 975, 255}, {"Label9", "Pix val.", 120, 4800, 735, 255},
      {"Label10", "", 960, 4800, 975, 255},         {"Label11", "V.Scale:", 2160, 4800, 735, 255},
  });
  ExpectControls(win_, {
      {"Command3", "Clear", 5040, 4750, 735, 375}, {"Command2", "Fit Background", 6120, 4750, 1695, 375},
      {"Command1", "Clear", 7920, 4750, 735, 375}, {"Command4", "OK", 8880, 4600, 975, 375},
      {"Command5", "Cancel", 9960, 4750, 975, 375},
  });
  EXPECT_EQ(W<QRadioButton>("Option1")->text(), "Fixed");
  EXPECT_FALSE(W<QRadioButton>("Option1")->isChecked());
  EXPECT_EQ(W<QRadioButton>("Option2")->text(), "Auto");
  EXPECT_TRUE(W<QRadioButton>("Option2")->isChecked());
  EXPECT_EQ(W<QRadioButton>("Option2")->geometry(), QRect(P(3840), P(4800), P(855), P(255)));

  QScrollBar* bar = W<QScrollBar>("HScroll1");
  EXPECT_EQ(bar->minimum(), 1);
  EXPECT_EQ(bar->maximum(), 1749);
  EXPECT_EQ(bar->value(), 874);
  EXPECT_EQ(bar->singleStep(), 1);
  EXPECT_EQ(bar->pageStep(), 10);
  EXPECT_EQ(bar->geometry(), QRect(P(2400), P(4500), P(2295), P(255)));

  QComboBox* combo = W<QComboBox>("Combo1");
  ASSERT_EQ(combo->count(), 4);
  const char* powers[] = {"Power 0 - Median (Horiz.)", "Power 1 - Line with slope", "Power 2 - Parabolic",
                          "Power 3 - Cubic"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(combo->itemText(i), powers[i]);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(BgPower, 0);
  EXPECT_EQ(combo->geometry(), QRect(P(6120), P(4350), P(2535), P(315)));

  QMenu* file = W<QMenu>("mFile");
  EXPECT_EQ(file->title(), "File");
  std::vector<std::string> entries;
  for (QAction* a : file->actions()) entries.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  EXPECT_EQ(entries, (std::vector<std::string>{"Print Setup ...", "Print", "-", "Exit"}));

  // The plot: the box from the stored size, and column 874 as a red staircase.
  EXPECT_EQ(ColLeft, 800);
  EXPECT_EQ(ColRight, 13585);
  EXPECT_EQ(ColBottom, 3950);
  EXPECT_EQ(ColYMin, 210);   // AxisLowLimit(260.5)
  EXPECT_EQ(ColYMax, 1400);  // AxisHighLimit(1292.5)
  const QImage img = Image();
  for (int r : {3, 40, 65, 120}) EXPECT_EQ(img.pixelColor(P(X(r + 0.5)), P(Y(Star(r, 874)))), kRed) << r;
  EXPECT_EQ(W<QLabel>("Label3")->text(), "Row");

  // Exit hides the window and keeps it.
  W<QAction>("mExit")->trigger();
  EXPECT_FALSE(win_->isVisible());
  EXPECT_EQ(FindForm(frmPlot_Column::kName), win_);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ColumnWindow, ClicksSetTheRangesInEitherOrder) {
  enum Kind { kL, kR, kFarLeft, kFarRight, kBlindL };
  struct Step {
    Kind kind;
    int row;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int apLo, apHi, lo1, hi1, lo2, hi2, state, clicks;
    bool apNow, apAfterReplot;  // aperture bracket on the picture after the clicks, after a replot
  };
  const Case cases[] = {
      {"aperture from the higher row", {{kL, 70}, {kL, 60}}, 60, 70, 0, 0, 0, 0, 2, 0, true, true},
      {"ranges from the higher rows, before the aperture",
       {{kR, 30}, {kR, 10}, {kR, 130}, {kR, 100}, {kL, 70}, {kL, 60}}, 0, 0, 10, 30, 100, 130, -1, 4, false, false},
      {"interleaved, a range of one row", {{kL, 60}, {kR, 20}, {kR, 20}, {kL, 70}, {kR, 130}, {kR, 100}}, 60, 70, 20,
       20, 100, 130, -1, 4, true, false},
      {"clicks off the box are held to the frame", {{kBlindL, 0}, {kFarRight, 0}, {kFarLeft, 0}}, 1, 0, 1, 140, 0, 0,
       1, 2, false, false},
  };
  LoadStar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetColumnState();
    ApertureState = BgClicks = 0;
    if (win_) {  // a fresh window: empty read-outs
      win_->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Open();
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case kL: Left(s.row, 1350); break;
        case kR: Right(s.row, 1100); break;
        case kFarLeft: RightAt(QPoint(2, P(Y(1100)))); break;
        case kFarRight: RightAt(QPoint(P(ColRight) + 30, P(Y(1100)))); break;
        case kBlindL: QTest::mouseClick(canvas_, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2)); break;
      }
    }
    EXPECT_EQ(ApertureLo, c.apLo);
    EXPECT_EQ(ApertureHi, c.apHi);
    EXPECT_EQ(BgLo1, c.lo1);
    EXPECT_EQ(BgHi1, c.hi1);
    EXPECT_EQ(BgLo2, c.lo2);
    EXPECT_EQ(BgHi2, c.hi2);
    EXPECT_EQ(ApertureState, c.state);
    EXPECT_EQ(BgClicks, c.clicks);
    if (c.apNow) {
      EXPECT_NEAR(ApertureMarkY, 1350, 3);  // the value read-out at the first left click
    }
    if (c.steps.front().kind == kR) {
      EXPECT_NEAR(BgMarkY, 1100, 3);  // the value at the pointer at the first right click
    }

    QImage img = Image();
    EXPECT_EQ(Bracket(img, ApertureLo, ApertureHi, ApertureMarkY), c.apNow);
    EXPECT_EQ(Bracket(img, BgLo1, BgHi1, BgMarkY), c.clicks >= 2);
    EXPECT_EQ(Bracket(img, BgLo2, BgHi2, BgMarkY), c.clicks == 4);
    PlotColumn();
    img = Image();
    EXPECT_EQ(Bracket(img, ApertureLo, ApertureHi, ApertureMarkY), c.apAfterReplot);
    EXPECT_EQ(Bracket(img, BgLo1, BgHi1, BgMarkY), c.clicks >= 2);
    EXPECT_EQ(Bracket(img, BgLo2, BgHi2, BgMarkY), c.clicks == 4);
    EXPECT_TRUE(messages.empty());
  }
}
TEST_F(ColumnWindow, FitBackgroundDrawsTheDashedModelAndOkLetsTheMainWindowCrunch) {
  LoadStar();
  Open();
  const std::string setRanges = "Hey, you need to set the aperture(s).";
  const std::string noFit = "Background fit was not done.  Fit background or press 'Cancel'.";
  Left(70, 1350);
  Left(60, 1350);
  Right(30, 1100);
  Right(10, 1100);
  Click("Command2");  // one background range only
  Click("Command4");
  EXPECT_EQ(messages, (std::vector<std::string>{setRanges, noFit}));
  EXPECT_EQ(BgFitted, kFalse);
  EXPECT_TRUE(win_->isVisible());
  EXPECT_FALSE(M<QPushButton>("Command5")->isEnabled());
  Right(130, 1100);
  Right(100, 1100);
  messages.clear();

  const int c = CurCol;
  QComboBox* combo = W<QComboBox>("Combo1");
  for (int power = 0; power <= 2; ++power) {
    SCOPED_TRACE(power);
    if (power > 0) QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(BgPower, power);
    Click("Command2");
    EXPECT_EQ(BgFitted, kTrue);
    const QImage img = Image();
    if (power < 2) {
      // One dashed line across the box, at the model's values at rows 0 and NAXIS2.
      const double y0 = power == 0 ? Y(BgMedian[c]) : Y(BgLineA[c]);
      const double y1 = power == 0 ? y0 : Y(BgLineA[c] + BgLineB[c] * 140);
      auto [hit, total] = ColumnsNear(img, kGreen, ColLeft, y0, ColRight, y1, 1);
      EXPECT_GT(hit, total * 4 / 10);
      EXPECT_LT(hit, total * 9 / 10);  // dashed, not solid
    } else {
      // Dashes over rows r to r + 2.5 for r = 1, 6, 11, ..., nothing between them.
      const auto f = [c](double r) { return BgParabolaC0[c] + BgParabolaC1[c] * r + BgParabolaC2[c] * r * r; };
      for (int r = 1; r + 5 <= 140; r += 5) {
        const int m = r % 2 == 1 ? r + 3 : r + 2;
        auto [hit, total] = ColumnsNear(img, kGreen, X(r), Y(f(r)), X(m), Y(f(m)), 1);
        EXPECT_GT(hit, total / 3) << r;
        auto [gap, width] = ColumnsNear(img, kGreen, X(m) + 30, Y(f(m)), X(r + 5) - 30, Y(f(r + 5)), 3);
        EXPECT_EQ(gap, 0) << r << " of " << width;
      }
    }
    Click("Command3");  // "Clear" the fit: replotted without it
    EXPECT_EQ(BgFitted, kFalse);
    EXPECT_EQ(Count(Image(), kGreen), 0);
  }

  // A fit of power 1 and "OK": the main window may crunch.
  QTest::keyClick(combo, Qt::Key_Up);
  Click("Command2");
  M<QLabel>("Label25")->setText("x");
  Click("Command4");
  EXPECT_FALSE(win_->isVisible());
  EXPECT_TRUE(M<QPushButton>("Command5")->isEnabled());
  EXPECT_EQ(M<QLabel>("Label25")->text(), "DONE!");

  // Shown again, the window keeps its ranges, power and fit.
  Open();
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(BgFitted, kTrue);
  EXPECT_GT(Count(Image(), kGreen), 100);
  EXPECT_TRUE(Bracket(Image(), 10, 30, BgMarkY));

  // "Clear" of the ranges blanks the step's status and the brackets.
  Click("Command1");
  EXPECT_EQ(ApertureState, 0);
  EXPECT_EQ(BgClicks, 0);
  EXPECT_EQ(M<QLabel>("Label25")->text(), "");
  EXPECT_FALSE(Bracket(Image(), 10, 30, BgMarkY));
  EXPECT_EQ(BgFitted, kTrue);

  // "Cancel" forgets the ranges and the fit.
  Left(60, 1350);
  Click("Command5");
  EXPECT_FALSE(win_->isVisible());
  EXPECT_EQ(ApertureState, 0);
  EXPECT_EQ(BgClicks, 0);
  EXPECT_EQ(BgFitted, kFalse);
  EXPECT_TRUE(messages.empty());

  // A fit the engine refuses (a line through a single row) draws nothing.
  Open();
  for (int i = 0; i < 4; ++i) Right(20, 1100);
  ASSERT_EQ(BgPower, 1);
  Click("Command2");
  EXPECT_EQ(messages, std::vector<std::string>{TooFewBgRowsMessage(1)});
  EXPECT_EQ(BgFitted, kFalse);
  EXPECT_EQ(Count(Image(), kGreen), 0);
}

TEST_F(ColumnWindow, ScrollBarNeverGoesBeyondTheFrame) {
  LoadStar();
  Open();
  QScrollBar* bar = W<QScrollBar>("HScroll1");
  auto shows = [this](int col) {
    EXPECT_EQ(CurCol, col);
    EXPECT_EQ(Text("Label13"), std::to_string(col));
    const QImage img = Image();
    for (int r : {20, 65, 110}) EXPECT_EQ(img.pixelColor(P(X(r + 0.5)), P(Y(Frame2D[r][col]))), kRed) << r;
  };
  ArrowRight();
  shows(875);
  PageRight();
  shows(885);

  // Trimmed on the main window while the column window stays open.
  QLineEdit* right = M<QLineEdit>("Text3");
  right->selectAll();
  QTest::keyClicks(right, "1000");
  MainClick("Command1");
  ASSERT_EQ(NAxis1[0], 1000);
  QTest::keyClick(bar, Qt::Key_End);
  EXPECT_EQ(bar->maximum(), 1000);
  shows(1000);

  // "Plot Vertical Slice ..." again: the middle of the trimmed frame, the scroll bar with it.
  MainClick("Command3");
  EXPECT_EQ(bar->value(), 500);
  shows(500);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ColumnWindow, FixedScaleRunsFromZeroForEveryColumn) {
  LoadStar();
  Open();
  struct Case {
    const char* name;
    std::function<void()> act;
    bool fixed;
    int col;
    double yMin, yMax;
  };
  const Case cases[] = {
      {"Fixed", [this] { QTest::mouseClick(W<QRadioButton>("Option1"), Qt::LeftButton); }, true, 874, 0, 1400},
      {"next column", [this] { ArrowRight(); }, true, 875, 0, 1400},
      {"Auto", [this] { QTest::mouseClick(W<QRadioButton>("Option2"), Qt::LeftButton); }, false, 875, 70, 1300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(ColFixedScale, c.fixed ? kTrue : kFalse);
    EXPECT_EQ(CurCol, c.col);
    EXPECT_EQ(ColYMin, c.yMin);
    EXPECT_EQ(ColYMax, c.yMax);
    EXPECT_EQ(Text("Label8"), FormatFixed(c.fixed ? 0 : 200, 6, 1));
    const QImage img = Image();
    for (int r : {20, 65}) EXPECT_EQ(img.pixelColor(P(X(r + 0.5)), P(Y(Frame2D[r][c.col]))), kRed) << r;
  }
}

TEST_F(ColumnWindow, ReadOutsAndTheCrossHairErasedInWhite) {
  LoadStar();
  Open();
  const QPoint a(300, 100), b(400, 50);
  MoveTo(a);
  EXPECT_EQ(canvas_->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(Text("Label7"), "41");  // Fix((4500 - 800) / 12785 * 140) + 1
  EXPECT_EQ(Text("Label10"), FormatFixed(210 + (3950.0 - 1500) / 3650 * 1190, 8, 3));
  QImage img = Image();
  EXPECT_EQ(img.pixelColor(300, 70), kBlue);
  EXPECT_EQ(img.pixelColor(600, 100), kBlue);

  MoveTo(b);
  img = Image();
  EXPECT_EQ(img.pixelColor(300, 70), kWhite);
  EXPECT_EQ(img.pixelColor(600, 100), kWhite);
  EXPECT_EQ(img.pixelColor(400, 70), kBlue);
  EXPECT_EQ(img.pixelColor(600, 50), kBlue);
  // What the cross-hair crossed is painted again: grid, box and staircase.
  EXPECT_EQ(img.pixelColor(P(X(20)), 100), QColor(192, 192, 192));
  EXPECT_EQ(img.pixelColor(P(ColLeft), 100), kBlack);
  EXPECT_EQ(img.pixelColor(P(X(57.5)), P(Y(Star(57, 874)))), kRed);
  const std::string row = Text("Label7"), value = Text("Label10");
  EXPECT_EQ(row, "57");

  // Outside the box: arrow, no cross-hair, the read-outs as they were; a left click then takes
  // the row last shown.
  MoveOut();
  EXPECT_EQ(canvas_->cursor().shape(), Qt::ArrowCursor);
  img = Image();
  EXPECT_EQ(img.pixelColor(400, 70), kWhite);
  EXPECT_EQ(img.pixelColor(600, 50), kWhite);
  EXPECT_EQ(Text("Label7"), row);
  EXPECT_EQ(Text("Label10"), value);
  QTest::mouseClick(canvas_, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_EQ(ApertureLo, 57);
  EXPECT_EQ(ApertureState, 1);
}

// The cross-hair goes however the pointer leaves the plot: out of the window (a leave event) or
// onto one of the controls standing on the canvas, which the canvas itself hears nothing of.
TEST_F(ColumnWindow, TheCrossHairGoesWhenThePointerLeavesThePlot) {
  LoadStar();
  Open();
  const char* const ways[] = {"leave", "Command2", "Label7", "HScroll1", "Combo1"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    MoveTo(QPoint(300, 100));
    QImage img = Image();
    ASSERT_EQ(img.pixelColor(300, 70), kBlue);
    ASSERT_EQ(img.pixelColor(600, 100), kBlue);
    if (std::string(way) == "leave") {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(canvas_, &leave);
    } else {
      QWidget* control = W<QWidget>(way);
      QTest::mouseMove(control, control->rect().center());
    }
    img = Image();
    EXPECT_EQ(img.pixelColor(300, 70), kWhite);
    EXPECT_EQ(img.pixelColor(600, 100), kWhite);
    // What it crossed is painted again: grid, box and staircase.
    EXPECT_EQ(img.pixelColor(P(X(20)), 100), QColor(192, 192, 192));
    EXPECT_EQ(img.pixelColor(P(ColLeft), 100), kBlack);
    EXPECT_EQ(img.pixelColor(P(X(57.5)), P(Y(Star(57, 874)))), kRed);
    MoveOut();
  }
}

TEST_F(ColumnWindow, FlatColumnsNearZeroStillPlot) {
  struct Case {
    const char* name;
    double value;
    bool fixed;
  };
  const Case cases[] = {{"all zero", 0, false}, {"all within 1E-5 of zero", 4e-6, false}, {"fixed top of 0", 4e-6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadFrame(140, 20, [&c](int, int) { return c.value; });
    Open();
    if (c.fixed) QTest::mouseClick(W<QRadioButton>("Option1"), Qt::LeftButton);
    EXPECT_EQ(ColFixedScale, c.fixed ? kTrue : kFalse);
    EXPECT_TRUE(std::isfinite(ColYRange));
    EXPECT_GT(ColYRange, 0);
    const QImage img = Image();
    EXPECT_EQ(img.pixelColor(P(X(70.5)), P(Y(c.value))), kRed);
    MoveTo(QPoint(300, 100));
    const double v = Val(Text("Label10"));
    EXPECT_TRUE(v > ColYMin && v < ColYMax) << Text("Label10");
    EXPECT_TRUE(messages.empty());
    Click("Command5");
  }
}

TEST_F(ColumnWindow, GeometryIsStoredOnResizeAndCloseOnly) {
  ColFormLeft = 1200;
  ColFormTop = 900;
  ColFormWidth = 12000;
  ColFormHeight = 7000;
  LoadStar();
  Open();
  EXPECT_EQ(win_->Left(), 1200);
  EXPECT_EQ(win_->Top(), 900);
  EXPECT_EQ(win_->Width(), 12000);
  EXPECT_EQ(win_->Height(), 7000);
  EXPECT_EQ(ColRight, 11585);
  EXPECT_EQ(ColBottom, 4950);
  EXPECT_EQ(W<QLabel>("Label7")->y(), P(5500));

  // A resize: stored, plotted into the new box, controls moved with the height.
  win_->SetSize(13000, 6500);
  QApplication::processEvents();
  EXPECT_EQ(ColFormWidth, 13000);
  EXPECT_EQ(ColFormHeight, 6500);
  EXPECT_EQ(ColRight, 12585);
  EXPECT_EQ(ColBottom, 4450);
  EXPECT_EQ(W<QLabel>("Label7")->y(), P(5000));
  EXPECT_EQ(W<QPushButton>("Command4")->y(), P(5100));
  EXPECT_EQ(Image().pixelColor(P(12585), 100), kBlack);

  // Exit hides and keeps the window's state, without storing the position.
  QTest::keyClick(W<QComboBox>("Combo1"), Qt::Key_Down);
  QTest::mouseClick(W<QRadioButton>("Option1"), Qt::LeftButton);
  win_->MoveTo(2000, 1005);
  W<QAction>("mExit")->trigger();
  EXPECT_EQ(ColFormLeft, 1200);
  Open();
  EXPECT_EQ(BgPower, 1);
  EXPECT_EQ(ColFixedScale, kTrue);

  // The close box stores and unloads; the next plot builds the window afresh.
  win_->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FindForm(frmPlot_Column::kName), nullptr);
  EXPECT_EQ(ColFormLeft, 2000);
  EXPECT_EQ(ColFormTop, 1005);
  EXPECT_EQ(ColFormWidth, 13000);
  Open();
  EXPECT_EQ(win_->Left(), 2000);
  EXPECT_EQ(win_->Height(), 6500);
  EXPECT_EQ(BgPower, 0);
  EXPECT_EQ(W<QComboBox>("Combo1")->currentIndex(), 0);
  EXPECT_EQ(ColFixedScale, kFalse);
  EXPECT_TRUE(W<QRadioButton>("Option2")->isChecked());
}

TEST_F(ColumnWindow, StepsTwoThreeFiveAndSixOnTheMainWindow) {
  LoadFrame(140, 1749, [](int r, int c) { return c == 1397 ? 99999 : Star(r, c); });
  auto type = [this](const char* box, const char* text) {
    QLineEdit* e = M<QLineEdit>(box);
    e->selectAll();
    QTest::keyClicks(e, text);
  };

  // Step 2: column 1397 repaired; the start row from the brightest row of column 1395.
  type("Text6", "1397");
  MainClick("Command2");
  for (int r : {1, 64, 65, 140}) {
    std::vector<double> n = {Star(r, 1394), Star(r, 1395), Star(r, 1396), Star(r, 1398), Star(r, 1399), Star(r, 1400)};
    std::sort(n.begin(), n.end());
    EXPECT_DOUBLE_EQ(Frame2D[r][1397], (n[2] + n[3]) / 2) << r;
  }
  EXPECT_EQ(M<QLineEdit>("Text5")->text(), "61");
  EXPECT_FALSE(M<QPushButton>("Command2")->isEnabled());

  // Step 3 with the corners of the boxes: the last column goes; the status of the steps is
  // blanked, but only by a snip that was made.
  for (const char* n : {"Label24", "Label25", "Label26", "Label27"}) ui().SetText("frmMain", n, "DONE!");
  HeaderCardCount[0] = 199;
  MainClick("Command1");
  EXPECT_EQ(messages, std::vector<std::string>{kSnipHeaderFull});
  EXPECT_EQ(NAxis1[0], 1749);
  EXPECT_EQ(M<QLabel>("Label25")->text(), "DONE!");
  messages.clear();
  HeaderCardCount[0] = 0;
  MainClick("Command1");
  EXPECT_EQ(NAxis1[0], 1748);
  EXPECT_EQ(NAxis2[0], 140);
  for (const char* n : {"Label24", "Label25", "Label26", "Label27"}) EXPECT_EQ(M<QLabel>(n)->text(), "") << n;
  EXPECT_FALSE(M<QPushButton>("Command1")->isEnabled());

  // Step 5: the middle column, the ranges, the fit, "OK".
  Open();
  EXPECT_EQ(CurCol, 874);
  Left(60, 1350);
  Left(70, 1350);
  Right(10, 1100);
  Right(30, 1100);
  Right(100, 1100);
  Right(130, 1100);
  Click("Command2");
  Click("Command4");
  EXPECT_EQ(M<QLabel>("Label25")->text(), "DONE!");
  ASSERT_TRUE(M<QPushButton>("Command5")->isEnabled());

  // Step 6: per column the aperture sum above the median of the background rows.
  MainClick("Command5");
  EXPECT_EQ(M<QLabel>("Label26")->text(), "DONE!");
  EXPECT_TRUE(M<QPushButton>("Command6")->isEnabled());
  EXPECT_EQ(SlotFileName[3], "star12_1D.fts");
  for (int c : {1, 874, 1397, 1748}) {
    std::vector<double> bg;
    for (int r = 10; r <= 30; ++r) bg.push_back(Frame2D[r][c]);
    for (int r = 100; r <= 130; ++r) bg.push_back(Frame2D[r][c]);
    std::sort(bg.begin(), bg.end());
    const double median = (bg[25] + bg[26]) / 2;
    double sum = 0;
    for (int r = 60; r <= 70; ++r) sum += Frame2D[r][c];
    EXPECT_NEAR(Spec[3][c], sum - 11 * median, 1e-9 * std::fabs(sum)) << c;
  }
  EXPECT_TRUE(messages.empty());
}
