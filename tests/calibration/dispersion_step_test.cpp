// Step 11 on the real main window: the object read through the load dialog, the arcs' fits set
// directly, "Fix !", "Save Calibrated Frame..." and the saved file read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "calibration/dispersion.h"
#include "core/port.h"
#include "core/store.h"
#include "base/errors.h"
#include "platform/app_exit.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "shell/filedialogs.h"
#include "shell/register_forms.h"
#include "support/fits_fixture.h"
#include "support/qt_window_test.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

constexpr int kN = 8;

// A 16-bit object of 8 pixels holding 100, 200, ..., 800.
std::string Object() {
  auto cards = ImageCards(16, {kN});
  cards.push_back(Card("OBJECT  = 'HD 12345'"));
  std::string data;
  for (int j = 1; j <= kN; ++j) data += Be16(100 * j);
  return FitsBytes(cards, data);
}

class StepEleven : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
    WriteFile(dir->File("obj.fts"), Object());
    main = OpenMainWindow();
  }
  void Click(const char* name) { WindowTest::Click(main, name); }
  bool Enabled(const char* name) { return Child<QPushButton>(main, name)->isEnabled(); }
  QString Label(const char* name) { return Text(main, name); }
  void ArcFiles(int count) {
    auto* combo = main->findChild<QComboBox*>("Combo1");
    combo->setCurrentIndex(count - 1);
    emit combo->activated(count - 1);
  }
  void LoadObject(const QString& name) {
    Click("Command16");
    FileDialog& d = Dialog(DialogKind::LoadDatafiles);
    ASSERT_TRUE(d.isVisible());
    d.SelectPattern(3);
    d.SetName(name);
    QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_TRUE(messages.empty()) << messages.front();
  }

  Form* main = nullptr;
};

}  // namespace

TEST_F(StepEleven, FixCorrectsSavesAndRefusesTheSavedFile) {
  LoadObject("obj.fts");
  ASSERT_TRUE(Enabled("Command10"));
  EXPECT_FALSE(Enabled("Command15"));
  // Arc 1 fitted: 0.5 Angstrom per pixel and a difference of one whole pixel everywhere.
  LinIntercept[1] = 6500;
  LinSlope[1] = 0.5;
  NLines[1] = 10;
  WLFitDone[1] = kTrue;
  WLDiffFitPower[1] = 2;
  WLDiffCoef2_0[1] = 0.5;

  // Two arcs chosen at start-up and arc 2 not fitted: refused, the step stays open.
  Click("Command10");
  EXPECT_EQ(messages, std::vector<std::string>{kOnlyOneArcFitted});
  EXPECT_EQ(Label("Label35"), "");
  EXPECT_TRUE(Enabled("Command10"));
  EXPECT_EQ(Spec[4][1], 100);

  messages.clear();
  ArcFiles(1);
  Click("Command10");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Label("Label35"), "DONE!");
  EXPECT_FALSE(Enabled("Command10"));
  EXPECT_TRUE(Enabled("Command15"));
  const double want[kN + 1] = {0, 200, 300, 400, 500, 600, 700, 700, 800};
  for (int p = 1; p <= kN; ++p) EXPECT_EQ(Spec[4][p], want[p]) << p;

  Click("Command15");
  FileDialog& save = Dialog(DialogKind::SaveDatafiles);
  EXPECT_EQ(save.windowTitle(), "Save Calibrated 1-D Program File");
  EXPECT_EQ(save.Name(), "objcal.fts");
  QTest::mouseClick(save.findChild<QPushButton*>("Command1"), Qt::LeftButton);
  ASSERT_TRUE(messages.empty()) << messages.front();
  ASSERT_TRUE(FileExists(dir->File("objcal.fts")));

  // Read back: 32-bit reals with the scale cards, and a second correction is refused.
  LoadObject("objcal.fts");
  EXPECT_EQ(Label("Label35"), "");
  // A spectrum newly read is not corrected: it cannot be saved as calibrated before "Fix !".
  EXPECT_FALSE(Enabled("Command15"));
  EXPECT_EQ(DataType[4], kReal32);
  EXPECT_NE(Crval1Card[4], 0);
  EXPECT_NE(Cd11Card[4], 0);
  EXPECT_EQ(HeaderCard[4][Crval1Card[4]], Card(Crval1CardText(6500.5)));
  for (int p = 1; p <= kN; ++p) EXPECT_EQ(Spec[4][p], want[p]) << p;
  Click("Command10");
  EXPECT_EQ(messages, std::vector<std::string>{kAlreadyCorrected});
  EXPECT_EQ(Spec[4][1], 200);
}
