// The wavelength-difference window and the arc windows' mask and fit commands on real widgets:
// the main window, the file dialogs and the arc windows. Plots are checked on the canvas image (15 twips to a pixel).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calibration/dispersion.h"
#include "calibration/frmClickMax.h"
#include "calibration/frmPlot_Arc.h"
#include "calibration/frmPlot_Arc_commands.h"
#include "calibration/frmPlot_WL_Diff.h"
#include "calibration/linefit.h"
#include "calibration/wldiff.h"
#include "calibration/wldiff_fixture.h"
#include "core/format.h"
#include "core/lsq.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "base/errors.h"
#include "platform/TwipCanvas.h"
#include "platform/app_exit.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "shell/filedialogs.h"
#include "shell/register_forms.h"
#include "support/fits_fixture.h"
#include "support/qt_window_test.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kMagenta(255, 0, 255), kBlack(0, 0, 0);
constexpr int kN = 1000;

bool Near(const QImage& img, double x, double y, const QColor& colour, int reach = 1) {
  const int px = TwipsToPixels(x), py = TwipsToPixels(y);
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (img.valid(px + dx, py + dy) && img.pixelColor(px + dx, py + dy) == colour) return true;
  return false;
}

class DifferenceWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
    WriteFile(dir->File("WL_Table.txt"), "header\r\n4046.56 Hg I\r\n");
    WriteFile(dir->File("arc1.fts"), ArcFile(kN, 0));
    WriteFile(dir->File("arc1b.fts"), ArcFile(kN, 0.4));
    ResetStore();
    main = OpenMainWindow();
  }

  // Reads a file into slot 1 as step 8's "Load ..." does, and plots it as "Plot Arc 1" does.
  void LoadArc1(const QString& name) {
    QTest::mouseClick(main->findChild<QPushButton*>("Command12"), Qt::LeftButton);
    FileDialog& d = Dialog(DialogKind::LoadDatafiles);
    d.SelectPattern(3);
    d.SetName(name);
    QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_EQ(SlotFileName[1], name.toStdString());
    QTest::mouseClick(main->findChild<QPushButton*>("Command7"), Qt::LeftButton);
    ASSERT_NE(FindForm("frmPlot_Arc1"), nullptr);
  }
  // The mask of the test lines at their true wavelengths, as if identified by hand (the first
  // `count` of them).
  static void SeedMask(size_t count = 8) {
    MaskFileName = "seed";
    const auto lines = TestLines();
    MaskCount = static_cast<int16_t>(std::min(count, lines.size()));
    for (size_t k = 0; k < static_cast<size_t>(MaskCount); ++k) {
      MaskCol[k + 1] = lines[k].centre;
      MaskWL[k + 1] = TrueWavelength(lines[k].centre);
    }
  }

  // Apply Mask, Calc. Fit and a power-4 fit of the differences, the curve drawn.
  void Calibrate() {
    ArcApplyMask(1);
    ArcCalcFit(1);
    ChoosePower(4);
    Click(Diff(), "Command1");
    ASSERT_EQ(WLFitDone[1], kTrue);
    ASSERT_GT(Count(Diff()->Canvas()->Image(), kBlue), 0);
  }
  // A press on arc 1's plot at pixel p, as a user clicks a line.
  void PressArcAt(double p) {
    auto* w = static_cast<frmPlot_Arc*>(Arc());
    const double x = ArcLeft[1] + (p - 1) / (NAxis1[1] - 1) * (ArcRight[1] - ArcLeft[1]);
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(TwipsToPixels(x), TwipsToPixels(2000)));
  }
  static Form* ClickMax() { return FindForm("frmClickMax"); }
  // The differences of the arc's present lines from its present linear fit.
  static std::vector<double> PresentDifferences() {
    std::vector<double> d;
    for (int k = 1; k <= NLines[1]; ++k) d.push_back(LinIntercept[1] + LinSlope[1] * LineCentroid[1][k] - LineWL[1][k]);
    return d;
  }
  // Every coefficient of every power of arc 1 is 0.
  static bool AllCoefficientsZero() {
    for (int p = 2; p <= 5; ++p)
      for (int k = 0; k <= p; ++k)
        if (*WLDiffCoef(1, p, k) != 0) return false;
    return true;
  }

  frmPlot_WL_Diff* Diff() const { return static_cast<frmPlot_WL_Diff*>(FindForm("frmPlot_WL_Diff1")); }
  Form* Arc() const { return FindForm("frmPlot_Arc1"); }
  void ChoosePower(int power) { Diff()->findChild<QComboBox*>("Combo1")->setCurrentIndex(power - 2); }

  Form* main = nullptr;
};

