// The row window driven as a user drives it: "Fix Trace ..." on the main window, clicks on its
// buttons, scroll bars and plot, with the plot checked on the canvas image. Positions are in
// twips; the canvas takes pixels (15 twips).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/convert.h"
#include "core/fits.h"
#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "platform/form.h"
#include "platform/twips.h"
#include "reduction/frmPlot_Row.h"
#include "reduction/row_plot.h"
#include "shell/filedialogs.h"
#include "support/fits_fixture.h"
#include "support/qt_window_test.h"
#include "support/tempdir.h"

using namespace tolmek;

namespace {

const QColor kWhite(255, 255, 255), kRed(255, 0, 0), kBlue(0, 0, 255);

int P(double twips) { return TwipsToPixels(twips); }

// A sky that changes from column to column and row to row, whole numbers (exact in single
// precision), and a cosmic-ray hit on columns 800 and 801 of row 49.
double Sky(int r, int c) { return 500 + (c % 13) * 3 + r; }
double Hit(int r, int c) {
  if (r == 49 && c == 800) return 30000;
  if (r == 49 && c == 801) return 12000;
  return Sky(r, c);
}

class RowWindow : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
    main_ = OpenMainWindow();
    main_->MoveTo(0, 7500);  // out of the row window's way
  }

  // A frame in slot 0 as the 2-D reader leaves it.
  void LoadFrame(int rows, int cols, const std::function<double(int, int)>& value) {
    NAxis1[0] = cols;
    NAxis2[0] = rows;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) Frame2D[r][c] = value(r, c);
    SlotFileName[0] = "star12.fits";
    ObjectName[0] = "<b>HD 1</b>";
    ++FrameGeneration;
    for (const char* n : {"Command1", "Command2", "Command3", "Command4"}) ui().SetEnabled("frmMain", n, true);
  }

  // "Fix Trace ..." on the main window with the start row given.
  void FixTrace(int row) {
    QLineEdit* e = M<QLineEdit>("Text5");
    e->selectAll();
    QTest::keyClicks(e, QString::number(row));
    QTest::mouseClick(M<QPushButton>("Command4"), Qt::LeftButton);
    win_ = static_cast<frmPlot_Row*>(FindForm(frmPlot_Row::kName));
    if (win_) canvas_ = win_->Canvas();
    QApplication::processEvents();
  }
  void Open(int row) {
    FixTrace(row);
    ASSERT_NE(win_, nullptr);
    ASSERT_TRUE(win_->isVisible());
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
  void Click(const char* name) { WindowTest::Click(win_, name); }
  void SetWidth(const char* text) { Type(win_, "Text1", QString::fromLatin1(text)); }

  // Where column c's step begins and ends, and where a value stands, from the plot record.
  static double LeftEdge(double c) { return RowLeft + (c - 1 - RowXMin) / RowXSpan * RowWidth; }
  static double Middle(double c) { return LeftEdge(c + 0.5); }
  static double Y(double v) { return RowBottom - (v - RowYMin) / RowYRange * RowHeight; }

  void MoveTo(QPoint p) {
    if (QCursor::pos() == canvas_->mapToGlobal(p)) QTest::mouseMove(canvas_, p + QPoint(1, 0));
    QTest::mouseMove(canvas_, p);
  }
  QPoint InBox(double x) const { return QPoint(P(x), P((RowTop + RowBottom) / 2.0)); }
  // A left click where the x value is column c: on the right edge of its step.
  void ZoomClick(int c) { QTest::mouseClick(canvas_, Qt::LeftButton, Qt::NoModifier, InBox(LeftEdge(c + 1))); }
  // A right click over the middle of column c, the pointer moved there first as a hand does.
  void ZapClick(int c) {
    MoveTo(InBox(Middle(c)));
    QTest::mouseClick(canvas_, Qt::RightButton, Qt::NoModifier, InBox(Middle(c)));
  }

  QImage Image() const { return canvas_->Image(); }
  // Row CurRow's staircase on the picture over the columns given.
  ::testing::AssertionResult Staircase(const QImage& img, int row, std::vector<int> cols) const {
    for (int c : cols) {
      const QPoint p(P(Middle(c)), P(Y(Frame2D[row][c])));
      if (img.pixelColor(p) != kRed)
        return ::testing::AssertionFailure() << "column " << c << " at " << p.x() << "," << p.y();
    }
    return ::testing::AssertionSuccess();
  }
  // A vertical blue line at x over the height of the box.
  static bool BlueLine(const QImage& img, double x) {
    int blue = 0, total = 0;
    for (int y = P(RowTop) + 2; y < P(RowBottom) - 2; y += 7, ++total) blue += img.pixelColor(P(x), y) == kBlue;
    return blue > total * 9 / 10;
  }
  Form* main_ = nullptr;
  frmPlot_Row* win_ = nullptr;
  TwipCanvas* canvas_ = nullptr;
};

}  // namespace

