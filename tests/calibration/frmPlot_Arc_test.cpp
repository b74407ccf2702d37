// The arc windows and the identification window driven as a user drives them: presses on the
// plot, typed wavelengths and button clicks, with the marks and read-outs checked on the canvas
// image and the labels. Positions are in twips; the canvas takes pixels (15 twips).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/convert.h"
#include "base/errors.h"
#include "calibration/arc_plot.h"
#include "calibration/frmClickMax.h"
#include "calibration/frmPlot_Arc.h"
#include "calibration/identify.h"
#include "calibration_test.h"
#include "core/format.h"
#include "core/plotframe.h"
#include "core/store.h"
#include "platform/app_exit.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "shell/frmMain.h"
#include "shell/qt_port.h"
#include "shell/register_forms.h"
#include "shell/settings.h"
#include "support/qt_window_test.h"
#include "support/recording_port.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

const QColor kRed(255, 0, 0), kMagenta(255, 0, 255), kTeal(0, 150, 150);

int P(double twips) { return TwipsToPixels(twips); }

// The highest sample of each fixture line.
int Top(const FixtureLine& l) { return static_cast<int>(std::lround(l.centre)); }

class ArcWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    FillErrorText();
    RecordInstead(port);
    SetFixtureArcWindows();
    SetSettingsDefaults();
    SetMessageFunction([this](QWidget*, const QString& text) { port.messages.push_back(text.toStdString()); });
    for (int s : {1, 2}) LoadArc(s, kFixturePixels, FixtureArc);
    // The fixture's lines, shuffled, with decoys 30 A off and a name that looks like markup.
    const double decoy = 30;
    const int order[] = {3, 0, 4, 1, 2};
    WLTableCount = 0;
    for (int k : order) {
      const double wl = std::round(FixtureWL(kFixtureLines[k].centre) * 1e4) / 1e4;
      WLTableWL[++WLTableCount] = wl + decoy;
      WLTableLabel[WLTableCount] = "X";
      WLTableWL[++WLTableCount] = wl;
      WLTableLabel[WLTableCount] = k == 2 ? "<b>Ar</b>" : "Fe" + std::to_string(k);
    }
  }

  frmPlot_Arc* Open(int arc) {
    PlotArc(arc);
    DrawLineMarks(arc);
    auto* w = static_cast<frmPlot_Arc*>(FindForm(frmPlot_Arc::NameOf(arc)));
    EXPECT_NE(w, nullptr);
    return w;
  }
  static frmClickMax* ClickMax() { return static_cast<frmClickMax*>(FindForm("frmClickMax")); }
  // A press on the plot at pixel p (the press mapping inverted).
  static void PressAtPixel(frmPlot_Arc* w, double p, Qt::MouseButton b = Qt::LeftButton) {
    const int a = w->Arc();
    const double x = ArcLeft[a] + (p - 1) / (NAxis1[a] - 1) * (ArcRight[a] - ArcLeft[a]);
    QTest::mouseClick(w->Canvas(), b, Qt::NoModifier, QPoint(P(x), P(2000)));
  }
  // Pixels of the colour in the mark's place (x of the centroid, the top 5 % of the box).
  static int MarkPixels(frmPlot_Arc* w, double centroid, const QColor& colour) {
    const int a = w->Arc();
    const QImage img = w->Canvas()->Image();
    const int x = P(ArcMarkX(a, centroid));
    int n = 0;
    for (int y = P(ArcTop[a]) + 2; y <= P(ArcTop[a] + 0.05 * ArcHeight[a]) - 1; ++y)
      for (int dx = -1; dx <= 1; ++dx)
        if (img.pixelColor(x + dx, y) == colour) ++n;
    return n;
  }
  // Identifies fixture line k through the identification window; done: "Update/Done".
  void Identify(frmPlot_Arc* w, int k, bool done = true) {
    PressAtPixel(w, kFixtureLines[k].centre + 4);
    frmClickMax* c = ClickMax();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->isVisible());
    EXPECT_EQ(MaxPix, Top(kFixtureLines[k]));
    const double wl = std::round(FixtureWL(PeakCentroid[w->Arc()][MaxPix]) * 1e4) / 1e4;
    if (NLines[w->Arc()] < 2) Type(c, "Text1", QString::fromStdString(FormatFixed(wl, 11, 4)));
    Click(c, done ? "Command3" : "Command1");
  }

  RecordingPort port;
};