TEST_F(DifferenceWindow, OneMaskCalibratesALaterArc) {
  // The first arc of the night, identified and saved as a mask.
  LoadArc1("arc1.fts");
  SeedMask();
  ArcApplyMask(1);
  ASSERT_EQ(NLines[1], 8);
  ArcSaveMask(1);
  FileDialog& save = Dialog(DialogKind::SaveMask);
  ASSERT_TRUE(save.isVisible());
  save.SetName("night.dat");
  QTest::mouseClick(save.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  ASSERT_TRUE(FileExists(dir->File("night.dat")));

  // A later arc, its lines 0.4 pixel further right.
  LoadArc1("arc1b.fts");
  EXPECT_EQ(NLines[1], 0);
  EXPECT_EQ(MaskApplied[1], kFalse);
  MaskCount = 0;
  ArcLoadMask(1);
  FileDialog& load = Dialog(DialogKind::LoadMask);
  ASSERT_TRUE(load.isVisible());
  EXPECT_EQ(load.findChild<QComboBox*>("Combo1")->currentText(), "*.dat");
  QListWidget* files = load.findChild<QListWidget*>("File1");
  ASSERT_EQ(files->count(), 1);
  EXPECT_EQ(files->item(0)->text(), "night.dat");
  load.SetName("night.dat");
  QTest::mouseClick(load.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  EXPECT_EQ(MaskCount, 8);
  EXPECT_EQ(Text(Arc(), "Label13"), "night.dat");

  ArcApplyMask(1);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(NLines[1], 8);
  const auto lines = TestLines();
  for (int k = 1; k <= 8; ++k) EXPECT_NEAR(LineCentroid[1][k], lines[k - 1].centre + 0.4, 0.02) << k;
  EXPECT_EQ(Text(Arc(), "Label15"), "DONE!");
  // The marks at the top of the arc plot.
  const QImage arcImage = static_cast<TwipCanvas*>(Arc()->Surface())->Image();
  const double markX = ArcLeft[1] + ArcWidth[1] * (LineCentroid[1][4] - 1) / (kN - 1.0);
  EXPECT_TRUE(Near(arcImage, markX, ArcTop[1] + 60, kMagenta));

  ArcCalcFit(1);
  ASSERT_NE(Diff(), nullptr);
  ASSERT_TRUE(Diff()->isVisible());
  EXPECT_EQ(Diff()->windowTitle(), "Plot Wavelength Differences - Arc 1");
  EXPECT_EQ(Text(Arc(), "Label16"), "DONE!");
  QImage img = Diff()->Canvas()->Image();
  for (int k = 1; k <= 8; ++k)
    EXPECT_TRUE(Near(img, WLDiffScreenX(1, LineCentroid[1][k]), WLDiffScreenY(1, LineDiff[1][k]), kRed)) << k;
  EXPECT_EQ(Count(img, kBlue), 0);

  ChoosePower(3);
  EXPECT_EQ(WLDiffPower[1], 3);
  Click(Diff(), "Command1");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(WLFitDone[1], kTrue);
  EXPECT_EQ(WLDiffFitPower[1], 3);
  EXPECT_EQ(Text(Diff(), "Label13"), "DONE!");
  EXPECT_EQ(Text(main, "Label31"), "DONE!");
  img = Diff()->Canvas()->Image();
  for (int i : {1, 250, 500, 750, 999})
    EXPECT_TRUE(Near(img, WLDiffScreenX(1, i), WLDiffScreenY(1, WLDiffPolynomial(1, 3, i)), kBlue)) << i;
  // The fitted curve follows the differences.
  for (int k = 1; k <= 8; ++k) EXPECT_NEAR(WLDiffPolynomial(1, 3, LineCentroid[1][k]), LineDiff[1][k], 0.02) << k;

  Click(Diff(), "Command6");
  EXPECT_FALSE(Diff()->isVisible());
  EXPECT_FALSE(Arc()->isVisible());
  EXPECT_TRUE(main->findChild<QPushButton*>("Command9")->isEnabled());
  EXPECT_EQ(Text(main, "Label31"), "DONE!");
}

TEST_F(DifferenceWindow, FlagsAndLabelsThroughEveryEvent) {
  LoadArc1("arc1.fts");
  SeedMask();
  struct Row {
    const char* event;
    std::function<void()> act;
    int16_t maskApplied, fitDone;
    const char* arcMask;     // the arc window's Label15
    const char* arcFit;      // its Label16
    const char* diffStatus;  // the difference window's Label13
    const char* mainStatus;  // the main window's Label31
    std::string message;
  };
  const Row rows[] = {
      {"Apply Mask", [] { ArcApplyMask(1); }, kTrue, kFalse, "DONE!", "", "", "", ""},
      {"Calc. Fit", [] { ArcCalcFit(1); }, kTrue, kFalse, "DONE!", "DONE!", "", "", ""},
      {"OK before a fit", [this] { Click(Diff(), "Command6"); }, kTrue, kFalse, "DONE!", "DONE!", "", "",
       kNeedFitMessage},
      // A refused power still ends the step, with the linear scale alone.
      {"Fit Differences at power 5 is refused",
       [this] {
         ChoosePower(5);
         Click(Diff(), "Command1");
       },
       kTrue, kTrue, "DONE!", "DONE!", "DONE!", "DONE!", kPower5Message},
      {"Fit Differences at power 4",
       [this] {
         ChoosePower(4);
         Click(Diff(), "Command1");
       },
       kTrue, kTrue, "DONE!", "DONE!", "DONE!", "DONE!", ""},
      {"another power chosen keeps the fit",
       [this] {
         ChoosePower(2);
         EXPECT_EQ(WLDiffFitPower[1], 4);
       },
       kTrue, kTrue, "DONE!", "DONE!", "DONE!", "DONE!", ""},
      {"Reset", [this] { Click(Diff(), "Command3"); }, kTrue, kFalse, "DONE!", "", "", "", ""},
      {"Fit Differences at power 2",
       [this] {
         Click(Diff(), "Command1");
         EXPECT_EQ(WLDiffFitPower[1], 2);
       },
       kTrue, kTrue, "DONE!", "DONE!", "DONE!", "DONE!", ""},
      {"Apply Mask changes the linear fit", [] { ArcApplyMask(1); }, kTrue, kFalse, "DONE!", "", "", "", ""},
      {"Fit Differences with too few lines and no mask",
       [this] {
         NLines[1] = 2;
         MaskApplied[1] = kFalse;
         Click(Diff(), "Command1");
         NLines[1] = 8;
       },
       kFalse, kFalse, "DONE!", "", "", "", kTooFewLinesMessage},
      {"Fit Differences with a mask applied leaves the count to the power",
       [this] {
         NLines[1] = 2;
         MaskApplied[1] = kTrue;
         Click(Diff(), "Command1");
         NLines[1] = 8;
       },
       kTrue, kTrue, "DONE!", "DONE!", "DONE!", "DONE!",
       "For a fit of power 2, you need at least 3 terms.  Please try again."},
      {"Apply Mask, Calc. Fit and a fit again",
       [this] {
         ArcApplyMask(1);
         ArcCalcFit(1);
         Click(Diff(), "Command1");
       },
       kTrue, kTrue, "DONE!", "DONE!", "DONE!", "DONE!", ""},
      {"the main window's Load ... of the arc",
       [this] {
         QTest::mouseClick(main->findChild<QPushButton*>("Command12"), Qt::LeftButton);
         Dialog(DialogKind::LoadDatafiles).HideForm();
       },
       kFalse, kTrue, "DONE!", "DONE!", "DONE!", "DONE!", ""},
      {"reading a new arc into the slot and plotting it", [this] { LoadArc1("arc1b.fts"); }, kFalse, kFalse, "", "",
       "", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.event);
    messages.clear();
    r.act();
    EXPECT_EQ(MaskApplied[1], r.maskApplied);
    EXPECT_EQ(WLFitDone[1], r.fitDone);
    EXPECT_EQ(Text(Arc(), "Label15"), r.arcMask);
    EXPECT_EQ(Text(Arc(), "Label16"), r.arcFit);
    if (Diff()) {
      EXPECT_EQ(Text(Diff(), "Label13"), r.diffStatus);
    }
    EXPECT_EQ(Text(main, "Label31"), r.mainStatus);
    if (r.message.empty())
      EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
    else
      EXPECT_EQ(messages, std::vector<std::string>{r.message});
  }
}

TEST_F(DifferenceWindow, PlotsWithoutLinesAndWithAllDifferencesZero) {
  NAxis1[1] = kN;
  for (int lines : {0, 3}) {
    SCOPED_TRACE(lines);
    NLines[1] = static_cast<int16_t>(lines);
    for (int k = 1; k <= lines; ++k) {
      LineCentroid[1][k] = 200.0 * k;
      LineDiff[1][k] = 0;
    }
    PlotWLDiff(1);
    ASSERT_TRUE(Diff()->isVisible());
    EXPECT_EQ(WLDiffYMin[1], 0);
    EXPECT_EQ(WLDiffYRange[1], 1);
    const QImage img = Diff()->Canvas()->Image();
    EXPECT_TRUE(Near(img, 800, 2000, kBlack));  // the box's left side
    // The top tick of a span of 1 in steps of 0.2 (single precision keeps 5 x 0.2 above 1).
    EXPECT_EQ(Text(Diff(), "Label4"), QString::fromStdString(FormatFixed(0.8, 6, 1)));
    EXPECT_EQ(Text(Diff(), "Label8"), QString::fromStdString(FormatFixed(0, 6, 1)));
    if (lines) {
      EXPECT_TRUE(Near(img, WLDiffScreenX(1, 400), WLDiffScreenY(1, 0), kRed));
    }
  }
}

TEST_F(DifferenceWindow, ResizeDrawsTheFittedPowerAndAFreshLoadKeepsTheFit) {
  NAxis1[1] = kN;
  NLines[1] = 6;
  for (int k = 1; k <= 6; ++k) {
    LineCentroid[1][k] = 150.0 * k;
    LineDiff[1][k] = 0.3 * std::sin(k);
  }
  PlotWLDiff(1);
  ChoosePower(3);
  Click(Diff(), "Command1");
  ASSERT_EQ(WLFitDone[1], kTrue);
  const double c1 = WLDiffCoef3_1[1];
  ChoosePower(2);

  // Window 1 keeps its place at a resize and stores its size; the curve is still the power-3 one,
  // and the window replots its own arc whatever the current slot.
  const int16_t left = WLDiffFormLeft[1];
  CurrentSlot = 2;
  Diff()->MoveTo(2000, 1500);
  Diff()->SetSize(12000, 5400);
  QApplication::processEvents();
  EXPECT_EQ(WLDiffFormWidth[1], 12000);
  EXPECT_EQ(WLDiffFormHeight[1], 5400);
  EXPECT_EQ(WLDiffFormLeft[1], left);
  EXPECT_EQ(WLDiffRight[1], 12000 - 415);
  EXPECT_EQ(WLDiffRight[2], 0);
  const QImage img = Diff()->Canvas()->Image();
  EXPECT_TRUE(Near(img, WLDiffScreenX(1, 500), WLDiffScreenY(1, WLDiffPolynomial(1, 3, 500)), kBlue));
  EXPECT_EQ(Diff()->findChild<QPushButton*>("Command1")->y(), TwipsToPixels(5400 - 1400));

  // The close box stores the place; the next load sets the combo back to power 4, the fit stays.
  Diff()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(WLDiffFormLeft[1], 2000);
  EXPECT_EQ(FindForm("frmPlot_WL_Diff1"), nullptr);
  PlotWLDiff(1);
  EXPECT_EQ(Diff()->findChild<QComboBox*>("Combo1")->currentIndex(), 2);
  EXPECT_EQ(WLDiffPower[1], 4);
  EXPECT_EQ(WLDiffFitPower[1], 3);
  EXPECT_EQ(WLDiffCoef3_1[1], c1);
  EXPECT_EQ(WLFitDone[1], kTrue);
  EXPECT_EQ(Text(Diff(), "Label13"), "");

  // Window 2 stores its place at a resize as well; Cancel stores it, Exit does not.
  NAxis1[2] = kN;
  PlotWLDiff(2);
  Form* w2 = FindForm("frmPlot_WL_Diff2");
  ASSERT_NE(w2, nullptr);
  w2->MoveTo(3000, 900);
  w2->SetSize(13000, 5800);
  QApplication::processEvents();
  EXPECT_EQ(WLDiffFormLeft[2], 3000);
  EXPECT_EQ(WLDiffFormHeight[2], 5800);
  w2->MoveTo(3300, 950);
  w2->findChild<QAction*>("mExit")->trigger();
  EXPECT_FALSE(w2->isVisible());
  EXPECT_EQ(WLDiffFormLeft[2], 3000);
  w2->ShowForm();
  Click(w2, "Command2");
  EXPECT_FALSE(w2->isVisible());
  EXPECT_EQ(WLDiffFormLeft[2], 3300);
  EXPECT_EQ(WLDiffFormTop[2], 950);
}

TEST_F(DifferenceWindow, ReadOutsAndPointerFollowTheMouse) {
  NAxis1[1] = kN;
  NLines[1] = 2;
  LineCentroid[1][1] = 100;
  LineDiff[1][1] = -0.37;
  LineCentroid[1][2] = 900;
  LineDiff[1][2] = 0.123;
  PlotWLDiff(1);  // y from -0.39 to 0.14
  TwipCanvas* c = Diff()->Canvas();
  QLabel* column = Diff()->findChild<QLabel*>("Label7");
  QLabel* diff = Diff()->findChild<QLabel*>("Label10");
  // (7500, 2130) twips: pixel (500, 142).
  QTest::mouseMove(c, QPoint(500, 142));
  const float fx = static_cast<float>(6700.0 / 12785), fy = static_cast<float>((2130.0 - 3950) / 3650);
  EXPECT_EQ(column->text().toStdString(), FormatFixed(999 * fx + 1, 6, 0));
  EXPECT_EQ(column->text().toStdString(), "   525");
  EXPECT_EQ(diff->text().toStdString(), FormatFixed(-0.39 - 0.53 * fy, 8, 3));
  EXPECT_EQ(diff->text().toStdString(), "   -.126");
  EXPECT_EQ(c->cursor().shape(), Qt::CrossCursor);
  // Exactly on the box edge: the arrow, and the read-outs stay.
  Diff()->Form_MouseMove(0, 0, 800, 2130);
  EXPECT_EQ(c->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(column->text().toStdString(), "   525");
  Diff()->Form_MouseMove(0, 0, 7500, 3950);
  EXPECT_EQ(diff->text().toStdString(), "   -.126");
}

// A difference fit is made from the arc's present lines and linear fit: whatever changes them
// while the difference window is open redraws its dots from the new differences and drops the
// old polynomial with every "DONE!" that showed it; "Fit Differences" then fits the new ones.
TEST_F(DifferenceWindow, ChangedLinesRedrawTheDifferencesAndDropTheFit) {
  LoadArc1("arc1.fts");
  struct Row {
    const char* event;
    std::function<void()> act;
  };
  const Row rows[] = {
      {"Update Fit gives a new line its wavelength",
       [this] {
         PressArcAt(930.5 + 3);
         ASSERT_NE(ClickMax(), nullptr);
         ASSERT_TRUE(ClickMax()->isVisible());
         Type(ClickMax(), "Text1", QString::number(TrueWavelength(930.5), 'f', 3));
         Click(ClickMax(), "Command1");
         ASSERT_EQ(NLines[1], 8);
       }},
      {"Delete Entry",
       [this] {
         PressArcAt(341.2 - 2);
         ASSERT_TRUE(ClickMax()->isVisible());
         Click(ClickMax(), "Command2");
         ASSERT_EQ(PeakWL[1][341], 0);
       }},
      {"Apply Mask of other lines",
       [] {
         SeedMask(8);
         ArcApplyMask(1);
         ASSERT_EQ(NLines[1], 8);
       }},
      {"Delete All IDs", [this] { Click(Arc(), "Command2"); }},
      {"Reset", [this] { Click(Diff(), "Command3"); }},
      {"a new arc read into the slot", [this] { LoadArc1("arc1b.fts"); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.event);
    SeedMask(7);
    Calibrate();
    messages.clear();
    r.act();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);

    // The fit is gone, and nothing says "DONE!" for it.
    EXPECT_EQ(WLFitDone[1], kFalse);
    EXPECT_TRUE(AllCoefficientsZero());
    EXPECT_EQ(Text(Arc(), "Label16"), "");
    EXPECT_EQ(Text(Diff(), "Label13"), "");
    EXPECT_EQ(Text(main, "Label31"), "");
    // The dots are those of the present lines; no curve is left.
    const std::vector<double> d = PresentDifferences();
    const QImage img = Diff()->Canvas()->Image();
    EXPECT_EQ(Count(img, kBlue), 0);
    for (int k = 1; k <= NLines[1]; ++k) {
      EXPECT_EQ(LineDiff[1][k], d[k - 1]) << k;
      EXPECT_TRUE(Near(img, WLDiffScreenX(1, LineCentroid[1][k]), WLDiffScreenY(1, d[k - 1]), kRed)) << k;
    }
    if (NLines[1] < 5) continue;

    // "Fit Differences" in the window left open fits exactly these differences.
    Click(Diff(), "Command1");
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
    double x[kMaxLines + 1] = {}, y[kMaxLines + 1] = {}, want[5] = {};
    for (int k = 1; k <= NLines[1]; ++k) {
      x[k] = LineCentroid[1][k];
      y[k] = d[k - 1];
    }
    ASSERT_TRUE(FitPoly4(x, y, NLines[1], want));
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(*WLDiffCoef(1, 4, k), want[k]) << k;
    EXPECT_EQ(Text(Diff(), "Label13"), "DONE!");
  }

  // The road with one arc: the new arc's own fit, with no polynomial of the old one, so
  // "Fix !" uses its linear scale alone and moves no flux.
  SeedMask(8);
  ArcApplyMask(1);
  ArcCalcFit(1);
  ASSERT_TRUE(AllCoefficientsZero());
  NArcFiles = 1;
  NAxis1[4] = kN;
  for (int i = 1; i <= kN; ++i) Spec[4][i] = 1000 + i % 7;
  const std::vector<double> object(Spec[4] + 1, Spec[4] + 1 + kN);
  ASSERT_TRUE(CorrectDispersion());
  EXPECT_EQ(std::vector<double>(Spec[4] + 1, Spec[4] + 1 + kN), object);
  EXPECT_EQ(CalCd11, LinSlope[1]);
}

// A refused power ends the step as the arc's linear scale alone: the polynomial of that power is
// 0, whatever an earlier fit of it held, the curve on the plot is D = 0, and "Fix !" moves no flux.
TEST_F(DifferenceWindow, ARefusedPowerIsTheLinearScaleAlone) {
  LoadArc1("arc1.fts");
  SeedMask(8);
  struct Row {
    const char* event;
    int power;
    int lines;  // the arc's line count when pressed
    std::string message;
  };
  const Row rows[] = {
      {"power 5", 5, 8, kPower5Message},
      {"power 4 with four lines of a mask", 4, 4, "For a fit of power 4, you need at least 5 terms.  Please try again."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.event);
    Calibrate();
    const double oldX = WLDiffScreenX(1, kN - 1), oldY = WLDiffScreenY(1, WLDiffPolynomial(1, 4, kN - 1));
    ASSERT_GT(std::fabs(oldY - WLDiffScreenY(1, 0)), 30);
    NLines[1] = static_cast<int16_t>(r.lines);
    ChoosePower(r.power);
    messages.clear();
    Click(Diff(), "Command1");
    EXPECT_EQ(messages, std::vector<std::string>{r.message});
    NLines[1] = 8;
    EXPECT_EQ(WLFitDone[1], kTrue);
    EXPECT_EQ(WLDiffFitPower[1], r.power);
    for (int k = 0; k <= r.power; ++k) EXPECT_EQ(*WLDiffCoef(1, r.power, k), 0) << k;
    EXPECT_EQ(Text(Diff(), "Label13"), "DONE!");
    EXPECT_EQ(Text(main, "Label31"), "DONE!");
    const QImage img = Diff()->Canvas()->Image();
    EXPECT_FALSE(Near(img, oldX, oldY, kBlue, 0));  // the earlier fit's curve is gone
    EXPECT_TRUE(Near(img, WLDiffScreenX(1, 500), WLDiffScreenY(1, 0), kBlue));

    // "Fix !" with this arc alone equals the linear-only correction: no flux moves.
    NArcFiles = 1;
    NAxis1[4] = kN;
    Crval1Card[4] = Cd11Card[4] = 0;
    HeaderCardCount[4] = 0;
    for (int i = 1; i <= kN; ++i) Spec[4][i] = 500 + (i * 37) % 101;
    const std::vector<double> object(Spec[4] + 1, Spec[4] + 1 + kN);
    ASSERT_TRUE(CorrectDispersion());
    EXPECT_EQ(std::vector<double>(Spec[4] + 1, Spec[4] + 1 + kN), object);

    // "OK" is accepted: the step is done.
    Click(Diff(), "Command6");
    EXPECT_FALSE(Diff()->isVisible());
    EXPECT_EQ(messages.size(), 1u);
    Diff()->ShowForm();
  }
}

}  // namespace