TEST_F(RowWindow, FixTraceOpensTheRowWithEveryControl) {
  LoadFrame(60, 1748, Sky);
  Open(49);
  EXPECT_EQ(CurRow, 49);
  EXPECT_EQ(StartRow, 49);
  EXPECT_EQ(LastRow, 49);
  EXPECT_EQ(win_->windowTitle(), "Plot Row   File: star12.fits   Object: <b>HD 1</b>");
  EXPECT_EQ(win_->Left(), 500);
  EXPECT_EQ(win_->Top(), 500);
  EXPECT_EQ(win_->Width(), 14000);
  EXPECT_EQ(win_->Height(), 6000);

  ExpectControls(win_, {
      {"Label16", " Left-click to select range for zoom; Right-click to select pixels to zap.", 840, 0, 8175, 255},
      {"Label5", "Row", 480, 4700, 495, 255},        {"Label7", "49", 480, 4900, 495, 255},
      {"Label12", "Col", 1320, 4700, 495, 255},      {"Label13", "", 1320, 4900, 495, 255},
      {"Label9", "Pix val.", 1920, 4700, 855, 255},  {"Label10", "", 1920, 4900, 855, 255},
      {"Label11", "Zoom", 3000, 4600, 735, 255},     {"Label14", "Mean of ..", 6000, 4650, 735, 255},
  });
  ExpectControls(win_, {
      {"Command1", "IN", 3000, 4850, 735, 375},       {"Command2", "Out", 3840, 4950, 615, 255},
      {"Command3", "Full row", 4560, 4950, 1215, 255}, {"Command4", "ZAP!", 6960, 4600, 855, 615},
      {"Command5", "Deselect", 7920, 4600, 975, 255}, {"Command6", "Undo", 7920, 4950, 975, 255},
      {"Command7", "Return", 9000, 4600, 1095, 615},
  });
  EXPECT_EQ(W<QLineEdit>("Text1")->text(), "3");
  EXPECT_EQ(W<QLineEdit>("Text1")->geometry(), QRect(P(6000), P(4900), P(735), P(285)));

  QScrollBar* rows = W<QScrollBar>("VScroll1");
  EXPECT_EQ(rows->geometry(), QRect(P(120), P(4100), P(255), P(1095)));
  EXPECT_EQ(rows->minimum(), 1);
  EXPECT_EQ(rows->maximum(), 60);
  EXPECT_EQ(rows->value(), 49);
  EXPECT_EQ(rows->singleStep(), 1);
  EXPECT_EQ(rows->pageStep(), 5);
  QScrollBar* zoom = W<QScrollBar>("HScroll1");
  EXPECT_EQ(zoom->geometry(), QRect(P(3840), P(4600), P(1935), P(255)));
  EXPECT_EQ(zoom->minimum(), 874);
  EXPECT_EQ(zoom->maximum(), 874);
  EXPECT_EQ(zoom->value(), 874);
  EXPECT_EQ(zoom->singleStep(), 175);
  EXPECT_EQ(zoom->pageStep(), 1747);

  std::vector<std::string> entries;
  for (QAction* a : W<QMenu>("mFile")->actions()) entries.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  EXPECT_EQ(entries, (std::vector<std::string>{"Print Setup ...", "Print", "-", "Exit"}));
  EXPECT_EQ(W<QMenu>("mOptions")->title(), "Options");
  QAction* restore = W<QAction>("mRestoreAfterZap");
  EXPECT_EQ(restore->text(), "Full Row after Zap");
  EXPECT_TRUE(restore->isCheckable());
  EXPECT_FALSE(restore->isChecked());

  // The whole row in red, the axes from its extremes.
  EXPECT_EQ(RowXMin, 0);
  EXPECT_EQ(RowXMax, 1748);
  EXPECT_EQ(RowYMin, AxisLowLimit(Sky(49, 13)));
  EXPECT_EQ(RowYMax, AxisHighLimit(Sky(49, 12)));
  EXPECT_EQ(Text("Label3"), "Column");
  EXPECT_TRUE(Staircase(Image(), 49, {1, 400, 1748}));

  // The pointer over the box: the column under it and the y-axis value at its height, which
  // changes with the height above one and the same pixel.
  MoveTo(InBox(Middle(1000)));
  EXPECT_EQ(canvas_->cursor().shape(), Qt::CrossCursor);
  const std::string col = Text("Label13"), value = Text("Label10");
  EXPECT_NEAR(Val(col), 1000, 2);
  EXPECT_EQ(value, FormatFixed(RowScreenToY(PixelsToTwips(InBox(0).y())), 8, 2));
  MoveTo(InBox(Middle(1000)) + QPoint(0, -40));
  EXPECT_EQ(Text("Label13"), col);
  EXPECT_GT(Val(Text("Label10")), Val(value));
  MoveTo(QPoint(3, 3));
  EXPECT_EQ(canvas_->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(Text("Label13"), col);

  // "Return" hides the window and keeps it.
  Click("Command7");
  EXPECT_FALSE(win_->isVisible());
  EXPECT_EQ(FindForm(frmPlot_Row::kName), win_);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RowWindow, ZoomButtonsClicksAndScrollBarAsTheFiguresSay) {
  enum Act { kOpen, kIn, kOut, kFull, kClicks, kArrowRight, kEnd, kHome };
  struct Step {
    Act act;
    int a, b;  // columns of the two clicks
    int first, last;
    int min, max, value, small, large;
  };
  struct Case {
    const char* name;
    int cols;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"20 columns",
       20,
       {
           {kOpen, 0, 0, 1, 20, 10, 10, 10, 2, 19},
           {kIn, 0, 0, 6, 16, 5, 15, 11, 1, 10},  // 6 .. 15, recentred by the scroll bar's routine
           {kIn, 0, 0, 6, 16, 5, 15, 11, 1, 10},  // 11 columns: nothing
           {kOut, 0, 0, 1, 20, 10, 10, 10, 2, 20},
           {kOut, 0, 0, 1, 20, 10, 10, 10, 2, 20},  // the whole row stays
           {kClicks, 14, 5, 5, 14, 10, 10, 10, 1, 9},
           {kFull, 0, 0, 1, 20, 10, 10, 10, 1, 9},
           {kClicks, 1, 19, 1, 19, 10, 10, 10, 2, 18},
           {kIn, 0, 0, 1, 19, 10, 10, 10, 2, 18},  // 19 columns: nothing
           {kClicks, 6, 5, 5, 6, 10, 10, 10, 1, 1},  // steps of at least 1
           {kFull, 0, 0, 1, 20, 10, 10, 10, 1, 1},
       }},
      {"1748 columns",
       1748,
       {
           {kOpen, 0, 0, 1, 1748, 874, 874, 874, 175, 1747},
           {kIn, 0, 0, 438, 1312, 437, 1311, 875, 87, 874},      // even width 874 recentred to 875
           {kIn, 0, 0, 658, 1094, 218, 1530, 876, 44, 437},      // odd width 437
           {kArrowRight, 0, 0, 702, 1138, 218, 1530, 920, 44, 437},
           {kEnd, 0, 0, 1312, 1748, 218, 1530, 1530, 44, 437},
           {kHome, 0, 0, 1, 437, 218, 1530, 218, 44, 437},
           {kOut, 0, 0, 1, 874, 437, 1311, 437, 87, 874},        // raising the minimum recentres
           {kOut, 0, 0, 1, 1748, 874, 874, 874, 175, 1748},
           {kOut, 0, 0, 1, 1748, 874, 874, 874, 175, 1748},
           {kIn, 0, 0, 438, 1312, 437, 1311, 875, 87, 874},
           {kIn, 0, 0, 658, 1094, 218, 1530, 876, 44, 437},
           {kOut, 0, 0, 440, 1312, 436, 1312, 876, 87, 873},     // the value stands: no recentring
           {kFull, 0, 0, 1, 1748, 874, 874, 874, 87, 873},
           {kIn, 0, 0, 438, 1312, 437, 1311, 875, 87, 874},
           {kIn, 0, 0, 658, 1094, 218, 1530, 876, 44, 437},
           {kClicks, 1000, 700, 700, 1000, 218, 1530, 876, 30, 300},  // the scroll bar's place stays
           {kClicks, 720, 760, 720, 760, 218, 1530, 876, 4, 40},
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadFrame(60, c.cols, Sky);
    if (win_) {  // a fresh window
      win_->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QScrollBar* bar = nullptr;
    int n = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(n++);
      switch (s.act) {
        case kOpen:
          Open(30);
          bar = W<QScrollBar>("HScroll1");
          break;
        case kIn: Click("Command1"); break;
        case kOut: Click("Command2"); break;
        case kFull: Click("Command3"); break;
        case kClicks:
          ZoomClick(s.a);
          EXPECT_EQ(ZoomClickCol, s.a);
          ZoomClick(s.b);
          break;
        case kArrowRight:
          QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 3, bar->height() / 2));
          break;
        case kEnd: QTest::keyClick(bar, Qt::Key_End); break;
        case kHome: QTest::keyClick(bar, Qt::Key_Home); break;
      }
      EXPECT_EQ(ZoomFirstCol, s.first);
      EXPECT_EQ(ZoomLastCol, s.last);
      EXPECT_EQ(bar->minimum(), s.min);
      EXPECT_EQ(bar->maximum(), s.max);
      EXPECT_EQ(bar->value(), s.value);
      EXPECT_EQ(bar->singleStep(), s.small);
      EXPECT_EQ(bar->pageStep(), s.large);
      EXPECT_EQ(ZoomFirstPending, kTrue);
      // The plot follows: x from first - 1 to last, the staircase over those columns.
      EXPECT_EQ(RowXMin, s.first - 1);
      EXPECT_EQ(RowXMax, s.last);
      EXPECT_TRUE(Staircase(Image(), 30, {s.first, (s.first + s.last) / 2, s.last}));
    }
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(RowWindow, TwoClickZoomMarksItsFirstClickAndDeselectForgetsIt) {
  LoadFrame(60, 20, Sky);
  Open(30);
  ZoomClick(14);
  EXPECT_EQ(ZoomFirstPending, kFalse);
  // A red line at the first click, over the box.
  const int x = InBox(LeftEdge(15)).x();
  QImage img = Image();
  EXPECT_EQ(img.pixelColor(x, P(RowTop) + 5), kRed);
  EXPECT_EQ(img.pixelColor(x, P(RowBottom) - 5), kRed);
  // The pointer going out of the box wipes the line it last stood on in white and paints grid,
  // box and staircase again.
  MoveTo(QPoint(x, P(RowTop) + 5));
  MoveTo(QPoint(3, 3));
  img = Image();
  EXPECT_EQ(img.pixelColor(x, P(RowTop) + 5), kWhite);
  EXPECT_EQ(img.pixelColor(x, P(RowTop)), QColor(0, 0, 0));
  EXPECT_TRUE(Staircase(img, 30, {14, 15}));
  // The same column again changes nothing: still waiting.
  ZoomClick(14);
  EXPECT_EQ(ZoomFirstPending, kFalse);
  EXPECT_EQ(ZoomLastCol, 20);

  // "Deselect": the next click is a first click again, and the line is gone.
  Click("Command5");
  EXPECT_EQ(ZoomFirstPending, kTrue);
  EXPECT_NE(Image().pixelColor(x, P(RowTop) + 5), kRed);
  ZoomClick(5);
  ZoomClick(8);
  EXPECT_EQ(ZoomFirstCol, 5);
  EXPECT_EQ(ZoomLastCol, 8);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RowWindow, CosmicRayZappedUndoneZappedAgainAndSaved) {
  // The frame as a file, read as step 1 reads it.
  std::string data;
  for (int r = 1; r <= 60; ++r)
    for (int c = 1; c <= 1748; ++c) data += test::BeFloat(static_cast<float>(Hit(r, c)));
  test::WriteFile(dir->File("hit.fits"), test::FitsBytes(test::ImageCards(-32, {1748, 60}), data));
  DataPath = dir->path();
  SlotFileName[0] = "hit.fits";
  ReadFits2D();
  ASSERT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(Frame2D[49][800], 30000);
  ASSERT_EQ(Frame2D[49][801], 12000);
  ASSERT_EQ(Frame2D[48][800], Sky(48, 800));

  // Row 48, then one row on with the row scroll bar.
  Open(48);
  QScrollBar* rows = W<QScrollBar>("VScroll1");
  QTest::keyClick(rows, Qt::Key_Down);
  EXPECT_EQ(CurRow, 49);
  EXPECT_EQ(Text("Label7"), "49");
  EXPECT_EQ(RowYMax, 35000);  // the hit sets the scale

  // Onto the hit: "IN" twice, then two clicks round it.
  Click("Command1");
  Click("Command1");
  ASSERT_EQ(ZoomFirstCol, 658);
  ZoomClick(810);
  ZoomClick(790);
  ASSERT_EQ(ZoomFirstCol, 790);
  ASSERT_EQ(ZoomLastCol, 810);
  EXPECT_TRUE(Staircase(Image(), 49, {790, 799, 802, 810}));

  // Two right clicks select the hit; blue lines mark its edges.
  ZapClick(801);
  ZapClick(800);
  EXPECT_EQ(ZapSelected, kTrue);
  EXPECT_EQ(ZapLo, 800);
  EXPECT_EQ(ZapHi, 801);
  QImage img = Image();
  EXPECT_TRUE(BlueLine(img, LeftEdge(800)));
  EXPECT_TRUE(BlueLine(img, LeftEdge(802)));
  EXPECT_FALSE(BlueLine(img, LeftEdge(801)));
  EXPECT_FALSE(BlueLine(img, LeftEdge(803)));

  const double mean = (Sky(49, 796) + Sky(49, 797) + Sky(49, 798) + Sky(49, 803) + Sky(49, 804) + Sky(49, 805)) / 6;
  ASSERT_EQ(mean, 571.5);
  Click("Command4");
  EXPECT_EQ(Frame2D[49][800], mean);
  EXPECT_EQ(Frame2D[49][801], mean);
  for (int c : {798, 799, 802, 803}) EXPECT_EQ(Frame2D[49][c], Sky(49, c)) << c;
  EXPECT_EQ(ZapSelected, kFalse);
  // Replotted on the row's new scale, without the spike and without the markers; the zoom stays.
  EXPECT_EQ(RowYMax, AxisHighLimit(Sky(49, 12)));
  EXPECT_EQ(ZoomFirstCol, 790);
  img = Image();
  EXPECT_TRUE(Staircase(img, 49, {790, 799, 800, 801, 802, 810}));
  EXPECT_EQ(Count(img, kBlue), 0);

  // "Undo": the very values back, drawn over the present picture on the same axes: the restored
  // spike runs up out of the box, the zapped line stays under it.
  Click("Command6");
  EXPECT_EQ(Frame2D[49][800], 30000);
  EXPECT_EQ(Frame2D[49][801], 12000);
  img = Image();
  EXPECT_EQ(img.pixelColor(P(LeftEdge(800)), P(RowTop) + 5), kRed);
  EXPECT_EQ(img.pixelColor(P(Middle(800)), P(Y(mean))), kRed);

  // Again: select, zap, and save the frame.
  ZapClick(800);
  ZapClick(801);
  Click("Command4");
  EXPECT_EQ(Frame2D[49][800], mean);
  SlotFileName[0] = "zapped.fits";
  SaveBitPix[0] = kReal32;  // 571.5, exact in single precision
  WriteFits2D();
  ASSERT_TRUE(messages.empty()) << messages.front();

  // Read back: the zapped values are in the file; and the undo belongs to the frame before.
  ReadFits2D();
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(Frame2D[49][800], mean);
  EXPECT_EQ(Frame2D[49][801], mean);
  EXPECT_EQ(Frame2D[49][799], Sky(49, 799));
  EXPECT_EQ(Frame2D[50][800], Sky(50, 800));
  Click("Command6");
  EXPECT_EQ(Frame2D[49][800], mean);
  EXPECT_EQ(Frame2D[49][801], mean);
}

TEST_F(RowWindow, UndoNeverWritesIntoAnotherRowOrARepairedFrame) {
  LoadFrame(60, 1748, Hit);
  Open(49);
  Click("Command1");
  Click("Command1");
  ZoomClick(790);
  ZoomClick(810);
  ZapClick(800);
  ZapClick(801);
  Click("Command4");
  const double mean = Frame2D[49][800];
  ASSERT_NE(mean, 30000);

  // One row on: "Undo" leaves row 50 and row 49 as they are.
  QScrollBar* rows = W<QScrollBar>("VScroll1");
  QTest::keyClick(rows, Qt::Key_Down);
  ASSERT_EQ(CurRow, 50);
  Click("Command6");
  EXPECT_EQ(Frame2D[50][800], Sky(50, 800));
  EXPECT_EQ(Frame2D[50][801], Sky(50, 801));
  EXPECT_EQ(Frame2D[49][800], mean);
  // Back on row 49 it is the zap's row again.
  QTest::keyClick(rows, Qt::Key_Up);
  ASSERT_EQ(CurRow, 49);
  Click("Command6");
  EXPECT_EQ(Frame2D[49][800], 30000);

  // Zapped again, then a bad column repaired on the main window: the backup is stale.
  ZapClick(800);
  ZapClick(801);
  Click("Command4");
  QLineEdit* col = M<QLineEdit>("Text6");
  col->selectAll();
  QTest::keyClicks(col, "100");
  QTest::mouseClick(M<QPushButton>("Command2"), Qt::LeftButton);
  ASSERT_TRUE(messages.empty()) << messages.front();
  Click("Command6");
  EXPECT_EQ(Frame2D[49][800], mean);
  EXPECT_EQ(Frame2D[49][801], mean);
}

TEST_F(RowWindow, RefusedRowsGoBackToTheLastRowDrawn) {
  LoadFrame(60, 20, [](int r, int c) { return r == 30 && c == 3 ? 99.5 : r == 31 && c == 3 ? 100 : Sky(r, c); });

  // No row drawn yet: "Fix Trace ..." on a refused row shows nothing and says nothing.
  FixTrace(30);
  EXPECT_TRUE(win_ == nullptr || !win_->isVisible());
  EXPECT_EQ(CurRow, 30);
  EXPECT_EQ(LastRow, 0);

  Open(29);
  QScrollBar* rows = W<QScrollBar>("VScroll1");
  QTest::keyClick(rows, Qt::Key_Down);  // row 30 is refused: back on 29
  EXPECT_EQ(CurRow, 29);
  EXPECT_EQ(rows->value(), 29);
  EXPECT_EQ(Text("Label7"), "29");
  EXPECT_EQ(LastRow, 29);
  EXPECT_TRUE(Staircase(Image(), 29, {1, 10, 20}));

  // Row 31's smallest value is 100: drawn.
  rows->setValue(31);
  EXPECT_EQ(CurRow, 31);
  EXPECT_EQ(LastRow, 31);
  EXPECT_EQ(RowYMin, AxisLowLimit(100));
  EXPECT_TRUE(Staircase(Image(), 31, {1, 3, 20}));

  // Hidden, with its row scroll bar on the last row drawn: a refused "Fix Trace ..." changes
  // nothing the user sees.
  Click("Command7");
  FixTrace(30);
  EXPECT_FALSE(win_->isVisible());
  EXPECT_EQ(CurRow, 31);
  EXPECT_EQ(rows->value(), 31);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RowWindow, FixTraceOnAnOpenWindowShowsTheRowItDraws) {
  LoadFrame(60, 20, Sky);
  Open(12);
  Open(40);
  EXPECT_EQ(CurRow, 40);
  EXPECT_EQ(LastRow, 40);
  EXPECT_EQ(W<QScrollBar>("VScroll1")->value(), 40);
  EXPECT_EQ(Text("Label7"), "40");
  // The next step goes from the row shown.
  QTest::keyClick(W<QScrollBar>("VScroll1"), Qt::Key_Down);
  EXPECT_EQ(CurRow, 41);
  EXPECT_TRUE(Staircase(Image(), 41, {1, 10, 20}));
}

TEST_F(RowWindow, FullRowAfterZapWidthBoxAndGeometry) {
  RowFormLeft = 1200;
  RowFormTop = 900;
  RowFormWidth = 12000;
  RowFormHeight = 7000;
  LoadFrame(60, 1748, Hit);
  Open(49);
  EXPECT_EQ(win_->Left(), 1200);
  EXPECT_EQ(win_->Height(), 7000);
  EXPECT_EQ(RowRight, 11585);
  EXPECT_EQ(RowBottom, 4950);
  EXPECT_EQ(W<QLabel>("Label7")->y(), P(5900));

  // The check mark follows the setting both ways.
  QAction* restore = W<QAction>("mRestoreAfterZap");
  restore->trigger();
  EXPECT_EQ(FullRowAfterZap, kTrue);
  EXPECT_TRUE(restore->isChecked());

  // A negative width is refused, the frame unchanged; 0 becomes 3 in the box.
  Click("Command1");
  Click("Command1");
  ZapClick(800);
  ZapClick(801);
  SetWidth("-2");
  Click("Command4");
  EXPECT_EQ(messages, std::vector<std::string>{kBadZapWidth});
  EXPECT_EQ(Frame2D[49][800], 30000);
  EXPECT_EQ(ZapSelected, kTrue);
  messages.clear();
  SetWidth("0");
  Click("Command4");
  EXPECT_EQ(W<QLineEdit>("Text1")->text(), "3");
  EXPECT_NE(Frame2D[49][800], 30000);
  // With the check mark: the whole row after the zap.
  EXPECT_EQ(ZoomFirstCol, 1);
  EXPECT_EQ(ZoomLastCol, 1748);

  // Without it the zoom stays.
  restore->trigger();
  EXPECT_EQ(FullRowAfterZap, kFalse);
  EXPECT_FALSE(restore->isChecked());
  Click("Command1");
  ZapClick(1000);
  Click("Command4");
  EXPECT_EQ(ZoomFirstCol, 438);
  EXPECT_TRUE(messages.empty());

  // A resize stores the size and plots into the new box; "Return" stores nothing; the close
  // box stores and unloads, and the next "Fix Trace ..." builds the window afresh.
  win_->SetSize(13000, 6500);
  QApplication::processEvents();
  EXPECT_EQ(RowFormWidth, 13000);
  EXPECT_EQ(RowFormHeight, 6500);
  EXPECT_EQ(RowRight, 12585);
  EXPECT_EQ(W<QLabel>("Label7")->y(), P(5400));
  EXPECT_TRUE(Staircase(Image(), 49, {438, 1000, 1312}));
  win_->MoveTo(2000, 1005);
  Click("Command7");
  EXPECT_EQ(RowFormLeft, 1200);
  win_->ShowForm();
  win_->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FindForm(frmPlot_Row::kName), nullptr);
  EXPECT_EQ(RowFormLeft, 2000);
  EXPECT_EQ(RowFormTop, 1005);
  FullRowAfterZap = kTrue;
  Open(49);
  EXPECT_EQ(win_->Left(), 2000);
  EXPECT_EQ(win_->Width(), 13000);
  EXPECT_TRUE(W<QAction>("mRestoreAfterZap")->isChecked());
  EXPECT_EQ(W<QLineEdit>("Text1")->text(), "3");
}

// A zap selection belongs to its row: every step to another row drops it with its markers, so
// "ZAP!" then changes nothing. A zoom keeps it.
TEST_F(RowWindow, SteppingToAnotherRowDropsTheZapSelection) {
  QScrollBar* rows = nullptr;
  struct Step {
    const char* what;
    std::function<void()> act;
    int row;  // the row shown after it
    bool kept;
  };
  const Step steps[] = {
      {"arrow down", [&] { QTest::keyClick(rows, Qt::Key_Down); }, 31, false},
      {"a click in the track", [&] { QTest::keyClick(rows, Qt::Key_PageUp); }, 25, false},
      {"the scroll bar dragged", [&] { rows->setValue(44); }, 44, false},
      {"Fix Trace ... on another row", [this] { Open(12); }, 12, false},
      {"a step onto a refused row", [&] { QTest::keyClick(rows, Qt::Key_Up); }, 30, false},
      {"IN, on the same row", [this] { Click("Command1"); }, 30, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    LoadFrame(60, 300, [](int r, int c) { return r == 29 && c == 7 ? 50 : Sky(r, c); });
    Open(30);
    rows = W<QScrollBar>("VScroll1");
    ZapClick(150);
    ZapClick(152);
    ASSERT_EQ(ZapSelected, kTrue);
    ASSERT_TRUE(BlueLine(Image(), LeftEdge(150)));
    s.act();
    ASSERT_EQ(CurRow, s.row);
    EXPECT_EQ(ZapSelected, s.kept ? kTrue : kFalse);
    EXPECT_EQ(Count(Image(), kBlue), 0);
    Click("Command4");
    EXPECT_TRUE(messages.empty());
    for (int r : {30, s.row})
      for (int c = 140; c <= 160; ++c)
        if (!s.kept || c < 150 || c > 152) EXPECT_EQ(Frame2D[r][c], Sky(r, c)) << r << ", " << c;
    if (s.kept) {
      EXPECT_NE(Frame2D[30][151], Sky(30, 151));
    }
    Click("Command7");
  }
}

// A new frame read while the window is open leaves nothing of the old one in it: the plot is
// blank until it is drawn again, and then shows the new frame's row on its full width. Neither
// a repaint nor "ZAP!" reaches the old row, zoom or selection.
TEST_F(RowWindow, ANewFrameLeavesNothingOfTheOldOneInTheWindow) {
  auto value = [](int r, int c) { return 2000.0 + c + 10 * r; };
  std::string data;
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 1200; ++c) data += test::BeFloat(static_cast<float>(value(r, c)));
  test::WriteFile(dir->File("next.fits"), test::FitsBytes(test::ImageCards(-32, {1200, 50}), data));
  DataPath = dir->path();
  struct Repaint {
    const char* what;
    std::function<void()> act;
    int row;  // > 0: that row of the new frame on its full width; 0: blank
  };
  const Repaint repaints[] = {
      {"none", [] {}, 0},
      {"a mouse move outside the box", [this] { MoveTo(QPoint(P(RowLeft) / 2, P(RowTop + 500))); }, 0},
      {"Undo", [this] { Click("Command6"); }, 0},
      {"ZAP!", [this] { Click("Command4"); }, 0},
      {"a step up", [this] { QTest::keyClick(W<QScrollBar>("VScroll1"), Qt::Key_Up); }, 48},
      {"a resize", [this] { win_->SetSize(13000, 6500); }, 49},
  };
  for (const Repaint& p : repaints) {
    SCOPED_TRACE(p.what);
    LoadFrame(60, 1748, Hit);
    Open(49);
    Click("Command1");
    Click("Command1");
    ZapClick(800);
    ZapClick(801);
    Click("Command4");  // something to undo
    ZapClick(805);      // and a selection left standing
    ASSERT_EQ(ZapSelected, kTrue);

    WindowTest::Click(main_, "Command11");
    FileDialog& load = Dialog(DialogKind::LoadDatafiles);
    load.SetName("next.fits");
    WindowTest::Click(&load, "Command1");
    ASSERT_EQ(NAxis1[0], 1200);
    ASSERT_TRUE(messages.empty()) << messages.front();

    p.act();
    QApplication::processEvents();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(ZapSelected, kFalse);
    EXPECT_EQ(ZoomFirstCol, 1);
    EXPECT_EQ(ZoomLastCol, 1200);
    for (int r = 1; r <= 50; ++r)
      for (int c = 1; c <= 1200; ++c) ASSERT_EQ(Frame2D[r][c], value(r, c)) << r << ", " << c;
    const QImage img = Image();
    if (p.row > 0) {
      EXPECT_EQ(CurRow, p.row);
      EXPECT_TRUE(Staircase(img, p.row, {1, 600, 1200}));
    } else {
      EXPECT_EQ(Count(img, kWhite), img.width() * img.height());
      for (const char* label : {"Label1", "Label2", "Label4", "Label6", "Label8"}) EXPECT_EQ(Text(label), "") << label;
    }
    Click("Command7");
  }
}

// A snip on the main window makes a new, smaller frame as a read does: a repaint of the open
// window draws nothing of the frame before the cut.
TEST_F(RowWindow, ASnipLeavesThePlotBlank) {
  LoadFrame(60, 1748, Hit);
  Open(49);
  Click("Command1");
  Click("Command1");
  ZapClick(800);
  ASSERT_EQ(ZapSelected, kTrue);
  for (auto [box, text] : {std::pair{"Text1", "11"}, {"Text2", "3"}, {"Text3", "400"}, {"Text4", "55"}})
    Type(main_, box, QString::fromLatin1(text));
  WindowTest::Click(main_, "Command1");
  ASSERT_EQ(NAxis1[0], 390);
  ASSERT_TRUE(messages.empty()) << messages.front();
  MoveTo(QPoint(P(RowLeft) / 2, P(RowTop + 500)));
  Click("Command6");
  QImage img = Image();
  EXPECT_EQ(Count(img, kWhite), img.width() * img.height());
  EXPECT_EQ(ZapSelected, kFalse);
  EXPECT_EQ(ZoomLastCol, 390);
}