TEST_F(ArcWindow, TheTwoWindowsLoadWithTheirOwnNamesAndPlaces) {
  ArcFormLeft[2] = 900;
  ArcFormTop[2] = 1200;
  ArcFormHeight[2] = 6600;
  MaskFileName = "<i>lines</i>.txt";
  MaskApplied[2] = kTrue;
  frmPlot_Arc* one = Open(1);
  frmPlot_Arc* two = Open(2);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->windowTitle(), "Arc 1   File:  arc1.fts     Object:  Fe-Ar");
  EXPECT_EQ(two->windowTitle(), "Arc 2   File:  arc2.fts     Object:  Fe-Ar");
  EXPECT_EQ(two->Left(), 900);
  EXPECT_EQ(two->Top(), 1200);
  EXPECT_EQ(two->Width(), 14000);
  EXPECT_EQ(two->Height(), 6600);
  EXPECT_EQ(Text(two, "Label13"), "<i>lines</i>.txt");
  EXPECT_EQ(Child<QLabel>(two, "Label13")->textFormat(), Qt::PlainText);
  EXPECT_EQ(Text(two, "Label15"), "DONE!");
  EXPECT_EQ(Text(one, "Label15"), "");
  EXPECT_EQ(Text(two, "Label16"), "");

  // Tops as distances above the window's height.
  ExpectControls(two, {
      {"Command1", "Calc. Fit", 7800, 1500, 1215, 375},   {"Command2", "Delete All IDs", 9120, 1300, 1335, 375},
      {"Command3", "OK", 10560, 1500, 975, 375},          {"Command4", "Save Mask", 6480, 1300, 1215, 375},
      {"Command5", "Load Mask", 3960, 1300, 1095, 375},   {"Command6", "Apply Mask", 5160, 1500, 1215, 375},
      {"Command7", "Cancel", 11640, 1300, 1095, 375},     {"Label5", "Column", 120, 1500, 735, 255},
      {"Label7", "", 960, 1500, 615, 255},                {"Label9", "Intens.", 120, 1200, 615, 255},
      {"Label10", "", 840, 1200, 975, 255},               {"Label12", "WaveL", 2040, 1500, 735, 255},
      {"Label14", "(Ang.)", 2040, 1250, 735, 255},        {"Label11", "", 2760, 1400, 975, 255},
      {"Label13", "<i>lines</i>.txt", 5160, 1100, 1215, 255}, {"Label15", "DONE!", 6480, 1500, 1215, 255},
      {"Label16", "", 9120, 1500, 1335, 255},
  }, 6600);
  EXPECT_EQ(Child<QLabel>(one, "Label3")->text(), "Column");

  auto entries = [](QWidget* w, const char* menu) {
    std::vector<std::string> e;
    for (QAction* a : Child<QMenu>(w, menu)->actions()) e.push_back(a->objectName().toStdString() + "=" + a->text().toStdString());
    return e;
  };
  EXPECT_EQ(entries(one, "nFile"),
            (std::vector<std::string>{"nPrintSetup=Print Setup ...", "nPrint=Print", "mDash=", "mExit=Exit"}));
  EXPECT_EQ(entries(two, "m2File"),
            (std::vector<std::string>{"m2Printsetup=Print Setup ...", "mPrint=Print", "mDash=", "mExit=Exit"}));
  EXPECT_EQ(Child<QAction>(one, "Arc1Help")->text(), "Help");
  EXPECT_EQ(Child<QAction>(two, "mHelpArc2")->text(), "Help");
}

