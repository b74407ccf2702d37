// The continuum window driven as a user drives it: clicks on its buttons, options and plot, with
// the plot checked on the canvas image. Positions are in twips; the canvas takes pixels (15 twips).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "base/errors.h"
#include "platform/form.h"
#include "platform/twips.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/continuum.h"
#include "reduction/crunch.h"
#include "reduction/frmPlot_Continuum.h"
#include "shell/settings.h"
#include "support/qt_window_test.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);
constexpr int kN = 1748;

int P(double twips) { return TwipsToPixels(twips); }

// The default box of a 14000 x 6000 window: 800 .. 13585 across, 300 .. 3950 down.
double StairX(double i) { return 800 + i / kN * 12785; }     // right edge of pixel i
double CurveX(double p) { return 800 + p / (kN - 1) * 12785; }  // the fitted curve's x
double Y(double v, double yMax) { return 3950 - v / yMax * 3650; }

// A spectrum rising from 1000 to 4567, so the y axis runs from 0 to 5000; a bump makes the
// continuum curved.
double Rising(int i) {
  const double t = (i - 1.0) / (kN - 1);
  return 1000 + 3567 * t + 300 * std::sin(M_PI * t);
}

class ContinuumWindow : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    FillErrorText();
    SetSettingsDefaults();
    SlotFileName[0] = "star.fits";
    ObjectName[0] = "HD 1234";
    Fill(kN, Rising);
  }

  // Slot 3 as the crunch leaves it.
  static void Fill(int n, double (*value)(int)) {
    NAxis1[0] = NAxis1[3] = n;
    SpecPeak[3] = 0;
    for (int i = 1; i <= n; ++i) {
      Spec[3][i] = value(i);
      SpecPeak[3] = std::max(SpecPeak[3], Spec[3][i]);
    }
  }
  static std::vector<double> Spectrum() { return std::vector<double>(Spec[3] + 1, Spec[3] + kN + 1); }

  frmPlot_Continuum* Open() {
    PlotContinuum();
    w = static_cast<frmPlot_Continuum*>(FindForm("frmPlot_Continuum"));
    EXPECT_NE(w, nullptr);
    return w;
  }
  template <class T>
  T* C(const char* name) const {
    return Child<T>(w, name);
  }
  void Click(const char* button) { WindowTest::Click(w, button); }
  void Press(Qt::MouseButton b, double x, double y) {
    QTest::mouseClick(w->Canvas(), b, Qt::NoModifier, QPoint(P(x), P(y)));
  }
  void SetInterval(const QString& text) { Type(w, "Text1", text); }
  QImage Image() const { return w->Canvas()->Image(); }
  // Pixels of the colour within 4 pixels of a point given in twips.
  static int Around(const QImage& img, double x, double y, const QColor& colour) {
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (img.pixelColor(P(x) + dx, P(y) + dy) == colour) ++n;
    return n;
  }
  // A pixel of the colour within one pixel of a point given in twips.
  static bool Near(const QImage& img, double x, double y, const QColor& colour) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (img.pixelColor(P(x) + dx, P(y) + dy) == colour) return true;
    return false;
  }

  frmPlot_Continuum* w = nullptr;
};

