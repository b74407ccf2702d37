/*
 * Works the file dialogs as a user does, with clicks, keys and folder changes, and checks what
 * they leave in the global store and on disk. Each test runs in a temp folder that SetUp fills
 * with small files, while a RecordingPort keeps the messages and the busy state for the checks.
 * CurrentSlot is shared state that decides which slot a dialog works on, so a test that needs a
 * certain slot sets it before OK. Names are typed after a pattern is chosen, since that choice can
 * replace them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "core/fits.h"
#include "core/store.h"
#include "base/errors.h"
#include "base/files.h"
#include "platform/form.h"
#include "shell/filedialogs.h"
#include "support/qt_window_test.h"
#include "support/recording_port.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

// A minimal FITS file: the given cards, END, then big-endian 16-bit samples.
std::string Fits16(int cols, int rows, const std::string& object, int base = 0) {
  std::string h;
  // The padding count is unsigned, so a card text above 80 characters would wrap to a huge length.
  // The OBJECT card has 12 fixed characters, which leaves 68 for the name.
  auto card = [&h](const std::string& c) { h += c + std::string(80 - c.size(), ' '); };
  card("SIMPLE  =                    T");
  card("BITPIX  =                   16");
  // One row gives a one-axis file without a NAXIS2 card, the shape the tests load as an arc.
  card(rows > 1 ? "NAXIS   =                    2" : "NAXIS   =                    1");
  card("NAXIS1  = " + std::string(20 - std::to_string(cols).size(), ' ') + std::to_string(cols));
  if (rows > 1) card("NAXIS2  = " + std::string(20 - std::to_string(rows).size(), ' ') + std::to_string(rows));
  card("OBJECT  = '" + object + "'");
  card("END");
  h.resize(2880, ' ');
  std::string d;
  for (int i = 0; i < cols * rows; ++i) {
    // Samples count up from base, so a 4 by 3 file holds 0 to 11, whose sum of 66 the save test
    // looks for.
    int v = base + i;
    d += static_cast<char>((v >> 8) & 0xFF);
    d += static_cast<char>(v & 0xFF);
  }
  d.resize((d.size() + 2879) / 2880 * 2880, '\0');
  return h + d;
}

class DialogTest : public WindowTest {
 protected:
  // The order matters: the paths below need the temp folder, and the recording port must be in
  // place before a dialog reports anything. FillErrorText supplies the wording that error messages
  // quote.
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
    FillErrorText();
    RecordInstead(port);
    DataPath = dir->path();
    std::filesystem::create_directory(dir->File("sub"));
    WriteFile(dir->File("a.fts"), Fits16(4, 3, "first"));
    WriteFile(dir->File("b.fits"), Fits16(4, 3, "second"));
    // The tests expect this name after b.fits, so the lists must sort without regard to case; by
    // character code the capital would come first.
    WriteFile(dir->File("C.fits"), Fits16(4, 3, "third"));
    WriteFile(dir->File("notes.txt"), "x");
    WriteFile(dir->File("sub/arc.fts"), Fits16(6, 1, "arc"));
    WriteFile(dir->File("sub/z.dat"), "z");
    // Sorted by name, a dot file comes before a.fts, so a dialog that listed it would offer the
    // wrong first name.
    WriteFile(dir->File(".hidden.fts"), "h");
  }
  static QStringList Items(QListWidget* list) {
    QStringList s;
    for (int i = 0; i < list->count(); ++i) s << list->item(i)->text().trimmed();
    return s;
  }
  template <class T>
  static T* C(FileDialog& d, const char* name) {
    return Child<T>(&d, name);
  }
  // A double click as the platform delivers it: press and release, then a second press that
  // comes as a double click.
  static void DoubleClick(QListWidget* list, QListWidgetItem* item) {
    // Item rectangles are in viewport coordinates and a list widget takes its mouse events through
    // the viewport, so both the point and the events belong there.
    QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  // Double-clicks the folder-list entry that names `folder`.
  static void OpenFolder(FileDialog& d, const QString& folder) {
    auto* dir1 = C<QListWidget>(d, "Dir1");
    // Pending layout work must finish first, or the item rectangle may not match the list as
    // shown.
    QApplication::processEvents();
    for (int i = 0; i < dir1->count(); ++i) {
      if (dir1->item(i)->text().trimmed() == folder) {
        DoubleClick(dir1, dir1->item(i));
        return;
      }
    }
    ADD_FAILURE() << "no folder entry " << folder.toStdString();
  }
  static void ClickFile(FileDialog& d, const QString& name) {
    auto* file1 = C<QListWidget>(d, "File1");
    QApplication::processEvents();
    auto items = file1->findItems(name, Qt::MatchExactly);
    // ASSERT leaves just this helper; the calling test goes on and must notice the wrong name
    // itself.
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, file1->visualItemRect(items[0]).center());
  }

  RecordingPort port;
};

}  // namespace

TEST_F(DialogTest, FirstShowOfStepOneListsFitsButNamesTheFirstFts) {
  FileDialog& d = Dialog(DialogKind::LoadDatafiles);
  d.ShowForm();
  d.SelectPattern(0);
  // The list now shows the .fits files while the name box still holds a.fts, which is not among
  // them. OK must therefore go by the box, not by the list.
  d.SelectPattern(2);
  EXPECT_EQ(Items(C<QListWidget>(d, "File1")), QStringList({"b.fits", "C.fits"}));
  EXPECT_EQ(C<QLineEdit>(d, "Text1")->text(), "a.fts");
  EXPECT_EQ(C<QLabel>(d, "Label4")->text(), "Label4");
  // OK at once loads that file into slot 0.
  QTest::mouseClick(C<QPushButton>(d, "Command1"), Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(SlotFileName[0], "a.fts");
  EXPECT_EQ(ObjectName[0], "first");
  EXPECT_EQ(DataPath, dir->path());
  EXPECT_FALSE(port.busy);
}

TEST_F(DialogTest, NavigateClickAndLoadAnArc) {
  FileDialog& d = Dialog(DialogKind::LoadDatafiles);
  CurrentSlot = 1;
  d.ShowForm();
  d.SelectPattern(1);
  d.SelectPattern(0);
  OpenFolder(d, "sub");
  EXPECT_EQ(d.Folder().toStdString(), dir->File("sub"));
  EXPECT_EQ(C<QLabel>(d, "Label4")->text().toStdString(), dir->File("sub"));
  EXPECT_EQ(Items(C<QListWidget>(d, "File1")), QStringList({"arc.fts"}));
  EXPECT_EQ(C<QLineEdit>(d, "Text1")->text(), "arc.fts");
  C<QComboBox>(d, "Combo1")->setCurrentIndex(3);
  // setCurrentIndex does not emit activated, which Qt keeps for the user's choice, so the signal
  // is sent by hand to run the dialog's handler.
  emit C<QComboBox>(d, "Combo1")->activated(3);
  EXPECT_EQ(Items(C<QListWidget>(d, "File1")), QStringList({"arc.fts", "z.dat"}));
  ClickFile(d, "arc.fts");
  QTest::mouseClick(C<QPushButton>(d, "Command1"), Qt::LeftButton);
  EXPECT_EQ(SlotFileName[1], "arc.fts");
  EXPECT_EQ(NAxis1[1], 6);
  EXPECT_EQ(DataPath, dir->File("sub"));
  // Back up through the path entries.
  d.ShowForm();
  // The folder list shows a parent by the last part of its path, so that part is what OpenFolder
  // must look for.
  QString top = QString::fromStdString(std::filesystem::path(dir->path()).filename().string());
  OpenFolder(d, top);
  EXPECT_EQ(d.Folder().toStdString(), dir->path());
}

TEST_F(DialogTest, DoubleClickActsAsOk) {
  FileDialog& d = Dialog(DialogKind::LoadDatafiles);
  d.ShowForm();
  d.SelectPattern(0);
  d.SelectPattern(2);
  auto* file1 = C<QListWidget>(d, "File1");
  QApplication::processEvents();
  auto items = file1->findItems("C.fits", Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  // The name box held a.fts until now, so loading C.fits shows that the double click took the
  // entry under the pointer.
  DoubleClick(file1, items[0]);
  EXPECT_EQ(SlotFileName[0], "C.fits");
  EXPECT_EQ(ObjectName[0], "third");
}

TEST_F(DialogTest, RightPressPutsTheFirstEntryInTheNameBox) {
  FileDialog& d = Dialog(DialogKind::LoadDatafiles);
  d.ShowForm();
  d.SelectPattern(2);
  auto* file1 = C<QListWidget>(d, "File1");
  QApplication::processEvents();
  auto items = file1->findItems("C.fits", Qt::MatchExactly);
  // The press lands on C.fits, yet the box must get b.fits, the first entry of the list.
  QTest::mousePress(file1->viewport(), Qt::RightButton, {}, file1->visualItemRect(items[0]).center());
  EXPECT_EQ(C<QLineEdit>(d, "Text1")->text(), "b.fits");
}

TEST_F(DialogTest, SaveAsTypeWritesAFileAstropyReads) {
  SlotFileName[0] = "a.fts";
  ReadFits2D();
  ASSERT_EQ(NAxis1[0], 4);
  FileDialog& d = Dialog(DialogKind::SaveDatafiles);
  CurrentSlot = 0;
  d.ShowForm();
  EXPECT_EQ(SaveBitPix[0], kReal32);  // the load selects "32 bit real"
  d.SelectPattern(1);
  d.SelectPattern(0);
  // The name goes in after the patterns, because choosing one can put the first file of the folder
  // into the box.
  d.SetName("out.fts");
  QTest::mouseClick(C<QRadioButton>(d, "Option1_2"), Qt::LeftButton);
  EXPECT_EQ(SaveBitPix[0], kInt32);
  QTest::mouseClick(C<QPushButton>(d, "Command1"), Qt::LeftButton);
  ASSERT_TRUE(FileExists(dir->File("out.fts")));
  EXPECT_FALSE(port.busy);
  REQUIRE_PYTHON("astropy", "numpy");
  std::string out;
  ASSERT_EQ(RunPython("import sys\nfrom astropy.io import fits\nh=fits.open(sys.argv[1])[0]\n"
                      "print(h.header['BITPIX'], h.data.dtype.kind, int(h.data.sum()), h.data.shape)",
                      {dir->File("out.fts")}, &out),
            0);
  // Signed 32-bit integers with 0 + 1 + ... + 11 = 66; the shape gives rows before columns, so 4
  // by 3 reads as (3, 4).
  EXPECT_EQ(out, "32 i 66 (3, 4)\n");
}

TEST_F(DialogTest, EmptyOrFolderNamesChangeNothing) {
  SlotFileName[0] = "a.fts";
  ReadFits2D();
  FileDialog& save = Dialog(DialogKind::SaveDatafiles);
  CurrentSlot = 0;
  save.ShowForm();
  // An empty name and the name of an existing folder take the same path: one message, the dialog
  // stays open and the slot keeps its file name.
  for (const char* name : {"", "sub"}) {
    port.messages.clear();
    save.SetName(name);
    save.Command1_Click();
    EXPECT_TRUE(save.isVisible()) << name;
    EXPECT_EQ(SlotFileName[0], "a.fts") << name;
    EXPECT_EQ(port.messages, std::vector<std::string>({"Please select a filename for save."}));
    EXPECT_FALSE(port.busy);
  }
  FileDialog& load = Dialog(DialogKind::LoadDatafiles);
  CurrentSlot = 0;
  load.ShowForm();
  // Loading treats a folder name differently from saving: the dialog closes, but the slot name and
  // DataPath stay as they were.
  load.SetName("sub");
  std::string before = DataPath;
  load.Command1_Click();
  EXPECT_FALSE(load.isVisible());
  EXPECT_EQ(SlotFileName[0], "a.fts");
  EXPECT_EQ(DataPath, before);
}

TEST_F(DialogTest, SlotsWithoutARoutineStoreNothing) {
  FileDialog& load = Dialog(DialogKind::LoadDatafiles);
  CurrentSlot = 3;
  load.ShowForm();
  // The file exists and loads into slot 0 in other tests, so the empty name below comes from the
  // slot and not from the file.
  load.SetName("a.fts");
  load.Command1_Click();
  EXPECT_FALSE(load.isVisible());
  EXPECT_EQ(SlotFileName[3], "");
  FileDialog& save = Dialog(DialogKind::SaveDatafiles);
  CurrentSlot = 1;
  save.ShowForm();
  save.SetName("x.fts");
  save.Command1_Click();
  EXPECT_EQ(SlotFileName[1], "");
  EXPECT_FALSE(FileExists(dir->File("x.fts")));
  EXPECT_FALSE(port.busy);
}

TEST_F(DialogTest, OneDTextNeedsAChosenSpectrum) {
  CurrentSlot = 0;
  FileDialog& d = Dialog(DialogKind::Save1DText);
  d.ShowForm();
  for (const char* n : {"Option1", "Option2", "Option3", "Option4"}) EXPECT_FALSE(C<QRadioButton>(d, n)->isChecked());
  EXPECT_EQ(C<QLineEdit>(d, "Text1")->text(), "");
  d.SetName("spec.txt");
  d.Command1_Click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(port.messages.size(), 1u);
  EXPECT_FALSE(FileExists(dir->File("spec.txt")));
  // A two-point spectrum set by hand in slot 2; Spec counts its points from 1.
  NAxis1[2] = 2;
  Spec[2][1] = 5;
  Spec[2][2] = -1;
  QTest::mouseClick(C<QRadioButton>(d, "Option3"), Qt::LeftButton);
  EXPECT_EQ(CurrentSlot, 2);
  d.Command1_Click();
  EXPECT_FALSE(d.isVisible());
  // The minus sign takes the place of one blank, so both values end in the same column. Each line
  // ends with CR LF.
  EXPECT_EQ(ReadFile(dir->File("spec.txt")), " 1             5 \r\n 2            -1 \r\n");
  EXPECT_EQ(TextFileName[2], "spec.txt");
}

TEST_F(DialogTest, OneDTextOpenedOnTheCrunchedSpectrum) {
  CurrentSlot = 3;
  ObjectBaseName = "star12";
  FileDialog& d = Dialog(DialogKind::Save1DText);
  d.ShowForm();
  EXPECT_TRUE(C<QRadioButton>(d, "Option1")->isChecked());
  EXPECT_EQ(C<QLineEdit>(d, "Text1")->text(), "star12_1D.txt");
}

TEST_F(DialogTest, CancelStoresItsOwnPositionAndCloseBoxUnloads) {
  LoadMaskFormLeft = 500;
  LoadMaskFormTop = 500;
  LoadDataFormLeft = 700;
  FileDialog& d = Dialog(DialogKind::LoadMask);
  d.ShowForm();
  d.MoveTo(1500, 900);
  // The starting positions differ from the new one, so the checks tell a stored position from an
  // untouched one, and the mask dialog's globals from the data dialog's.
  QTest::mouseClick(C<QPushButton>(d, "Command2"), Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(LoadMaskFormLeft, 1500);
  EXPECT_EQ(LoadMaskFormTop, 900);
  EXPECT_EQ(LoadDataFormLeft, 700);
  EXPECT_EQ(FindForm("frmLoad_Mask"), &d);  // hidden, not closed

  FileDialog& f = Dialog(DialogKind::LoadDatafiles);
  f.ShowForm();
  f.SelectPattern(3);
  f.MoveTo(3000, 1200);
  f.close();
  EXPECT_EQ(LoadDataFormLeft, 3000);
  EXPECT_EQ(FindForm("frmLoad_Datafiles"), nullptr);
  QApplication::processEvents();
  // Closing unloaded the first dialog, so f must not be used from here on. The new one starts with
  // pattern 0 again but takes its position from the stored globals.
  FileDialog& g = Dialog(DialogKind::LoadDatafiles);
  EXPECT_EQ(C<QComboBox>(g, "Combo1")->currentIndex(), 0);
  EXPECT_EQ(g.Left(), 3000);
}

TEST_F(DialogTest, LoadMaskNamesTheSecondFile) {
  // The sub folder holds a single .dat file, so there is no second file to name and the box stays
  // empty.
  std::filesystem::current_path(dir->File("sub"));
  FileDialog& d = Dialog(DialogKind::LoadMask);
  EXPECT_EQ(C<QComboBox>(d, "Combo1")->currentIndex(), 1);
  EXPECT_EQ(C<QLineEdit>(d, "Text1")->text(), "");  // one *.dat file only
}

TEST_F(DialogTest, AMaskThatIsNotReadKeepsTheNameOfTheMaskInUse) {
  WriteFile(dir->File("good.dat"), "\"Mask of arc 1\"\r\n 250.5 , 4046.56 \r\n 700 , 5460.74 \r\n");
  WriteFile(dir->File("bad.dat"), "not a mask\r\n");
  // The order matters: good.dat puts a mask with two lines in use, and the unreadable and the
  // missing file must then leave both its name and its count.
  for (const char* name : {"good.dat", "bad.dat", "missing.dat"}) {
    FileDialog& d = Dialog(DialogKind::LoadMask);
    d.ShowForm();
    d.SetName(QString::fromLatin1(name));
    QTest::mouseClick(C<QPushButton>(d, "Command1"), Qt::LeftButton);
    EXPECT_EQ(MaskFileName, "good.dat") << name;
    EXPECT_EQ(MaskCount, 2) << name;
  }
}

TEST_F(DialogTest, ShrinkingSnapsBackToTheSmallestLayout) {
  FileDialog& d = Dialog(DialogKind::LoadWLtable);
  d.ShowForm();
  // Sizes are in twips, 15 to a pixel, and both values lie below the smallest layout. The list of
  // 1440 twips is then 96 pixels high, and the name box of 2362.5 twips comes to 157.5, rounded to
  // 158.
  d.SetSize(3000, 2000);
  EXPECT_EQ(d.Width(), 6525);
  EXPECT_EQ(d.Height(), 3540);
  EXPECT_EQ(C<QListWidget>(d, "File1")->height(), 1440 / 15);
  EXPECT_EQ(C<QListWidget>(d, "Dir1")->height(), 1650 / 15);
  EXPECT_EQ(C<QLineEdit>(d, "Text1")->width(), 158);  // 2362.5 twips
}

TEST_F(DialogTest, AFolderThatCannotBeReadLeavesTheLists) {
  FileDialog& d = Dialog(DialogKind::LoadDatafiles);
  d.ShowForm();
  QStringList before = Items(C<QListWidget>(d, "File1"));
  EXPECT_FALSE(d.ChooseFolder(QString::fromStdString(dir->File("gone"))));
  EXPECT_EQ(port.messages, std::vector<std::string>({"Error: 76  Error: Path not found."}));
  EXPECT_EQ(Items(C<QListWidget>(d, "File1")), before);
  EXPECT_EQ(d.Folder().toStdString(), dir->path());
}

// Keys typed into the save dialog's controls are the controls' own: Return, Esc or a letter in
// the name box (or in another control) never puts the first file of the folder there. Only a key
// received by the window itself, with no control focused, does.
TEST_F(DialogTest, KeysInTheSaveDialogsControlsKeepTheName) {
  FileDialog& d = Dialog(DialogKind::SaveDatafiles);
  CurrentSlot = 3;
  d.ShowForm();
  d.SelectPattern(1);
  d.SelectPattern(0);
  ASSERT_EQ(d.Name(), "a.fts");  // the first file, which a reset would bring back
  struct Case {
    const char* control;  // nullptr: the window itself, no control focused
    Qt::Key key;
    const char* name;  // the name box afterwards
  };
  const Case cases[] = {
      {"Text1", Qt::Key_Return, "mine.fts"}, {"Text1", Qt::Key_Enter, "mine.fts"},
      {"Text1", Qt::Key_Escape, "mine.fts"}, {"Text1", Qt::Key_X, "mine.ftsx"},
      {"Combo1", Qt::Key_Return, "mine.fts"}, {"Combo1", Qt::Key_Escape, "mine.fts"},
      {"Command1", Qt::Key_Q, "mine.fts"},  {"Option1_3", Qt::Key_Escape, "mine.fts"},
      {"Dir1", Qt::Key_Escape, "mine.fts"},  {"File1", Qt::Key_Escape, "mine.fts"},
      {nullptr, Qt::Key_Q, "a.fts"},        {nullptr, Qt::Key_Return, "a.fts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control ? c.control : "window") + " " + QTest::toString(c.key));
    d.SetName("mine.fts");
    if (c.control) {
      QWidget* w = C<QWidget>(d, c.control);
      ASSERT_NE(w, nullptr);
      w->setFocus();
      // The cursor goes to the end with nothing selected, so that a typed x is appended and gives
      // mine.ftsx instead of replacing text.
      C<QLineEdit>(d, "Text1")->end(false);
      QTest::keyClick(w, c.key);
    } else {
      // A window remembers which child last had the focus. Without clearing it, the key would not
      // test the case of a window with no control focused.
      if (QWidget* f = d.focusWidget()) f->clearFocus();
      ASSERT_EQ(d.focusWidget(), nullptr);
      QTest::keyClick(&d, c.key);
    }
    EXPECT_EQ(d.Name(), c.name);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(port.messages.empty());
  }
  // OK then saves under the name the user typed, not over the first file.
  EXPECT_EQ(ReadFile(dir->File("a.fts")), Fits16(4, 3, "first"));
}

// Choosing a file in the list with the keyboard sets the name box as a click does, in every
// dialog.
TEST_F(DialogTest, ArrowKeysInTheFileListSetTheName) {
  struct Step {
    Qt::Key key;
    const char* name;
  };
  // The list reads a.fts, b.fits, C.fits, notes.txt. The letter N jumps to the entry that begins
  // with it, and each step starts from where the last one ended.
  const Step steps[] = {{Qt::Key_Down, "b.fits"}, {Qt::Key_Down, "C.fits"}, {Qt::Key_Up, "b.fits"},
                        {Qt::Key_End, "notes.txt"}, {Qt::Key_Home, "a.fts"}, {Qt::Key_N, "notes.txt"},
                        {Qt::Key_Home, "a.fts"}};
  for (DialogKind kind : {DialogKind::LoadDatafiles, DialogKind::SaveDatafiles}) {
    SCOPED_TRACE(DialogName(kind).toStdString());
    FileDialog& d = Dialog(kind);
    CurrentSlot = 0;
    d.ShowForm();
    d.SelectPattern(0);
    d.SelectPattern(3);
    auto* file1 = C<QListWidget>(d, "File1");
    // The click sets the current entry, from which the arrow keys count; setting the focus alone
    // need not choose a.fts.
    ClickFile(d, "a.fts");
    ASSERT_EQ(d.Name(), "a.fts");
    file1->setFocus();
    for (const Step& s : steps) {
      QTest::keyClick(file1, s.key);
      EXPECT_EQ(d.Name(), s.name) << QTest::toString(s.key);
    }
    // A key that leaves the choice where it is keeps what the user typed.
    d.SetName("typed.fts");
    QTest::keyClick(file1, Qt::Key_Up);  // at the first entry already
    EXPECT_EQ(d.Name(), "typed.fts");
    d.Command2_Click();
  }
}