TEST_F(ArcWindow, FiveLinesClickedOneAfterTheOther) {
  frmPlot_Arc* w = Open(1);
  ASSERT_NE(w, nullptr);
  // The staircase reaches the first line's top.
  const double yTop = ArcBottom[1] - (Spec[1][150] - ArcYMin[1]) / ArcYRange[1] * ArcHeight[1];
  const QImage before = w->Canvas()->Image();
  bool red = false;
  for (int dy = -1; dy <= 1; ++dy) red = red || before.pixelColor(P(PlotX(ArcRecord(1), 150.5)), P(yTop) + dy) == kRed;
  EXPECT_TRUE(red);
  EXPECT_EQ(MarkPixels(w, 150.3, kMagenta), 0);

  // Line 1: "Update Fit" keeps the window open and counts the line.
  Identify(w, 0, false);
  frmClickMax* c = ClickMax();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(Text(c, "Label3"), " 150");
  EXPECT_EQ(Text(c, "Label5").toStdString(), FormatFixed(PeakCentroid[1][150], 11, 5));
  EXPECT_EQ(Text(c, "Label16").toStdString(), FormatFixed(PeakCentroidErr[1][150], 11, 5));
  EXPECT_EQ(Text(c, "Label19"), " 1");
  EXPECT_EQ(Text(c, "Label8"), "");
  Click(c, "Command4");  // "Cancel"
  EXPECT_FALSE(c->isVisible());
  DrawLineMarks(1);
  EXPECT_GT(MarkPixels(w, PeakCentroid[1][150], kMagenta), 4);

  // Line 2 by "Update/Done": the first fit.
  Identify(w, 1);
  EXPECT_FALSE(c->isVisible());
  ASSERT_EQ(NLines[1], 2);
  EXPECT_GT(MarkPixels(w, PeakCentroid[1][403], kMagenta), 4);

  // Lines 3 to 5: the running fit proposes the table line, which is accepted as it stands.
  for (int k : {2, 3, 4}) {
    SCOPED_TRACE(k);
    const int top = Top(kFixtureLines[k]);
    PressAtPixel(w, kFixtureLines[k].centre - 5);
    ASSERT_TRUE(c->isVisible());
    const double est = LinIntercept[1] + LinSlope[1] * PeakCentroid[1][top];
    EXPECT_EQ(Text(c, "Label8").toStdString(), FormatFixed(est, 11, 5));
    const double wl = std::round(FixtureWL(kFixtureLines[k].centre) * 1e4) / 1e4;
    EXPECT_EQ(Text(c, "Text1").toStdString(), FormatFixed(wl, 11, 5));
    EXPECT_EQ(Text(c, "Label17").toStdString(), k == 2 ? "<b>Ar</b>" : "Fe" + std::to_string(k));
    EXPECT_EQ(Child<QLabel>(c, "Label17")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Text(c, "Label12").toStdString(), FormatFixed(est - wl, 11, 5));
    EXPECT_EQ(WLTableWL[Child<QScrollBar>(c, "VScroll1")->value()], wl);
    Click(c, "Command3");
    EXPECT_EQ(PeakWL[1][top], wl);
    EXPECT_GT(MarkPixels(w, PeakCentroid[1][top], kMagenta), 4);
  }
  ASSERT_EQ(NLines[1], 5);
  EXPECT_GT(LinRMS[1], 0);
  EXPECT_EQ(Text(c, "Label14").toStdString(), FormatFixed(LinRMS[1], 9, 3));
  EXPECT_EQ(Text(c, "Label19"), " 5");
  // No mark where no line was identified.
  EXPECT_EQ(MarkPixels(w, 550, kMagenta), 0);

  // The read-outs follow the pointer inside the box, with the wavelength by the fit.
  const double x = 7000, y = 2000;
  QTest::mouseMove(w->Canvas(), QPoint(P(x), P(y)));
  const double px = PixelsToTwips(P(x)), py = PixelsToTwips(P(y));
  const double col = ArcColumnReadout(1, px);
  EXPECT_EQ(Text(w, "Label7").toStdString(), FormatFixed(col, 6, 0));
  EXPECT_EQ(Text(w, "Label10").toStdString(), FormatFixed(ArcIntensityReadout(1, py), 8, 0));
  EXPECT_EQ(Text(w, "Label11").toStdString(), FormatFixed(LinIntercept[1] + LinSlope[1] * col, 8, 3));
  // On the box edge they stay.
  QTest::mouseMove(w->Canvas(), QPoint(P(800), P(y)));
  EXPECT_EQ(Text(w, "Label7").toStdString(), FormatFixed(col, 6, 0));
  EXPECT_TRUE(port.messages.empty()) << port.messages.front();
}

