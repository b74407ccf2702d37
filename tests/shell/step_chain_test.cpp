// The main window as a status board: what reading frames through the load dialog does to it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/port.h"
#include "core/store.h"
#include "platform/app_exit.h"
#include "base/errors.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "shell/filedialogs.h"
#include "shell/frmMain.h"
#include "shell/register_forms.h"
#include "support/fits_fixture.h"
#include "support/qt_window_test.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

std::string Frame(const std::string& object, bool trimmed) {
  auto cards = ImageCards(16, {8, 5});
  cards.push_back(Card("OBJECT  = '" + object + "'"));
  if (trimmed) cards.push_back(Card("OVERSCAN  Tolmek snipped out section (1,1) to (8,5) inclusive (col, row)"));
  std::string data;
  for (int i = 0; i < 40; ++i) data += Be16(100 + i);
  return FitsBytes(cards, data);
}

std::string Arc(const std::string& object) {
  auto cards = ImageCards(-32, {6});
  cards.push_back(Card("OBJECT  = '" + object + "'"));
  std::string data;
  for (int i = 0; i < 6; ++i) data += BeFloat(10.0f * i);
  return FitsBytes(cards, data);
}

class StepChain : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
    WriteFile(dir->File("WL_Table.txt"), "header\r\n4046.56 Hg I\r\n");
    WriteFile(dir->File("star.fits"), Frame("HD 12345", false));
    WriteFile(dir->File("cut.fits"), Frame("cut & <b>bold<b>", true));
    WriteFile(dir->File("arc1.fts"), Arc("ThAr 41"));
    main = OpenMainWindow();
  }
  void Click(const char* name) { WindowTest::Click(main, name); }
  bool Enabled(const char* name) { return Child<QPushButton>(main, name)->isEnabled(); }
  QString Label(const char* name) { return Text(main, name); }
  // Picks a file in the load dialog by name and presses OK.
  void LoadThrough(const QString& name) {
    FileDialog& d = Dialog(DialogKind::LoadDatafiles);
    ASSERT_TRUE(d.isVisible());
    d.SelectPattern(3);
    d.SetName(name);
    QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
  }

  Form* main = nullptr;
};

}  // namespace

TEST_F(StepChain, ReadingATwoDFrameOpensPartOne) {
  main->findChild<QLabel*>("Label25")->setText("DONE!");
  Click("Command11");
  EXPECT_EQ(Dialog(DialogKind::LoadDatafiles).windowTitle(), "Load 2-D Fits File");
  LoadThrough("star.fits");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(main->windowTitle(), "Tolmek.  File:  star.fits     Object:  HD 12345");
  EXPECT_EQ(Label("Label43"), "star.fits");
  EXPECT_EQ(Label("Label44"), "HD 12345");
  EXPECT_EQ(Label("Label25"), "");
  for (const char* on : {"Command1", "Command2", "Command3", "Command4"}) EXPECT_TRUE(Enabled(on)) << on;
  for (const char* off : {"Command5", "Command6", "Command9", "Command7", "Command10", "Command15"})
    EXPECT_FALSE(Enabled(off)) << off;
  EXPECT_FALSE(main->cursor().shape() == Qt::WaitCursor);

  // A frame trimmed already leaves "Snip !" off; file-derived text stays plain text.
  Click("Command11");
  LoadThrough("cut.fits");
  EXPECT_FALSE(Enabled("Command1"));
  EXPECT_TRUE(Enabled("Command2"));
  EXPECT_EQ(main->findChild<QLabel*>("Label44")->textFormat(), Qt::PlainText);
  EXPECT_EQ(Label("Label44"), "cut & <b>bold<b>");
}

TEST_F(StepChain, ReadingAnArcEnablesItsPlot) {
  Click("Command12");
  EXPECT_EQ(Dialog(DialogKind::LoadDatafiles).windowTitle(), "Load 1-D Fits File");
  LoadThrough("arc1.fts");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Label("Label29"), "arc1.fts");
  EXPECT_EQ(Label("Label39"), "ThAr 41");
  EXPECT_TRUE(Enabled("Command7"));
  EXPECT_EQ(main->windowTitle(), "Tolmek");
  for (const char* off : {"Command1", "Command2", "Command3", "Command4", "Command10"})
    EXPECT_FALSE(Enabled(off)) << off;
  EXPECT_EQ(Spec[1][6], 50);
}

TEST_F(StepChain, SaveWritesTheFrameUnderItsFtsName) {
  Click("Command11");
  LoadThrough("star.fits");
  main->findChild<QAction*>("mSave")->trigger();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(SlotFileName[0], "star.fts");
  EXPECT_TRUE(FileExists(dir->File("star.fts")));
  EXPECT_EQ(main->windowTitle(), "Tolmek.  File:  star.fts     Object:  HD 12345");
}

// A read that does not succeed leaves the slot's name as it was, and with it every caption, label
// and default name made from it: tried as a user, a good frame, then a file that is refused or
// cannot be read, then "Save 1-D Frame ...", the column plot's caption and File > Save.
TEST_F(StepChain, ARefusedReadLeavesTheNameOfTheFrameInMemory) {
  WriteFile(dir->File("notfits.fits"), "SIMPLE = this is a text file, not FITS\n");
  WriteFile(dir->File("eight.fits"), FitsBytes(ImageCards(8, {8, 5}), std::string(40, '\1')));
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"notfits.fits", "This is not a fits file!  Please try again."},
      {"eight.fits", nullptr},  // refused for its 8-bit samples
      {"missing.fits", "Error: 53  Error: File not found."},
  };
  auto* frm = static_cast<frmMain*>(main);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Click("Command11");
    LoadThrough("star.fits");
    ASSERT_TRUE(messages.empty());
    Click("Command11");
    LoadThrough(c.file);
    ASSERT_EQ(messages.size(), 1u);
    if (c.message) {
      EXPECT_EQ(messages[0], c.message);
    }
    messages.clear();
    EXPECT_EQ(SlotFileName[0], "star.fits");
    EXPECT_EQ(main->windowTitle(), "Tolmek.  File:  star.fits     Object:  HD 12345");
    EXPECT_EQ(Label("Label43"), "star.fits");

    frm->Command9_Click();  // "Save 1-D Frame ..."
    FileDialog& save = Dialog(DialogKind::SaveDatafiles);
    EXPECT_EQ(save.Name(), "star_1D.fts");
    save.Command2_Click();

    Click("Command3");  // the column plot
    Form* column = FindForm("frmPlot_Column");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->windowTitle(), "Plot Column   File: star.fits   Object: HD 12345");
    column->HideForm();

    main->findChild<QAction*>("mSave")->trigger();
    EXPECT_EQ(SlotFileName[0], "star.fts");
    EXPECT_FALSE(FileExists(dir->File(std::string(c.file).substr(0, std::string(c.file).size() - 5) + ".fts")));
    EXPECT_TRUE(messages.empty());
  }

  // A 1-D slot alike: the arc's label and name stay those of the arc in memory.
  Click("Command12");
  LoadThrough("arc1.fts");
  Click("Command12");
  LoadThrough("notfits.fits");
  EXPECT_EQ(messages, std::vector<std::string>({"This is not a fits file!  Please try again."}));
  EXPECT_EQ(SlotFileName[1], "arc1.fts");
  EXPECT_EQ(Label("Label29"), "arc1.fts");
}
