// One arc identified by clicks and saved as a mask through the arc window's buttons, then a later
// arc of the night calibrated by that mask on the real windows: "Load Mask", "Apply Mask",
// "Calc. Fit", "Fit Differences", "OK", with every step 9 status label read after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "base/errors.h"
#include "calibration/frmClickMax.h"
#include "calibration/frmPlot_Arc.h"
#include "calibration/wldiff.h"
#include "calibration/wldiff_fixture.h"
#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/form.h"
#include "platform/twips.h"
#include "shell/filedialogs.h"
#include "support/fits_fixture.h"
#include "support/qt_window_test.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

constexpr int kN = 1000;

double TableWL(double centre) { return std::round(TrueWavelength(centre) * 1e4) / 1e4; }

class MaskOnTheWindows : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
    // The table holds every line of the lamp, each with a decoy 20 A away.
    std::string table = "lamp lines\r\n";
    for (const ArcLine& l : TestLines())
      table += FormatFixed(TableWL(l.centre) + 20, 10, 4) + " X\r\n" + FormatFixed(TableWL(l.centre), 10, 4) + " Th I\r\n";
    WriteFile(dir->File("WL_Table.txt"), table);
    WriteFile(dir->File("arc_a.fts"), ArcFile(kN, 0));
    WriteFile(dir->File("arc_b.fts"), ArcFile(kN, 0.4));
    ResetStore();
    main = OpenMainWindow();  // no settings file here: its defaults message is forgotten
    main->MoveTo(0, 9000);
  }

  void Confirm(DialogKind kind, const QString& name) {
    FileDialog& d = Dialog(kind);
    ASSERT_TRUE(d.isVisible());
    d.SetName(name);
    Click(&d, "Command1");
    ASSERT_TRUE(messages.empty()) << messages.front();
  }
  // Step 8's "Load ..." of arc 1 and step 9's "Plot Arc 1".
  void ReadAndPlotArc(const QString& name) {
    Click(main, "Command12");
    Confirm(DialogKind::LoadDatafiles, name);
    ASSERT_EQ(SlotFileName[1], name.toStdString());
    Click(main, "Command7");
    ASSERT_NE(Arc(), nullptr);
    ASSERT_TRUE(Arc()->isVisible());
  }
  static void PressAtPixel(frmPlot_Arc* w, double p) {
    const double x = ArcLeft[1] + (p - 1) / (NAxis1[1] - 1) * (ArcRight[1] - ArcLeft[1]);
    const double y = (ArcTop[1] + ArcBottom[1]) / 2.0;
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(TwipsToPixels(x), TwipsToPixels(y)));
  }
  static frmPlot_Arc* Arc() { return static_cast<frmPlot_Arc*>(FindForm("frmPlot_Arc1")); }
  static Form* Diff() { return FindForm("frmPlot_WL_Diff1"); }

  Form* main = nullptr;
};

}  // namespace

TEST_F(MaskOnTheWindows, FiveLinesClickedSavedAndAppliedToALaterArc) {
  ASSERT_EQ(WLTableCount, 16);
  ReadAndPlotArc("arc_a.fts");

  // Five lines by clicks: the outer two typed, the others accepted as the running fit proposes them.
  const auto lines = TestLines();
  const int picked[] = {0, 7, 2, 4, 5};
  for (int k : picked) {
    SCOPED_TRACE(k);
    PressAtPixel(Arc(), lines[k].centre + 5);
    auto* c = static_cast<frmClickMax*>(FindForm("frmClickMax"));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->isVisible());
    const QString wl = QString::fromStdString(FormatFixed(TableWL(lines[k].centre), 11, 5));
    if (NLines[1] < 2) {
      QLineEdit* e = Child<QLineEdit>(c, "Text1");
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Delete);
      QTest::keyClicks(e, wl.trimmed());
    } else {
      EXPECT_EQ(Text(c, "Text1"), wl);
    }
    Click(c, "Command3");  // "Update/Done"
  }
  ASSERT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(NLines[1], 5);

  Click(Arc(), "Command4");  // "Save Mask"
  Confirm(DialogKind::SaveMask, "night.dat");
  ASSERT_TRUE(FileExists(dir->File("night.dat")));

  // The later arc: its lines 0.4 pixel further right; reading it clears what the first one had.
  ReadAndPlotArc("arc_b.fts");
  EXPECT_EQ(NLines[1], 0);
  EXPECT_EQ(Text(Arc(), "Label15"), "");
  EXPECT_EQ(Text(Arc(), "Label16"), "");
  EXPECT_EQ(Text(main, "Label31"), "");

  MaskCount = 0;
  Click(Arc(), "Command5");  // "Load Mask"
  Confirm(DialogKind::LoadMask, "night.dat");
  EXPECT_EQ(MaskCount, 5);
  EXPECT_EQ(Text(Arc(), "Label13"), "night.dat");

  Click(Arc(), "Command6");  // "Apply Mask"
  ASSERT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(NLines[1], 5);
  // In pixel order, as the mask was saved.
  std::vector<double> want;
  for (int k : {0, 2, 4, 5, 7}) want.push_back(lines[k].centre + 0.4);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_NEAR(LineCentroid[1][k], want[k - 1], 0.02) << k;
    EXPECT_EQ(LineWL[1][k], TableWL(want[k - 1] - 0.4)) << k;
  }
  EXPECT_EQ(MaskApplied[1], kTrue);
  EXPECT_EQ(Text(Arc(), "Label15"), "DONE!");

  Click(Arc(), "Command1");  // "Calc. Fit"
  ASSERT_NE(Diff(), nullptr);
  ASSERT_TRUE(Diff()->isVisible());
  EXPECT_EQ(Text(Arc(), "Label16"), "DONE!");
  auto* combo = Child<QComboBox>(Diff(), "Combo1");
  EXPECT_EQ(combo->currentText(), "Polyn. power 4");
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  Click(Diff(), "Command1");  // "Fit Differences"
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(WLFitDone[1], kTrue);
  EXPECT_EQ(WLDiffFitPower[1], 3);
  EXPECT_EQ(Text(Diff(), "Label13"), "DONE!");
  EXPECT_EQ(Text(main, "Label31"), "DONE!");
  // The curve follows the differences of the lines.
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(WLDiffPolynomial(1, 3, LineCentroid[1][k]), LineDiff[1][k], 0.02) << k;

  Click(Diff(), "Command6");  // "OK"
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(Diff()->isVisible());
  EXPECT_FALSE(Arc()->isVisible());
  EXPECT_EQ(Text(main, "Label31"), "DONE!");
  EXPECT_EQ(Text(Arc(), "Label15"), "DONE!");
  EXPECT_EQ(Text(Arc(), "Label16"), "DONE!");
}