TEST_F(ArcWindow, RefusalsLeaveTheWindowAsItWas) {
  frmPlot_Arc* w = Open(1);
  // 10 pixels off the line: the maximum is at the end of the search window.
  PressAtPixel(w, 160);
  EXPECT_EQ(port.messages, std::vector<std::string>{"There is no maximum in this range.  Please try again."});
  EXPECT_EQ(ClickMax(), nullptr);
  // A typed wavelength out of range; "Update/Done" hides the window after the message.
  PressAtPixel(w, 152);
  frmClickMax* c = ClickMax();
  ASSERT_NE(c, nullptr);
  Type(c, "Text1", "2999");
  Click(c, "Command1");
  EXPECT_TRUE(c->isVisible());
  Click(c, "Command3");
  EXPECT_FALSE(c->isVisible());
  EXPECT_EQ(port.messages.size(), 3u);
  EXPECT_EQ(port.messages.back(),
            "Hey, you need to type a valid wavelength! (It must be between 3000 and 9000 Angstroms.)");
  EXPECT_EQ(NLines[1], 0);
  // "OK" before the fit is done.
  Click(w, "Command3");
  EXPECT_EQ(port.messages.back(), "Hey, you have not completed the line identification and fitting process!");
  EXPECT_TRUE(w->isVisible());
}

TEST_F(ArcWindow, DeleteEntryAndDeleteAllIDsRedrawWithoutTheirMarks) {
  frmPlot_Arc* w = Open(2);
  for (int k : {0, 1, 2}) Identify(w, k);
  ASSERT_EQ(NLines[2], 3);
  EXPECT_GT(MarkPixels(w, PeakCentroid[2][700], kTeal), 4);
  // "Delete Entry" on the last line pressed removes it and refits on the other two.
  PressAtPixel(w, 701);
  Click(ClickMax(), "Command2");
  EXPECT_FALSE(ClickMax()->isVisible());
  EXPECT_EQ(NLines[2], 2);
  EXPECT_EQ(MarkPixels(w, 700.1, kTeal), 0);
  EXPECT_GT(MarkPixels(w, LineCentroid[2][1], kTeal), 4);

  // "Delete All IDs": no marks, no fit, flags and status labels cleared; arc 1 untouched.
  MaskApplied[2] = WLFitDone[2] = kTrue;
  NLines[1] = 1;
  ui().SetText("frmPlot_Arc2", "Label15", "DONE!");
  Click(w, "Command2");
  EXPECT_EQ(NLines[2], 0);
  EXPECT_EQ(LinSlope[2], 0);
  EXPECT_EQ(MaskApplied[2], kFalse);
  EXPECT_EQ(WLFitDone[2], kFalse);
  EXPECT_EQ(Text(w, "Label15"), "");
  EXPECT_EQ(Text(w, "Label16"), "");
  EXPECT_TRUE(port.WasWritten("frmMain", "Label32"));
  EXPECT_EQ(port.Text("frmMain", "Label32"), "");
  EXPECT_EQ(MarkPixels(w, LineCentroid[2][1], kTeal), 0);
  EXPECT_EQ(NLines[1], 1);
  // The peak lost its centroid: it cannot be given a wavelength before it is pressed again.
  ClickMax()->ShowForm();
  Type(ClickMax(), "Text1", "5000");
  Click(ClickMax(), "Command3");
  EXPECT_EQ(port.messages.back(), "Hey, this peak has not been centroided.  Please click on it in the arc plot first.");
  EXPECT_EQ(NLines[2], 0);
}