TEST_F(ContinuumWindow, LoadsWithItsControlsPlacedFromTheStoredHeight) {
  ContFormLeft = 600;
  ContFormTop = 750;
  ContFormHeight = 6600;
  CurrentSlot = 0;
  Open();
  // The resize that the first show delivers starts no second plot (which would mark the points
  // and make slot 3 current).
  EXPECT_EQ(CurrentSlot, 0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Left(), 600);
  EXPECT_EQ(w->Top(), 750);
  EXPECT_EQ(w->Width(), 14000);
  EXPECT_EQ(w->Height(), 6600);
  EXPECT_EQ(w->windowTitle(), "File:  star.fits     Object:  HD 1234");

  // Each top as how far above the stored height the control stands.
  ExpectControls(w, {
      {"Option1_0", "Auto", 6960, 1550, 855, 255},     {"Option1_1", "Manual", 7920, 1550, 975, 255},
      {"Label5", "Column", 120, 1500, 975, 255},       {"Label7", "", 840, 1500, 615, 255},
      {"Label11", "Bkgd Fitting Function", 2160, 1500, 1935, 255},
      {"Label14", "Sample", 4440, 1450, 735, 255},     {"Text1", "10", 5160, 1400, 495, 285},
      {"Command1", "Fit Bkgd", 5760, 1400, 1095, 495}, {"Command4", "Normalize", 9000, 1400, 1215, 495},
      {"Command6", "OK", 11160, 1400, 855, 495},       {"Command3", "Reset", 6960, 1300, 735, 375},
      {"Command2", "Edit Points", 7800, 1300, 1095, 375}, {"Command5", "Revert", 10320, 1300, 735, 375},
      {"Label12", "Interval", 4440, 1250, 735, 255},   {"Label9", "Intens.", 120, 1200, 615, 255},
      {"Label10", "", 840, 1200, 975, 255},            {"Combo1", "Polyn. power 4", 2160, 1200, 1935, 315},
  }, 6600);
  QComboBox* combo = C<QComboBox>("Combo1");
  ASSERT_EQ(combo->count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(combo->itemText(i), QStringLiteral("Polyn. power %1").arg(i + 2));
  EXPECT_EQ(ContPower, 4);
  EXPECT_TRUE(C<QRadioButton>("Option1_0")->isChecked());

  QMenu* file = C<QMenu>("mFile");
  EXPECT_EQ(file->title(), "File");
  std::vector<std::string> entries;
  for (QAction* a : file->actions()) entries.push_back(a->objectName().toStdString() + "=" + a->text().toStdString());
  EXPECT_EQ(entries, (std::vector<std::string>{"mPrintSetup=Print Setup ...", "mPrint=Print", "mDash=", "mExit=Exit"}));
}

TEST_F(ContinuumWindow, SamplingModeFollowsTheSettingAndTheOptions) {
  for (int16_t manual : {kTrue, kFalse}) {
    ContManual = manual;
    Open();
    EXPECT_EQ(C<QRadioButton>("Option1_1")->isChecked(), manual == kTrue);
    EXPECT_EQ(C<QRadioButton>("Option1_0")->isChecked(), manual == kFalse);
    EXPECT_EQ(ContManual, manual);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Open();
  ContSampleCount = 3;
  Click("Option1_1");
  EXPECT_EQ(ContManual, kTrue);
  Click("Option1_0");
  EXPECT_EQ(ContManual, kFalse);
  EXPECT_EQ(ContSampleCount, 3);
}

TEST_F(ContinuumWindow, PlotsTheSpectrumAsARedStaircaseOverAnAxisFromZero) {
  Open();
  EXPECT_EQ(ContXMin, 0);
  EXPECT_EQ(ContXMax, kN);
  EXPECT_EQ(ContYMin, 0);
  EXPECT_EQ(ContYMax, 5000);
  EXPECT_EQ(ContYRange, 5000);
  EXPECT_EQ(ContRight, 13585);
  EXPECT_EQ(ContWidth, 12785);
  EXPECT_EQ(ContBottom, 3950);
  EXPECT_EQ(ContHeight, 3650);
  EXPECT_EQ(ContPlotBusy, kFalse);

  const QImage img = Image();
  for (int i : {1, 200, 874, 1500, kN}) {
    const double x = (StairX(i - 1) + StairX(i)) / 2, y = Y(Spec[3][i], 5000);
    EXPECT_EQ(img.pixelColor(P(x), P(y)), kRed) << i;
    EXPECT_NE(img.pixelColor(P(x), P(y) - 3), kRed) << i;
  }
  struct L {
    const char* name;
    const char* text;
  };
  for (const L& l : {L{"Label1", " 0"}, L{"Label2", " 1600"}, L{"Label3", "Column"}, L{"Label4", "  5000"},
                     L{"Label8", "     0"}, L{"Label6", " 1000"}})
    EXPECT_EQ(C<QLabel>(l.name)->text().toStdString(), l.text) << l.name;
}

TEST_F(ContinuumWindow, ManualClicksAddAndRemovePointsMarkedAsRings) {
  Open();
  // Auto mode: a press only sets the mark radius.
  EXPECT_EQ(ContPointRadius, 0);
  Press(Qt::LeftButton, 4500, 2000);
  EXPECT_EQ(ContPointRadius, 50);
  EXPECT_EQ(ContSampleCount, 0);

  Click("Option1_1");
  // x 4500 twips: (4500 - 800) / 12785 * 1748 = 505.9, searched from 501 to 511, where 508
  // stands out; x 7500: 916.1, searched from 911 to 921, rising.
  Spec[3][508] = 4000;
  const double presses[][2] = {{4500, 2000}, {7500, 1000}};
  const int pixels[] = {508, 921};
  for (int k = 0; k < 2; ++k) {
    Press(Qt::LeftButton, presses[k][0], presses[k][1]);
    ASSERT_EQ(ContSampleCount, k + 1);
    EXPECT_EQ(ContSampleX[k + 1], pixels[k]);
    EXPECT_EQ(ContSampleY[k + 1], Spec[3][pixels[k]]);
  }
  // Marked in blue at (pixel - 1) / N3 across the box and the value's height.
  const double mx = 800 + (508.0 - 1) / kN * 12785, my = Y(4000, 5000);
  EXPECT_GE(Around(Image(), mx, my, kBlue), 15);
  EXPECT_GE(Around(Image(), 800 + 920.0 / kN * 12785, Y(Spec[3][921], 5000), kBlue), 15);

  // Outside the box, and more than 9 columns from every point: nothing.
  Press(Qt::LeftButton, 13700, 2000);
  Press(Qt::RightButton, 6000, 3000);
  Press(Qt::MiddleButton, 4500, 2000);
  EXPECT_EQ(ContSampleCount, 2);

  // A right press at column 514, near the first point, erases its mark in white and removes it.
  Press(Qt::RightButton, 4560, 500);
  ASSERT_EQ(ContSampleCount, 1);
  EXPECT_EQ(ContSampleX[1], 921);
  const QImage img = Image();
  EXPECT_EQ(Around(img, mx, my, kBlue), 0);
  EXPECT_GE(Around(img, mx, my, kWhite), 50);
  EXPECT_EQ(messages.size(), 0u);

  // 2000 points set: a further left press is ignored.
  ContSampleCount = 2000;
  Press(Qt::LeftButton, 4500, 2000);
  EXPECT_EQ(ContSampleCount, 2000);
}

TEST_F(ContinuumWindow, FitNeedsPowerPlusOnePointsInBothModes) {
  Open();
  Click("Option1_1");
  const std::string tooFew = "Hey, for a fit of power 4 you need 5 points (and preferably more).  Please try again.";
  for (double x : {1500, 4000, 7000, 10000}) Press(Qt::LeftButton, x, 1000);
  Click("Command1");
  EXPECT_EQ(messages, std::vector<std::string>{tooFew});
  EXPECT_EQ(ContFitted, kFalse);
  Press(Qt::LeftButton, 13000, 1000);
  Click("Command1");
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(ContFitted, kTrue);

  // Five presses on one spot give five points but one pixel: refused all the same.
  Click("Command3");
  for (int i = 0; i < 5; ++i) Press(Qt::LeftButton, 7000, 1000);
  Click("Command1");
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages.back(), tooFew);
  EXPECT_EQ(ContFitted, kFalse);

  // Auto mode: four intervals of 500 are too few as well; an interval of 0 is refused.
  Click("Option1_0");
  SetInterval("500");
  Click("Command1");
  EXPECT_EQ(ContSampleCount, 4);
  EXPECT_EQ(messages.back(), tooFew);
  SetInterval("0");
  Click("Command1");
  EXPECT_EQ(messages.back(), kBadIntervalMessage);
  EXPECT_EQ(messages.size(), 4u);
  EXPECT_EQ(ContFitted, kFalse);
}

TEST_F(ContinuumWindow, FitDrawsTheBlueCurveOverThePicture) {
  Open();
  Click("Command1");
  ASSERT_EQ(ContFitted, kTrue);
  ASSERT_EQ(ContSampleCount, 175);
  double peak = ContinuumFit(1);
  for (int p = 2; p <= kN; ++p) peak = std::max(peak, ContinuumFit(p));
  EXPECT_EQ(ContFitPeak, peak);
  EXPECT_GT(peak, 4000);

  // The curve maps over N0 - 1 intervals and over ContYMax from the crunch's peak.
  EXPECT_EQ(ContYMax, AxisHighLimit(SpecPeak[3]));
  QImage img = Image();
  for (int p : {2, 300, 874, 1400, 1747})
    EXPECT_TRUE(Near(img, CurveX(p), Y(ContinuumFit(p), ContYMax), kBlue)) << p;

  // A second fit, of power 2 on a spectrum lowered meanwhile, draws over the first: both stand.
  const double x = CurveX(874), first = Y(ContinuumFit(874), ContYMax);
  C<QComboBox>("Combo1")->setCurrentIndex(0);
  EXPECT_EQ(ContPower, 2);
  for (int i = 1; i <= kN; ++i) Spec[3][i] *= 0.6;
  Click("Command1");
  EXPECT_EQ(ContFittedPower, 2);
  const double second = Y(ContinuumFit(874), ContYMax);
  ASSERT_GT(std::fabs(second - first), 60);
  img = Image();
  EXPECT_TRUE(Near(img, x, first, kBlue));
  EXPECT_TRUE(Near(img, x, second, kBlue));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ContinuumWindow, NormalizeRevertAndResetThroughTheButtons) {
  Open();
  const std::vector<double> original = Spectrum();
  Click("Command5");  // Revert before any division: nothing happens
  EXPECT_EQ(Spectrum(), original);
  Click("Command4");  // Normalize before any fit: nothing happens
  EXPECT_EQ(Spectrum(), original);

  Click("Command1");
  ASSERT_EQ(ContFitted, kTrue);
  Click("Command5");  // still nothing to put back: the fit and its samples stay
  EXPECT_EQ(ContFitted, kTrue);
  EXPECT_EQ(ContSampleCount, 175);
  C<QComboBox>("Combo1")->setCurrentIndex(3);  // power 5, never fitted: the division keeps to 4
  Click("Command4");
  EXPECT_EQ(ContFitted, kTrue);
  EXPECT_EQ(ContSampleCount, 0);
  for (int p : {1, 500, 1748}) {
    EXPECT_EQ(SpecBackup[3][p], original[p - 1]) << p;
    EXPECT_DOUBLE_EQ(Spec[3][p], original[p - 1] * ContFitPeak / ContinuumPolynomial(4, p)) << p;
  }
  // Replotted: the curve is gone and the spectrum stands at the continuum's level.
  QImage img = Image();
  EXPECT_FALSE(Near(img, CurveX(874), Y(ContinuumFit(874), AxisHighLimit(SpecPeak[3])), kBlue));
  const double x = (StairX(873) + StairX(874)) / 2;
  EXPECT_EQ(img.pixelColor(P(x), P(Y(Spec[3][874], ContYRange))), kRed);

  Click("Command5");
  EXPECT_EQ(Spectrum(), original);
  EXPECT_EQ(ContFitted, kFalse);
  Click("Command4");  // the fit was discarded
  EXPECT_EQ(Spectrum(), original);

  Click("Command1");
  Click("Command3");  // Reset
  EXPECT_EQ(ContSampleCount, 0);
  EXPECT_EQ(ContFitted, kFalse);
  EXPECT_FALSE(Near(Image(), CurveX(874), Y(ContinuumFit(874), ContYMax), kBlue));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ContinuumWindow, OkMovesTheMainWindowOnAndMarksTheStepOnlyAfterAFit) {
  WorkInTempDir();
  Form* main = OpenMainWindow();
  auto* normalize = Child<QPushButton>(main, "Command6");
  auto* save = Child<QPushButton>(main, "Command9");
  auto* status = Child<QLabel>(main, "Label27");
  ASSERT_TRUE(normalize && save && status);
  ui().SetEnabled("frmMain", "Command6", true);  // as the crunch does

  for (bool fit : {false, true}) {
    QTest::mouseClick(normalize, Qt::LeftButton);
    w = static_cast<frmPlot_Continuum*>(FindForm("frmPlot_Continuum"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    if (fit) Click("Command1");
    Click("Command6");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ContSampleCount, 0);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(status->text().toStdString(), fit ? "DONE!" : "");
  }
  EXPECT_TRUE(messages.empty());
}

// A fit belongs to the spectrum of one crunch: after a new crunch, "Normalize" does not divide the
// new spectrum by the old continuum, and "OK" does not mark the step done without a fit of it.
TEST_F(ContinuumWindow, ANewCrunchDiscardsTheFitOfThePreviousSpectrum) {
  WorkInTempDir();
  Form* main = OpenMainWindow();
  auto* status = Child<QLabel>(main, "Label27");
  ASSERT_NE(status, nullptr);
  // Three rows: a flat sky of 100 above and below, the star in row 2.
  NAxis2[0] = 3;
  for (int c = 1; c <= kN; ++c) {
    Frame2D[1][c] = Frame2D[3][c] = 100;
    Frame2D[2][c] = 100 + Rising(c);
  }
  ApertureLo = ApertureHi = 2;
  BgLo1 = BgHi1 = 1;
  BgLo2 = BgHi2 = 3;
  BgPower = 0;
  ASSERT_TRUE(FitBackground());
  SetDateTextProvider([] { return std::string("03-07-2024"); });

  struct Case {
    const char* name;
    bool crunchAgain;  // a new crunch between the fit and the button
    const char* button;
    bool divided;        // the spectrum was divided by the fit
    const char* status;  // step 7's status after the button (and OK)
  };
  const Case cases[] = {
      {"normalize, same crunch", false, "Command4", true, "DONE!"},
      {"normalize after a new crunch", true, "Command4", false, ""},
      {"OK, same crunch", false, "Command6", false, "DONE!"},
      {"OK after a new crunch", true, "Command6", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    status->setText("");
    ASSERT_TRUE(Crunch2DTo1D());
    const std::vector<double> crunched = Spectrum();
    Open();
    Click("Command1");  // Fit Bkgd on this spectrum
    ASSERT_EQ(ContFitted, kTrue);
    if (c.crunchAgain) {
      ASSERT_TRUE(Crunch2DTo1D());
      EXPECT_EQ(ContinuumFitted(), false);
      EXPECT_EQ(ContFitted, kFalse);
      Open();
    }
    Click(c.button);
    EXPECT_EQ(Spectrum() != crunched, c.divided);
    if (w->isVisible()) Click("Command6");
    EXPECT_EQ(status->text().toStdString(), c.status);
  }
  SetDateTextProvider({});
}

TEST_F(ContinuumWindow, ReadOutsAndPointerFollowTheMouse) {
  Open();
  // (7500, 2250): column 1 + 6700 / 12785 * 1747 = 916.5, intensity 1700 / 3650 * 5000.
  QTest::mouseMove(w->Canvas(), QPoint(P(7500), P(2250)));
  EXPECT_EQ(C<QLabel>("Label7")->text().toStdString(), FormatFixed(1 + 6700.0 / 12785 * 1747, 6, 0));
  EXPECT_EQ(C<QLabel>("Label7")->text().toStdString(), "   917");
  EXPECT_EQ(C<QLabel>("Label10")->text().toStdString(), " 2328.77");
  EXPECT_EQ(w->Canvas()->cursor().shape(), Qt::CrossCursor);
  QTest::mouseMove(w->Canvas(), QPoint(P(300), P(2250)));
  EXPECT_EQ(w->Canvas()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(C<QLabel>("Label7")->text().toStdString(), "   917");
}

TEST_F(ContinuumWindow, ResizeStoresTheSizeReplotsAndMarksThePointsAgain) {
  Open();
  Click("Option1_1");
  for (double x : {1500, 4000, 7000, 10000, 13000}) Press(Qt::LeftButton, x, 1000);
  Click("Command1");
  ASSERT_EQ(ContFitted, kTrue);
  CurrentSlot = 0;

  w->SetSize(12000, 7000);
  QApplication::processEvents();
  EXPECT_EQ(ContFormWidth, 12000);
  EXPECT_EQ(ContFormHeight, 7000);
  EXPECT_EQ(ContRight, 11585);
  EXPECT_EQ(ContBottom, 4950);
  EXPECT_EQ(CurrentSlot, 3);
  EXPECT_EQ(C<QPushButton>("Command1")->geometry().top(), P(7000 - 1400));
  const QImage img = Image();
  for (int k = 1; k <= 5; ++k) EXPECT_GE(Around(img, ContinuumPointX(k), ContinuumPointY(k), kBlue), 15) << k;
  // The fitted curve is not drawn again; a point of it between two marks stays white or red.
  const double x = ContinuumXToScreen(250);
  EXPECT_FALSE(Near(img, x, ContinuumYToScreen(ContinuumFit(250)), kBlue));
}

TEST_F(ContinuumWindow, CloseBoxUnloadsAndTheNextPlotLoadsAfresh) {
  Open();
  Click("Command1");
  C<QComboBox>("Combo1")->setCurrentIndex(1);
  w->MoveTo(900, 1200);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FindForm("frmPlot_Continuum"), nullptr);
  EXPECT_EQ(ContSampleCount, 0);
  EXPECT_EQ(ContFitted, kFalse);
  EXPECT_EQ(ContFormLeft, 900);
  EXPECT_EQ(ContFormTop, 1200);
  EXPECT_EQ(ContFormWidth, 14000);

  Open();
  EXPECT_EQ(w->Left(), 900);
  EXPECT_EQ(C<QComboBox>("Combo1")->currentIndex(), 2);
  EXPECT_EQ(ContPower, 4);
}

TEST_F(ContinuumWindow, EditPointsTellsAndExitHides) {
  Open();
  Click("Command2");
  EXPECT_EQ(messages, std::vector<std::string>{"Sorry!  This is not implemented yet."});
  // Printing writes the window to a PDF file in the data folder; a cancelled set-up changes nothing.
  TempDir data(false);
  DataPath = data.path();
  C<QAction>("mPrint")->trigger();
  C<QAction>("mPrintSetup")->trigger();
  EXPECT_TRUE(FileExists(data.File("frmPlot_Continuum.pdf")));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(w->isVisible());
  C<QAction>("mExit")->trigger();
  EXPECT_FALSE(w->isVisible());
  EXPECT_NE(FindForm("frmPlot_Continuum"), nullptr);
}

TEST_F(ContinuumWindow, SpectraWithoutARangeStillDraw) {
  struct Case {
    const char* name;
    int n;
    double value;
    double yMax;
  };
  const Case cases[] = {
      {"one pixel", 1, 500, 600}, {"all negative", 10, -20, 1}, {"all zero", 10, 0, 1}, {"no pixels", 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NAxis1[0] = NAxis1[3] = c.n;
    for (int i = 1; i <= std::max(c.n, 1); ++i) Spec[3][i] = c.value;
    SpecPeak[3] = std::max(c.value, 0.0);
    Open();
    EXPECT_EQ(ContYMax, c.yMax);
    EXPECT_GT(ContXSpan, 0);
    const QImage img = Image();
    if (c.n == 1) {
      // One step over the whole box, and a curve point at its right edge.
      EXPECT_EQ(img.pixelColor(P(7000), P(Y(500, 600))), kRed);
      EXPECT_EQ(ContinuumXToScreen(1), ContRight);
    }
    if (c.value == 0 && c.n > 0) {
      EXPECT_EQ(img.pixelColor(P(7000), P(3950)), kRed);
    }
    EXPECT_EQ(C<QLabel>("Label4")->text().toStdString(), FormatFixed(c.yMax, 6, 0));
    Click("Option1_1");
    Press(Qt::LeftButton, 7000, 2000);
    EXPECT_EQ(ContSampleCount, c.n > 0 ? 1 : 0);
    Click("Command3");
  }
}

}  // namespace
