/*
 * Runs the main window from start-up to exit and checks its buttons, boxes, menus and layout.
 * Start loads the window, which reads Tolmek8.ini and the wavelength table from the temp folder,
 * so a test writes those files before calling it. Clicks and menu choices then act on the global
 * store, which the tests also set directly to stand for loaded files. Messages land in a list and
 * program ends in a counter, both to be reset by a test that runs several cases. Exit or the close
 * box writes the settings back to the start-up folder.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/port.h"
#include "core/store.h"
#include "platform/app_exit.h"
#include "base/errors.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "shell/register_forms.h"
#include "support/qt_window_test.h"
#include "support/tempdir.h"

using namespace tolmek;
using test::ReadFile;
using test::TempDir;

namespace {

// There is no Command8 in the window, and the port test relies on that name being unknown.
const char* const kAllCommands[] = {"Command1",  "Command2",  "Command3",  "Command4",  "Command5",
                                    "Command6",  "Command7",  "Command9",  "Command10", "Command11",
                                    "Command12", "Command13", "Command14", "Command15", "Command16"};

// Splits at CR LF. The end of the last line starts no further one, so a text of 30 ended lines
// gives 30 entries, and an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; start < text.size(); start = end + 2) {
    end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

class MainWindow : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
  }

  // Call it after the settings and table files are in place, since they are read during start-up.
  // In a loop, DestroyAllForms must come before the next call, so that a new window goes through
  // start-up again.
  Form* Start() {
    main_ = LoadForm("frmMain");
    main_->ShowForm();
    return main_;
  }
  std::string Settings() const { return ReadFile(dir->File("Tolmek8.ini")); }
  template <class T>
  T* C(const char* name) const {
    return Child<T>(main_, name);
  }
  QString Box(const char* name) const { return C<QLineEdit>(name)->text(); }
  void Type(const char* name, const QString& text) { WindowTest::Type(main_, name, text); }
  void Click(const char* name) { WindowTest::Click(main_, name); }
  void Choose(const char* action) { C<QAction>(action)->trigger(); }

  // Null until Start, and no longer valid after DestroyAllForms until Start is called again; C,
  // Box, Type and Click all go through it.
  Form* main_ = nullptr;
};

}  // namespace

TEST_F(MainWindow, FirstStartInAnEmptyFolder) {
  Start();
  EXPECT_EQ(messages, std::vector<std::string>(
                          {"Default values are being loaded.",
                           "Wavelength file 'WL_table.txt' not found - load from menu bar or enter tabular values "
                           "manually."}));
  EXPECT_EQ(WLTableCount, 0);
  EXPECT_EQ(DataPath, dir->path());
  EXPECT_EQ(SettingsPath, dir->File("Tolmek8.ini"));
  EXPECT_EQ(ErrorText[53], "Error: File not found.");
  EXPECT_EQ(main_->windowTitle(), "Tolmek");
  EXPECT_EQ(main_->Left(), 500);
  EXPECT_EQ(main_->Top(), 500);
  EXPECT_EQ(main_->Width(), 10920);
  EXPECT_EQ(main_->Height(), 7950);

  // The first four boxes are the snip corners in the order column 1, row 1, column 2, row 2; the
  // last two are the start row and the bad column.
  const char* boxes[][2] = {{"Text1", "1"}, {"Text2", "1"}, {"Text3", "1748"},
                            {"Text4", "140"}, {"Text5", "50"}, {"Text6", "1397"}};
  for (auto& b : boxes) EXPECT_EQ(Box(b[0]), b[1]) << b[0];
  QComboBox* combo = C<QComboBox>("Combo1");
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "1");
  EXPECT_EQ(combo->currentText(), "2");
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_EQ(NArcFiles, 2);
  const std::set<std::string> loads = {"Command11", "Command12", "Command13", "Command16"};
  // At start nothing is loaded, so just the four buttons in the set may be enabled.
  for (const char* n : kAllCommands) EXPECT_EQ(C<QPushButton>(n)->isEnabled(), loads.count(n) == 1) << n;

  // The data folder moves during the run; the file still goes to the start-up folder.
  TempDir elsewhere;
  DataPath = elsewhere.path();
  Choose("mExit");
  EXPECT_EQ(ends, 1);
  // Nothing was changed in this run, so the file written must equal the stored defaults byte for
  // byte.
  EXPECT_EQ(Settings(), ReadFile(TOLMEK_FIXTURES_DIR "/Tolmek8_defaults.ini"));
  EXPECT_FALSE(test::FileExists(elsewhere.File("Tolmek8.ini")));

  // Written exactly once: the close box after Exit writes nothing more.
  std::filesystem::remove(dir->File("Tolmek8.ini"));
  main_->close();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(test::FileExists(dir->File("Tolmek8.ini")));
}

TEST_F(MainWindow, StartsFromTheSettingsFileOrFromDefaults) {
  struct Case {
    const char* name;
    const char* line15;  // the main window's position
    const char* line2;
    bool message;
    double left, top;
    const char* badColumn;
  };
  const Case cases[] = {
      {"good file", "1500,900,\"Main\"", "1200,\"bad column #\"", false, 1500, 900, "1200"},
      {"a word", "1500,900,\"Main\"", "bad,\"bad column #\"", true, 500, 500, "1397"},
      {"too large", "1500,40000,\"Main\"", "1200,\"bad column #\"", true, 500, 500, "1397"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = Lines(ReadFile(TOLMEK_FIXTURES_DIR "/Tolmek8_defaults.ini"));
    lines[14] = c.line15;
    lines[1] = c.line2;
    std::string text;
    for (auto& l : lines) text += l + "\r\n";
    test::WriteFile(dir->File("Tolmek8.ini"), text);
    // The heading line is not counted, and the two rows show that the wavelength may be followed
    // by a blank or by a comma.
    test::WriteFile(dir->File("WL_Table.txt"), "Wavelength, name\r\n4046.56 Hg I\r\n5460.74, Hg I\r\n");
    messages.clear();
    Start();
    // The table is present in all three cases, so the one message that can come is about the
    // settings.
    EXPECT_EQ(messages.size(), c.message ? 1u : 0u);
    EXPECT_EQ(WLTableCount, 2);
    EXPECT_EQ(main_->Left(), c.left);
    EXPECT_EQ(main_->Top(), c.top);
    EXPECT_EQ(main_->Width(), 10920);
    EXPECT_EQ(Box("Text6"), c.badColumn);
    DestroyAllForms();
  }
}

// The start-up finds the table by its name compared without regard to case, so a user who
// creates the file the message names ('WL_table.txt') is not told again that it is missing.
TEST_F(MainWindow, StartUpFindsTheTableWhateverTheCaseOfItsName) {
  const std::string kMissing =
      "Wavelength file 'WL_table.txt' not found - load from menu bar or enter tabular values manually.";
  struct Case {
    std::vector<const char*> files;  // written into the start-up folder
    const char* found;               // WLTableFileName after the start-up
    int count;                       // rows read (0: the message)
  };
  // The whole name must match apart from case, so the .bak file and the plural name do not count.
  // The case with two files needs a file system that tells upper from lower case, since otherwise
  // both names would mean one file.
  const Case cases[] = {
      {{"WL_Table.txt"}, "WL_Table.txt", 2},
      {{"WL_table.txt"}, "WL_table.txt", 2},
      {{"wl_table.TXT"}, "wl_table.TXT", 2},
      {{"wl_table.txt", "WL_Table.txt"}, "WL_Table.txt", 2},  // the program's own spelling first
      {{"WL_Table.txt.bak"}, "WL_Table.txt", 0},
      {{"WL_Tables.txt"}, "WL_Table.txt", 0},
      {{}, "WL_Table.txt", 0},
  };
  // With a good settings file there is no message about default values, and the list holds the
  // table message or nothing.
  test::WriteFile(dir->File("Tolmek8.ini"), ReadFile(TOLMEK_FIXTURES_DIR "/Tolmek8_defaults.ini"));
  for (const Case& c : cases) {
    std::string names;
    for (const char* f : c.files) names += std::string(f) + " ";
    SCOPED_TRACE(names);
    // Files of the previous case would be found again, so the folder is emptied down to the
    // settings file.
    for (const auto& e : std::filesystem::directory_iterator(dir->path()))
      if (e.path().filename() != "Tolmek8.ini") std::filesystem::remove(e.path());
    for (const char* f : c.files)
      test::WriteFile(dir->File(f), "Wavelength, name\r\n4046.56 Hg I\r\n5460.74, Hg I\r\n");
    messages.clear();
    Start();
    // When no file matches, the name keeps the program's own spelling.
    EXPECT_EQ(WLTableFileName, c.found);
    EXPECT_EQ(WLTableCount, c.count);
    EXPECT_EQ(messages, c.count ? std::vector<std::string>() : std::vector<std::string>({kMissing}));
    DestroyAllForms();
  }
}

TEST_F(MainWindow, ShutDownTakesTheTwoFreeBoxes) {
  struct Case {
    const char* badColumn;
    const char* startRow;
    bool closeBox;  // else File > "Exit"
    double left;
    const char* line2;
    const char* line4;
    const char* line15;
  };
  // Text is read up to the first character that does not fit, so 1405abc gives 1405 and an empty
  // box gives 0. Halves go to the even number: 49.5 becomes 50 but 48.5 becomes 48. Values outside
  // 16 bits stop at the limits, so 99999 is written as 32767 and -99999 as -32768.
  const Case cases[] = {
      {"1405abc", "49.5", true, 1234.4, "1405,\"bad column #\"", "50,\"start row to plot\"", "1234,500,\"Main\""},
      {"", "48.5", false, 1000, "0,\"bad column #\"", "48,\"start row to plot\"", "1000,500,\"Main\""},
      {"99999", "-99999", false, 40000, "32767,\"bad column #\"", "-32768,\"start row to plot\"",
       "32767,500,\"Main\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badColumn);
    ends = 0;
    Start();
    // Neither box has its button clicked, so the values in the file show that shutting down reads
    // the boxes itself.
    Type("Text6", c.badColumn);
    Type("Text5", c.startRow);
    main_->MoveTo(c.left, 500);
    if (c.closeBox)
      main_->close();
    else
      Choose("mExit");
    EXPECT_EQ(ends, 1);
    auto lines = Lines(Settings());
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[1], c.line2);
    EXPECT_EQ(lines[3], c.line4);
    EXPECT_EQ(lines[14], c.line15);
    DestroyAllForms();
  }
}

TEST_F(MainWindow, ArcFileCountEnablesArc2OnTheUsersChoiceOnly) {
  Start();
  QComboBox* combo = C<QComboBox>("Combo1");
  // A key press counts as the user's choice and runs the handler. The combo starts on 2, so Up
  // leads to 1.
  QTest::keyClick(combo, Qt::Key_Up);
  EXPECT_EQ(combo->currentText(), "1");
  EXPECT_EQ(NArcFiles, 1);
  EXPECT_FALSE(C<QPushButton>("Command13")->isEnabled());
  EXPECT_FALSE(C<QPushButton>("Command14")->isEnabled());
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(NArcFiles, 2);
  EXPECT_TRUE(C<QPushButton>("Command13")->isEnabled());
  EXPECT_TRUE(C<QPushButton>("Command14")->isEnabled());  // also with no arc 2 loaded
  // The program's own setting of the combo runs no handler.
  combo->setCurrentIndex(0);
  EXPECT_EQ(NArcFiles, 2);
  EXPECT_TRUE(C<QPushButton>("Command13")->isEnabled());
}

TEST_F(MainWindow, ChecksOfStepsTwoToFive) {
  struct Case {
    const char* name;
    const char* button;
    std::vector<std::pair<const char*, const char*>> boxes;
    double naxis1;
    std::string message;  // empty: none
    std::function<void()> check;
  };
  const std::string edge = "Enter a valid column number, please - not within 3 pixels of the edge.";
  const std::string tooFar = "Row to plot is greater than the number of rows.  Press any key to continue.";
  auto corners = [](int c1, int r1, int c2, int r2) {
    // Captured by value, because the check runs long after corners has returned and its arguments
    // are gone.
    return [=] {
      EXPECT_EQ(SnipCol1, c1);
      EXPECT_EQ(SnipRow1, r1);
      EXPECT_EQ(SnipCol2, c2);
      EXPECT_EQ(SnipRow2, r2);
    };
  };
  auto snip = [](const char* c1, const char* r1, const char* c2, const char* r2) {
    return std::vector<std::pair<const char*, const char*>>{{"Text1", c1}, {"Text2", r1}, {"Text3", c2}, {"Text4", r2}};
  };
  auto column = [](int n) { return [=] { EXPECT_EQ(BadColumn, n); }; };
  auto row = [](int n) {
    // Once a row is taken, the zoom spans the full width, which is 1749 columns in both row cases.
    // The values are set even when the row is refused, as 141 shows.
    return [=] {
      EXPECT_EQ(StartRow, n);
      EXPECT_EQ(CurRow, n);
      EXPECT_EQ(ZoomFirstCol, 1);
      EXPECT_EQ(ZoomLastCol, 1749);
    };
  };
  // Each limit is tried on both sides. With NAXIS1 = 1749 the column may run from 4 to 1746, so 3
  // and 1747 are refused. The expected values hold after a refusal too, because the boxes are
  // stored before they are checked: 99999 is kept as 32767. The middle column rounds halves to
  // even, so 1749 / 2 = 874.5 gives 874 and 1751 / 2 = 875.5 gives 876.
  const Case cases[] = {
      {"column 3", "Command2", {{"Text6", "3"}}, 1749, edge, column(3)},
      {"column 4", "Command2", {{"Text6", "4"}}, 1749, "", column(4)},
      {"column NAXIS1-3", "Command2", {{"Text6", "1746"}}, 1749, "", column(1746)},
      {"column NAXIS1-2", "Command2", {{"Text6", "1747"}}, 1749, edge, column(1747)},
      {"column 99999", "Command2", {{"Text6", "99999"}}, 1749, edge, column(32767)},
      {"col 1 zero", "Command1", snip("0", "1", "10", "10"), 1749, "Col 1 value must be > 0.  Please try again.",
       corners(0, 1, 10, 10)},
      {"col 2 = col 1", "Command1", snip("10", "5", "10", "100"), 1749,
       "Col 2 value must be > Col 1 value.  Please try again.", corners(10, 5, 10, 100)},
      {"col 2 past NAXIS1", "Command1", snip("1", "1", "1750", "10"), 1749,
       "Col 2 value must be <= NAXIS1.  Please try again.", corners(1, 1, 1750, 10)},
      {"row 1 zero", "Command1", snip("1", "0", "10", "10"), 1749, "Row 1 value must be > 0.  Please try again.",
       corners(1, 0, 10, 10)},
      {"row 2 = row 1", "Command1", snip("1", "5", "10", "5"), 1749,
       "Row 2 value must be > Row 1 value.  Please try again.", corners(1, 5, 10, 5)},
      {"row 2 past NAXIS2", "Command1", snip("1", "1", "1749", "141"), 1749,
       "Row 2 value must be <= NAXIS2.  Please try again.", corners(1, 1, 1749, 141)},
      {"whole frame", "Command1", snip("1", "1", "1749", "140"), 1749, "", corners(1, 1, 1749, 140)},
      {"row past NAXIS2", "Command4", {{"Text5", "141"}}, 1749, tooFar, row(141)},
      {"last row", "Command4", {{"Text5", "140"}}, 1749, "", row(140)},
      {"odd width 1749", "Command3", {}, 1749, "", [] { EXPECT_EQ(CurCol, 874); }},
      {"odd width 1751", "Command3", {}, 1751, "", [] { EXPECT_EQ(CurCol, 876); }},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No file is loaded; the axis sizes alone stand for the frame that the checks measure against.
    NAxis1[0] = c.naxis1;
    NAxis2[0] = 140;
    // As a 2-D read leaves the window.
    for (const char* n : {"Command1", "Command2", "Command3", "Command4"}) ui().SetEnabled("frmMain", n, true);
    for (const char* n : {"Label24", "Label25", "Label26", "Label27"}) ui().SetText("frmMain", n, "DONE!");
    for (auto& [box, text] : c.boxes) Type(box, text);
    messages.clear();
    Click(c.button);
    // The text after the check is evaluated just when it fails, so front() is not reached on an
    // empty list.
    if (c.message.empty())
      EXPECT_TRUE(messages.empty()) << messages.front();
    else
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
    c.check();
    bool snipped = std::string(c.button) == "Command1" && c.message.empty();
    // An accepted snip clears this label. Refused snips and the other buttons must leave its text.
    EXPECT_EQ(C<QLabel>("Label25")->text().isEmpty(), snipped);
  }

  // Nothing happens while the frame is trimmed, and the corners are not taken.
  Trimmed = kTrue;
  for (auto& [box, text] : snip("0", "0", "0", "0")) Type(box, text);
  messages.clear();
  Click("Command1");
  EXPECT_TRUE(messages.empty());
  // These are the corners of the accepted whole-frame case; had the click been taken, they would
  // be zeros now.
  corners(1, 1, 1749, 140)();
}

TEST_F(MainWindow, MenuAndLoadChecks) {
  struct Case {
    const char* action;  // a menu entry, or a button
    int slot;            // current slot before
    std::vector<int> loaded;
    std::string message;
    std::function<void()> check;
  };
  const std::string no2D = "Hey, no 2-D file has been loaded!";
  auto slotIs = [](int s) { return [=] { EXPECT_EQ(CurrentSlot, s); }; };
  // An entry sets the current slot even when it then refuses: mHeader4 leaves slot 4 and mSaveAs
  // leaves slot 0. The 1-D entries work on the slot that is already current, and their messages
  // name it. Slot 3 with the text entry and slot 4 with mySave1D pass without a message although
  // nothing is loaded.
  const Case cases[] = {
      {"mSave", 0, {}, no2D, [] { EXPECT_EQ(SaveBitPix[0], 0); }},
      {"mSave", 0, {0}, "",
       [] {
         EXPECT_EQ(SlotFileName[0], "f0.fts");
         EXPECT_EQ(SaveBitPix[0], kReal32);
       }},
      {"mSaveAs", 3, {}, no2D, slotIs(0)},
      {"mSave2D_Text", 0, {}, no2D, slotIs(0)},
      {"mSave1D_Text", 0, {}, "Hey, no Object (2-D) file has been loaded!", slotIs(0)},
      {"mSave1D_Text", 1, {}, "Hey, no Arc 1 file has been loaded!", slotIs(1)},
      {"mSave1D_Text", 2, {}, "Hey, no Arc 2 file has been loaded!", slotIs(2)},
      {"mSave1D_Text", 3, {}, "", slotIs(3)},
      {"mySave1D", 2, {}, "Hey, no Arc 2 file has been loaded!", slotIs(2)},
      {"mySave1D", 1, {1}, "Sorry; this feature has not been implemented yet.", slotIs(1)},
      {"mySave1D", 4, {}, "", slotIs(4)},
      {"mHeader1", 0, {}, "Hey, no file has been loaded.", slotIs(1)},
      {"mHeader4", 0, {0}, "Hey, no file has been loaded.", slotIs(4)},
      {"mHeader0", 3, {0}, "", slotIs(0)},
      {"mLoadDAO", 3, {}, "", [] { EXPECT_EQ(LoadDAOFlag, kTrue); }},
      {"mLoad2DFitsFile", 3, {}, "",
       [] {
         EXPECT_EQ(CurrentSlot, 0);
         EXPECT_EQ(LoadDAOFlag, kFalse);
       }},
      {"Command13", 0, {}, "",
       [] {
         EXPECT_EQ(CurrentSlot, 2);
         EXPECT_EQ(MaskApplied[2], kFalse);
         EXPECT_EQ(MaskApplied[1], kTrue);
       }},
      {"Command9", 0, {}, "", [] { EXPECT_EQ(DataType[3], kInt16); }},
      {"Command15", 0, {}, "", [] { EXPECT_EQ(DataType[4], kReal32); }},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " slot " + std::to_string(c.slot));
    for (int s = 0; s < kSlots; ++s) SlotFileName[s].clear();
    // The names end in .fits so that the change to .fts made by mSave can be seen.
    for (int s : c.loaded) SlotFileName[s] = "f" + std::to_string(s) + ".fits";
    CurrentSlot = static_cast<int16_t>(c.slot);
    SaveBitPix[0] = 0;
    DataType[0] = kInt16;
    MaskApplied[1] = MaskApplied[2] = kTrue;
    LoadDAOFlag = kFalse;
    messages.clear();
    if (std::string(c.action).rfind("Command", 0) == 0) {
      // Several of these buttons are disabled after start-up, and a disabled button ignores the
      // click.
      ui().SetEnabled("frmMain", c.action, true);
      Click(c.action);
    } else {
      Choose(c.action);
    }
    if (c.message.empty())
      EXPECT_TRUE(messages.empty()) << messages.front();
    else
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
    // The check runs before the next pass resets the store, so it sees what this one action left.
    c.check();
  }
  // A second save keeps the name.
  SlotFileName[0] = "f0.fts";
  Choose("mSave");
  EXPECT_EQ(SlotFileName[0], "f0.fts");
}

TEST_F(MainWindow, PortWritesTheWindowAsPlainText) {
  Start();
  ui().SetCaption("frmMain", "Tolmek.  File:  <b>a</b>.fits     Object:  M 31");
  EXPECT_EQ(main_->windowTitle(), "Tolmek.  File:  <b>a</b>.fits     Object:  M 31");
  ui().SetText("frmMain", "Label43", "<b>a</b>.fits");
  // A lone E9 byte is not valid UTF-8 and is read as Latin-1, while C3 A9 on the next line is
  // valid and read as UTF-8. Both labels must show the same accented letter.
  ui().SetText("frmMain", "Label44", "\xe9toile");        // Latin-1 header text
  ui().SetText("frmMain", "Label29", "\xc3\xa9toile.fts");  // a UTF-8 file name
  ui().SetText("frmMain", "Text5", "56");
  ui().SetText("frmMain", "Command9", "Save");
  ui().SetEnabled("frmMain", "Command5", true);
  ui().SetEnabled("frmMain", "mSave", false);
  EXPECT_EQ(C<QLabel>("Label43")->text(), "<b>a</b>.fits");
  EXPECT_EQ(C<QLabel>("Label44")->text(), QString::fromUtf8("\xc3\xa9toile"));
  EXPECT_EQ(C<QLabel>("Label29")->text(), QString::fromUtf8("\xc3\xa9toile.fts"));
  EXPECT_EQ(Box("Text5"), "56");
  EXPECT_EQ(C<QPushButton>("Command9")->text(), "Save");
  EXPECT_TRUE(C<QPushButton>("Command5")->isEnabled());
  EXPECT_FALSE(C<QAction>("mSave")->isEnabled());
  for (QLabel* l : main_->findChildren<QLabel*>()) EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();

  // A write to a window that is not open loads it; windows and controls that do not exist are
  // left alone, and the strict port of the tests names them.
  ui().SetText("frmPlot_Arc1", "Label15", "DONE!");
  // The macro passes when the statement gives exactly one non-fatal failure containing this text,
  // so the port must report the unknown name and the test still succeeds.
  EXPECT_NONFATAL_FAILURE(ui().SetEnabled("frmMain", "Command8", true), "frmMain has no control named Command8");
  EXPECT_NONFATAL_FAILURE(ui().SetCaption("frmNoSuchWindow", "x"), "no window named frmNoSuchWindow");

  // The pointer is an assignment: two busy calls are undone by one normal call.
  ui().SetBusy(true);
  ui().SetBusy(true);
  EXPECT_EQ(main_->cursor().shape(), Qt::WaitCursor);
  ui().SetBusy(false);
  EXPECT_EQ(main_->cursor().shape(), Qt::ArrowCursor);

  messages.clear();
  ui().Message("Error: 53  Error: File not found.");
  EXPECT_EQ(messages, std::vector<std::string>{"Error: 53  Error: File not found."});
}

TEST_F(MainWindow, LayoutAsAUserSeesIt) {
  Start();
  // QFontInfo tells which font is really used, so a missing font replaced by another one fails
  // here.
  QFontInfo font(C<QLabel>("Label16")->font());
  EXPECT_EQ(font.family(), "DejaVu Sans");
  EXPECT_EQ(font.pointSize(), 8);

  // Every control stands inside the window, no two overlap, and every caption fits.
  QWidget* surface = main_->Surface();
  std::vector<QWidget*> controls;
  // QLabel derives from QFrame, so the second test brings the labels back in. Plain frames stay
  // out because controls may stand on top of them.
  for (QWidget* w : surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!qobject_cast<QFrame*>(w) || qobject_cast<QLabel*>(w)) controls.push_back(w);
  // The 15 are the buttons of kAllCommands, the 6 the text boxes and the 1 the combo; the 47 are
  // labels.
  ASSERT_EQ(controls.size(), 47u + 15u + 6u + 1u);
  for (size_t i = 0; i < controls.size(); ++i) {
    QWidget* a = controls[i];
    std::string name = a->objectName().toStdString();
    EXPECT_TRUE(surface->rect().contains(a->geometry())) << name;
    // Starting at i + 1 compares each pair once and no control with itself.
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(a->geometry().intersects(controls[j]->geometry()))
          << name << " overlaps " << controls[j]->objectName().toStdString();
    QString text;
    int room = a->width();
    if (auto* l = qobject_cast<QLabel*>(a)) text = l->text();
    // Eight pixels of a button are kept for its border. For boxes and the combo the text stays
    // empty, so the width check below passes for them.
    if (auto* b = qobject_cast<QPushButton*>(a)) text = b->text(), room -= 8;
    EXPECT_LE(a->fontMetrics().horizontalAdvance(text), room) << name;
  }

  QImage shot = main_->grab().toImage();
  // The grab covers the whole window, so the height of the menu bar is added to reach pixel row
  // 290 of the area below it.
  EXPECT_EQ(shot.pixelColor(4, 290 + main_->menuBar()->height()), QColor(128, 208, 144));
  if (qEnvironmentVariableIsSet("TOLMEK_GRAB_DIR"))
    shot.save(qEnvironmentVariable("TOLMEK_GRAB_DIR") + "/frmMain.png");

  struct Entry {
    const char* menu;
    std::vector<std::pair<const char*, const char*>> entries;  // empty caption: separator
  };
  const Entry menus[] = {
      {"mFile",
       {{"mLoadDAO", "Load DAO Non-standard 2-D File"},
        {"mLoadWLtable", "Load Wavelength Table"},
        {"mLoad2DFitsFile", "Load 2-D Fits File"},
        {"dash1", ""},
        {"mSave", "Save"},
        {"mSaveAs", "Save 2-D File"},
        {"mSave2D_Text", "Save 2-D Data to Text File"},
        {"mySave1D", "Save 1-D File"},
        {"mSave1D_Text", "Save 1-D Data to Text File"},
        {"mDash1", ""},
        {"mExit", "Exit"}}},
      {"mView",
       {{"mHeader0", "Header - Part I Object"},
        {"mHeader1", "Header - Arc 1"},
        {"mHeader2", "Header - Arc2"},
        {"mHeader4", "Header - Part II Object"}}},
      {"mHelp",
       {{"mIntro", "Introduction"},
        {"mHelpMenuFile", "[menu] File Functions"},
        {"mPartIHelp", "Part I Help"},
        {"mPartIIHelp", "Part II Help"},
        {"dasshhy", ""},
        {"mAbout", "About"}}},
  };
  QList<QAction*> bar = main_->menuBar()->actions();
  ASSERT_EQ(bar.size(), 3);
  const char* titles[] = {"File", "View", "Help"};
  for (int m = 0; m < 3; ++m) {
    QMenu* menu = bar[m]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), menus[m].menu);
    EXPECT_EQ(menu->title(), titles[m]);
    QList<QAction*> items = menu->actions();
    // Sizes must agree before the loop uses the index of one list in the other.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(menus[m].entries.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      auto [name, caption] = menus[m].entries[i];
      EXPECT_EQ(items[i]->objectName(), name);
      EXPECT_EQ(items[i]->isSeparator(), *caption == 0) << name;
      if (*caption) {
        EXPECT_EQ(items[i]->text(), caption);
      }
    }
  }
}

TEST_F(MainWindow, ExitLeavesTheEventLoop) {
  // With no end function set, Exit has to leave the event loop itself rather than add to the
  // counter.
  SetEndProgramFunction(nullptr);
  Start();
  // Queued, so that the action fires once exec() is running. A direct trigger would come before
  // there is a loop to leave, and exec() might then not return.
  QMetaObject::invokeMethod(C<QAction>("mExit"), &QAction::trigger, Qt::QueuedConnection);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(Settings(), ReadFile(TOLMEK_FIXTURES_DIR "/Tolmek8_defaults.ini"));
}