// The identification window acts on the arc and peak it shows: neither a refused press nor work
// in the other arc's window moves its buttons onto another peak, and a refused press leaves it
// as it was.
TEST_F(ArcWindow, IdentificationWindowActsOnThePeakItShows) {
  Spec[1][300] = 5000;  // a one-pixel spike: no centroid can be made of it
  frmPlot_Arc* one = Open(1);
  frmPlot_Arc* two = Open(2);
  const double wl = 4075.25;
  struct Row {
    const char* what;
    std::function<void()> spoil;
    const char* button;
    std::function<void()> check;
  };
  const Row rows[] = {
      {"a refused centroid, then Delete Entry", [&] { PressAtPixel(one, 300); }, "Command2",
       [] {
         EXPECT_EQ(PeakCentroid[1][150], 0);
         EXPECT_EQ(PeakWL[1][150], 0);
         EXPECT_EQ(NLines[1], 0);
       }},
      {"a refused press on the other arc, then Update Fit", [&] { PressAtPixel(two, 160); }, "Command1",
       [&] {
         EXPECT_EQ(PeakWL[1][150], wl);
         EXPECT_EQ(PeakWL[2][150], 0);
         EXPECT_EQ(NLines[1], 1);
       }},
      {"the other arc's Apply Mask, then Update/Done", [&] { Click(two, "Command6"); }, "Command3",
       [&] {
         EXPECT_EQ(PeakWL[1][150], wl);
         EXPECT_EQ(PeakWL[2][150], 0);
         EXPECT_GT(MarkPixels(one, PeakCentroid[1][150], kMagenta), 4);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (int a : {1, 2}) DeleteAllIDs(a);
    Open(1);
    PressAtPixel(one, 152);
    frmClickMax* c = ClickMax();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(MaxPix, 150);
    Type(c, "Text1", QString::number(wl, 'f', 2));
    if (r.button == std::string("Command2")) Click(c, "Command1");  // a line to delete
    const QString pixel = Text(c, "Label3"), centroid = Text(c, "Label5");
    port.messages.clear();
    r.spoil();
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(MaxPix, 150);
    EXPECT_EQ(Text(c, "Label3"), pixel);
    EXPECT_EQ(Text(c, "Label5"), centroid);
    Click(c, r.button);
    EXPECT_EQ(port.messages.size(), 1u) << port.messages.back();
    r.check();
  }
}

TEST_F(ArcWindow, GeometryIsStoredAsEachExitSays) {
  for (int arc : {1, 2}) {
    SCOPED_TRACE(arc);
    frmPlot_Arc* w = Open(arc);
    WLFitDone[arc] = kTrue;
    w->MoveTo(1500, 1800);
    Click(w, "Command3");  // "OK": arc 2 only stores
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ArcFormLeft[arc], arc == 2 ? 1500 : 500);
    w = Open(arc);
    w->MoveTo(2100, 2400);
    Child<QAction>(w, "mExit")->trigger();  // Exit stores nothing
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ArcFormTop[arc], arc == 2 ? 1800 : 500);
    w = Open(arc);
    Click(w, "Command7");  // "Cancel" stores all four
    EXPECT_EQ(ArcFormLeft[arc], 2100);
    EXPECT_EQ(ArcFormTop[arc], 2400);
    w = Open(arc);
    w->MoveTo(3000, 600);
    w->close();  // the close box stores and unloads
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ArcFormLeft[arc], 3000);
    EXPECT_EQ(FindForm(frmPlot_Arc::NameOf(arc)), nullptr);
  }
}

TEST_F(ArcWindow, ResizeRedrawsItsOwnArcAndLaysOutByItsHeight) {
  frmPlot_Arc* one = Open(1);
  Identify(one, 0);
  CurrentSlot = 2;
  one->SetSize(12000, 7000);
  QCoreApplication::processEvents();
  EXPECT_EQ(ArcFormWidth[1], 12000);
  EXPECT_EQ(ArcFormHeight[1], 7000);
  EXPECT_EQ(ArcBottom[1], 7000 - 2050);
  EXPECT_EQ(Child<QPushButton>(one, "Command3")->geometry().top(), P(7000 - 1500));
  EXPECT_GT(MarkPixels(one, PeakCentroid[1][150], kMagenta), 4);
  EXPECT_EQ(ArcFormWidth[2], 14000);
}

TEST_F(ArcWindow, OnePixelAndFlatArcsDraw) {
  LoadArc(1, 1, [](int) { return 0.0; });
  NLines[1] = 1;
  LineCentroid[1][1] = 1;
  frmPlot_Arc* w = Open(1);
  ASSERT_NE(w, nullptr);
  EXPECT_GT(MarkPixels(w, 1, kMagenta), 0);
  QTest::mouseMove(w->Canvas(), QPoint(P(5000), P(2000)));
  EXPECT_FALSE(Text(w, "Label10").isEmpty());
  PressAtPixel(w, 1);
  EXPECT_EQ(ClickMax(), nullptr);
}

TEST_F(ArcWindow, TableLongerThanTheScrollBarAndScrolling) {
  frmPlot_Arc* w = Open(1);
  const int16_t full = WLTableCount;
  WLTableCount = 2;  // the window is made while the table is short
  Identify(w, 0);
  WLTableCount = full;
  Identify(w, 1);
  PressAtPixel(w, 702);
  frmClickMax* c = ClickMax();
  QScrollBar* bar = Child<QScrollBar>(c, "VScroll1");
  const double wl = std::round(FixtureWL(700.1) * 1e4) / 1e4;
  EXPECT_EQ(Text(c, "Text1").toStdString(), FormatFixed(wl, 11, 5));
  EXPECT_EQ(WLTableWL[bar->value()], wl);
  // Stepping the bar shows the next table line and its deviation.
  bar->setValue(bar->value() - 1);
  const int k = bar->value();
  EXPECT_EQ(Text(c, "Text1").toStdString(), FormatFixed(WLTableWL[k], 11, 5));
  EXPECT_EQ(Text(c, "Label17").toStdString(), WLTableLabel[k]);
  EXPECT_EQ(Text(c, "Label12").toStdString(),
            FormatFixed(Val(Text(c, "Label8").toStdString()) - Val(FormatFixed(WLTableWL[k], 11, 5)), 11, 5));
}

TEST_F(ArcWindow, PlotArcButtonsOfTheMainWindowMarkEachArcAtItsOwnLines) {
  InstallQtPort();
  frmMain& main = Get<frmMain>(QStringLiteral("frmMain"));
  for (int s : {1, 2}) {
    NLines[s] = 1;
    LineCentroid[s][1] = s == 1 ? 400 : 900;
  }
  MaskApplied[1] = kTrue;
  main.Command7_Click();
  auto* one = static_cast<frmPlot_Arc*>(FindForm("frmPlot_Arc1"));
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(one->isVisible());
  EXPECT_EQ(CurrentSlot, 1);
  EXPECT_EQ(Text(one, "Label15"), "DONE!");
  EXPECT_EQ(Text(one, "Label16"), "");
  EXPECT_GT(MarkPixels(one, 400, kMagenta), 4);
  EXPECT_EQ(MarkPixels(one, 900, kMagenta), 0);
  WLFitDone[2] = kTrue;
  main.Command14_Click();
  auto* two = static_cast<frmPlot_Arc*>(FindForm("frmPlot_Arc2"));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(Text(two, "Label16"), "DONE!");
  EXPECT_GT(MarkPixels(two, 900, kTeal), 4);
  EXPECT_EQ(MarkPixels(two, 400, kTeal), 0);
}

}  // namespace

namespace {

TEST_F(ArcWindow, IdentificationWindowKeepsItsPlaceAndTitle) {
  ClickMaxFormLeft = 700;
  ClickMaxFormTop = 900;
  frmPlot_Arc* w = Open(1);
  PressAtPixel(w, 152);
  frmClickMax* c = ClickMax();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->windowTitle(), "Click Max");
  EXPECT_EQ(Text(c, "Label1"), "Peak Centroiding and Identification");
  EXPECT_EQ(c->Left(), 700);
  EXPECT_EQ(c->Top(), 900);
  c->MoveTo(1200, 1500);
  Click(c, "Command4");  // "Cancel" hides and stores nothing
  EXPECT_EQ(ClickMaxFormLeft, 700);
  c->ShowForm();
  c->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ClickMaxFormLeft, 1200);
  EXPECT_EQ(ClickMaxFormTop, 1500);
  EXPECT_EQ(ClickMax(), nullptr);
  // The next press builds it afresh where it was left.
  PressAtPixel(w, 404);
  ASSERT_NE(ClickMax(), nullptr);
  EXPECT_EQ(ClickMax()->Left(), 1200);
  EXPECT_EQ(Text(ClickMax(), "Label3"), " 403");
}

}  // namespace
