/*
 * Runs the readers and writers of mask files, wavelength tables and text dumps against real files
 * in a temporary folder. Inputs and results pass through global state: a test sets the slot, file
 * name and arrays, makes the call, then looks at the globals, the file bytes and what the
 * recording port saw. The readers differ on failure: a refused mask leaves the previous one whole,
 * while a refused wavelength table leaves a count of 0. Arrays are filled from index 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/sidefiles.h"
#include "core/store.h"
#include "base/errors.h"
#include "support/engine_test.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

const std::string kTitle = "Mask data for line identification.  Peak column; tabular wavelength (Angstroms).";
const std::string kNoTable =
    "Wavelength file 'WL_table.txt' not found - load from menu bar or enter tabular values manually.";

class SideFiles : public EngineTest {
 protected:
  // The base set-up runs first, so the folder assigned to DataPath is the one the test uses.
  void SetUp() override {
    EngineTest::SetUp();
    DataPath = dir.path();
  }
  // A mask file of n lines (columns 10, 20, ...; wavelengths 4000.5, 4001.5, ...).
  static std::string MaskOf(int n, const std::string& eol = "\r\n") {
    std::string s = kTitle + eol;
    // Line k holds column 10k and wavelength 3999 + k + 0.5, so k = 1 gives 10 and 4000.5;
    // ReadMaskCases uses the same formula to check the last line.
    for (int k = 1; k <= n; ++k) s += " " + std::to_string(10 * k) + "  " + std::to_string(3999 + k) + ".5 " + eol;
    return s;
  }
  // Values that no test file contains, so finding them after a call proves that the old mask was
  // kept.
  void SetPreviousMask() {
    MaskCount = 2;
    MaskCol[1] = 111;
    MaskWL[1] = 5555;
    MaskCol[2] = 222;
    MaskWL[2] = 6666;
  }
  TempDir dir;
};

TEST_F(SideFiles, WriteMaskWritesExactBytesAndReadsBack) {
  CurrentSlot = 2;
  MaskFileName = "arc.msk";
  NLines[2] = 3;
  // Element 0 is filler, which lets the loops use the same index k for these arrays and for the
  // globals.
  const double col[] = {0, 12.5, 1024.25, 2047.125};
  const double wl[] = {0, 4046.56, 5000, -1.5};
  for (int k = 1; k <= 3; ++k) {
    LineCentroid[2][k] = col[k];
    LineWL[2][k] = wl[k];
  }
  // Longer than the new text, so any remainder of the old file would show up in the byte
  // comparison.
  WriteFile(dir.File("arc.msk"), "an older file, longer than the new one .............................................");
  WriteMask();
  // Each number has a trailing blank and a leading place for its sign, blank when positive. That
  // makes two blanks between positive numbers but only one before -1.5.
  EXPECT_EQ(ReadFile(dir.File("arc.msk")),
            kTitle + "\r\n 12.5  4046.56 \r\n 1024.25  5000 \r\n 2047.125 -1.5 \r\n");
  EXPECT_TRUE(port.messages.empty());
  EXPECT_EQ(port.busyCalls, 0);
  // Saving also makes the written lines the current mask.
  EXPECT_EQ(MaskCount, 3);
  EXPECT_EQ(port.Text("frmPlot_Arc2", "Label13"), "arc.msk");
  EXPECT_FALSE(port.WasWritten("frmPlot_Arc1", "Label13"));

  // The mask is cleared and the slot changed, so the values below can only come from the file and
  // the label from the read.
  MaskCount = 0;
  for (int k = 1; k <= 3; ++k) MaskCol[k] = MaskWL[k] = 0;
  CurrentSlot = 1;
  ReadMask();
  ASSERT_EQ(MaskCount, 3);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(MaskCol[k], col[k]);
    EXPECT_EQ(MaskWL[k], wl[k]);
  }
  EXPECT_EQ(port.Text("frmPlot_Arc1", "Label13"), "arc.msk");
}

TEST_F(SideFiles, WriteMaskWithoutLinesWritesNothing) {
  CurrentSlot = 1;
  MaskFileName = "none.msk";
  // With nothing to save, the earlier mask must survive and no file may be created.
  SetPreviousMask();
  WriteMask();
  ASSERT_EQ(port.messages.size(), 1u);
  EXPECT_EQ(port.messages[0], "There are no centroided peaks and tabular wavelengths to save.");
  EXPECT_FALSE(FileExists(dir.File("none.msk")));
  EXPECT_EQ(MaskCount, 2);
}

// k counts the lines after the title, so the first data line is 1.
std::string BadLine(int k) {
  return "Line " + std::to_string(k) +
         " of the mask is not a column from -32768 to 32767 and a wavelength.  Please try again.";
}

TEST_F(SideFiles, ReadMaskCases) {
  struct Case {
    const char* what;
    std::string content;
    int count;            // expected MaskCount; 2 = the previous mask kept
    std::string message;  // expected message, empty for none
  };
  const Case cases[] = {
      {"50 lines", MaskOf(50), 50, ""},
      {"51 lines", MaskOf(51), 2, FileErrorMessage(kErrSubscript)},
      {"title only", kTitle + "\r\n", 2, FileErrorMessage(kErrPastEnd)},
      {"lower-case title", "mask data\r\n 1  4000 \r\n", 2, "This is not a mask file for this program.  Please try again."},
      {"LF line ends", MaskOf(3, "\n"), 3, ""},
      {"no final line end", kTitle + "\r\n 1  4000 \r\n 2  4001", 2, ""},
      {"comma separators", "Mask data\r\n1,4000,2,4001\r\n", 2, ""},
      {"empty last line", MaskOf(3) + "\r\n", 2, FileErrorMessage(kErrPastEnd)},
      {"a column that is not a number", kTitle + "\r\n 1  4000 \r\nabc  4001 \r\n", 2, BadLine(2)},
      {"a wavelength that is not a number", kTitle + "\r\n 1  4000 \r\n 2  40x1 \r\n", 2, BadLine(2)},
      {"a column beyond 16 bits", kTitle + "\r\n 32767.5  4000 \r\n", 2, BadLine(1)},
      {"a column below 16 bits", kTitle + "\r\n 1  4000 \r\n-32769  4001 \r\n", 2, BadLine(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh port for each case, so that messages and label texts of the case before do not
    // count.
    port = RecordingPort();
    port.busy = true;  // the load dialog shows the busy pointer before the read
    SetPreviousMask();
    CurrentSlot = 1;
    MaskFileName = "test.msk";
    WriteFile(dir.File("test.msk"), c.content);
    ReadMask();
    EXPECT_EQ(MaskCount, c.count);
    if (c.message.empty()) {
      EXPECT_TRUE(port.messages.empty());
      EXPECT_EQ(port.Text("frmPlot_Arc1", "Label13"), "test.msk");
    } else {
      ASSERT_EQ(port.messages.size(), 1u);
      EXPECT_EQ(port.messages[0], c.message);
      EXPECT_FALSE(port.WasWritten("frmPlot_Arc1", "Label13"));
    }
    // A count of 2 is ambiguous, as the previous mask also has two lines; the expected message
    // tells a good two-line file from a refusal.
    if (c.count == 2 && c.message.empty()) {
      EXPECT_EQ(MaskCol[2], 2);  // the two-line files read 1, 2 and 4000, 4001
      EXPECT_EQ(MaskWL[2], 4001);
    } else if (c.count == 2) {
      // Refused or failed: the previous mask, whole.
      EXPECT_EQ(MaskCol[1], 111);
      EXPECT_EQ(MaskWL[2], 6666);
    } else {
      // For 50 lines this is column 500 and wavelength 4049.5.
      EXPECT_EQ(MaskCol[c.count], 10 * c.count);
      EXPECT_EQ(MaskWL[c.count], 3999 + c.count + 0.5);
    }
    // A file error restores the normal pointer.
    if (!c.message.empty() && c.message.rfind("Error: ", 0) == 0) {
      // Only file errors begin with "Error: "; for a wrong title or a bad line the pointer is not
      // checked here.
      EXPECT_FALSE(port.busy);
    }
  }
}

TEST_F(SideFiles, ReadMaskTakesThe16BitExtremesAndExponents) {
  CurrentSlot = 2;
  MaskFileName = "edge.msk";
  // The range test applies to the rounded column: 32767.4 passes although 32767.5 is refused
  // above, and it is stored unrounded. Both E and D are accepted as exponent letters.
  WriteFile(dir.File("edge.msk"), kTitle + "\r\n-32768  4.0005E+03 \r\n 32767.4  4001D0 \r\n");
  ReadMask();
  EXPECT_TRUE(port.messages.empty());
  ASSERT_EQ(MaskCount, 2);
  EXPECT_EQ(MaskCol[1], -32768);
  EXPECT_EQ(MaskWL[1], 4000.5);
  EXPECT_EQ(MaskCol[2], 32767.4);
  EXPECT_EQ(MaskWL[2], 4001);
}

TEST_F(SideFiles, ReadMaskOfAMissingFileReportsError53) {
  SetPreviousMask();
  CurrentSlot = 2;
  MaskFileName = "missing.msk";
  ReadMask();
  ASSERT_EQ(port.messages.size(), 1u);
  EXPECT_EQ(port.messages[0], FileErrorMessage(kErrFileNotFound));
  EXPECT_EQ(MaskCount, 2);
}

TEST_F(SideFiles, ReadWLTableCases) {
  std::string thousand = "Wavelengths\r\n", thousandAndOne;
  // Record k has wavelength 3000 + k + 0.25, so the last one is 4000.25 with the name Line1000.
  // One more record exceeds the table and fails the whole read.
  for (int k = 1; k <= 1000; ++k) thousand += std::to_string(3000 + k) + ".25 Line" + std::to_string(k) + "\r\n";
  thousandAndOne = thousand + "5000 Extra\r\n";
  struct Case {
    const char* what;
    std::string content;
    int count;  // 0: the failure message
    double wl;  // wavelength and name of the last record
    std::string name;
  };
  // The first line is skipped whatever it holds. After the wavelength, the rest of the line is the
  // name, so "Hg I" keeps its inner blank; a name in quotes may also contain commas.
  const Case cases[] = {
      {"blank separator", "Header line\r\n4046.56 Hg I\r\n", 1, 4046.56, "Hg I"},
      {"comma separator", "Header line\r\n4046.56,Hg I\r\n", 1, 4046.56, "Hg I"},
      {"quoted name with commas", "Header, with a comma\r\n4046.56, \"Hg I, blend\"\r\n5015.68 He I\r\n", 2, 5015.68, "He I"},
      {"LF and no final line end", "Header\n3888.65 He I\n4046.56 Hg I", 2, 4046.56, "Hg I"},
      {"header only", "Header line\r\n", 0, 0, ""},
      {"empty last line", "Header line\r\n4046.56 Hg I\r\n\r\n", 0, 0, ""},
      {"1000 records", thousand, 1000, 4000.25, "Line1000"},
      {"1001 records", thousandAndOne, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port = RecordingPort();
    port.busy = true;
    // A nonzero start value, so that the 0 expected after a failure has to be set by the read.
    WLTableCount = 7;
    WLTableFileName = "table.txt";
    WriteFile(dir.File("table.txt"), c.content);
    ReadWLTable();
    EXPECT_EQ(WLTableCount, c.count);
    if (c.count == 0) {
      ASSERT_EQ(port.messages.size(), 1u);
      EXPECT_EQ(port.messages[0], kNoTable);
      EXPECT_FALSE(port.busy);
    } else {
      EXPECT_TRUE(port.messages.empty());
      EXPECT_EQ(WLTableWL[c.count], c.wl);
      EXPECT_EQ(WLTableLabel[c.count], c.name);
    }
  }
  // The quoted name keeps its comma.
  WriteFile(dir.File("table.txt"), "H\r\n4046.56, \"Hg I, blend\"\r\n");
  ReadWLTable();
  EXPECT_EQ(WLTableLabel[1], "Hg I, blend");
}

TEST_F(SideFiles, ReadWLTableOpensTheNameInTheCurrentFolderOnly) {
  // DataPath plays no part: the file is looked for in the current directory.
  TempDir other(false);
  DataPath = other.path();
  // The table does exist under DataPath, so the failure shows that this folder is not searched.
  WriteFile(other.File("WL_Table.txt"), "H\r\n4046.56 Hg I\r\n");
  WLTableFileName = "WL_Table.txt";
  ReadWLTable();
  EXPECT_EQ(WLTableCount, 0);
  ASSERT_EQ(port.messages.size(), 1u);
  EXPECT_EQ(port.messages[0], kNoTable);
}

TEST_F(SideFiles, TextDumpsHaveExactBytes) {
  CurrentSlot = 3;
  NAxis1[3] = 3;
  Spec[3][1] = 10.5;
  Spec[3][2] = -2;
  Spec[3][3] = 0;
  TextFileName[3] = "slot3.txt";
  // The old content is longer than the dump, so leftover bytes would be noticed.
  WriteFile(dir.File("slot3.txt"), std::string(500, 'x'));
  WriteText1D();
  // The number field " 1 " takes three places and the padding eleven, so the value begins at
  // column 15.
  const std::string pad(11, ' ');
  EXPECT_EQ(ReadFile(dir.File("slot3.txt")),
            " 1 " + pad + " 10.5 \r\n" + " 2 " + pad + "-2 \r\n" + " 3 " + pad + " 0 \r\n");

  // Two rows by three columns: one line per column, samples of rows 1 and 2.
  NAxis1[0] = 3;
  NAxis2[0] = 2;
  const double row1[] = {5, 1.5, -0.25}, row2[] = {-3, 12, 100};
  for (int c = 1; c <= 3; ++c) {
    // The first index is the row and the second the column. The file is turned round: each text
    // line holds one column, with row 1 before the comma and row 2 after it.
    Frame2D[1][c] = row1[c - 1];
    Frame2D[2][c] = row2[c - 1];
  }
  TextFileName[0] = "frame.txt";
  WriteText2D();
  EXPECT_EQ(ReadFile(dir.File("frame.txt")), " 5 ,-3 \r\n 1.5 , 12 \r\n-.25 , 100 \r\n");

  // With a single row there is no second value, so the comma goes as well.
  NAxis2[0] = 1;
  WriteText2D();
  EXPECT_EQ(ReadFile(dir.File("frame.txt")), " 5 \r\n 1.5 \r\n-.25 \r\n");
  EXPECT_TRUE(port.messages.empty());
  EXPECT_EQ(port.busyCalls, 0);
}

TEST_F(SideFiles, WriterFailuresReportTheErrorAndRestoreThePointer) {
  // The folder itself is missing, which gives the path error and not the file-not-found error of a
  // missing mask.
  DataPath = dir.File("no-such-folder");
  CurrentSlot = 1;
  NAxis1[1] = 2;
  TextFileName[1] = "a.txt";
  port.busy = true;
  WriteText1D();
  ASSERT_EQ(port.messages.size(), 1u);
  EXPECT_EQ(port.messages[0], FileErrorMessage(kErrPathNotFound));
  EXPECT_FALSE(port.busy);

  // A failed mask save leaves the current mask and the label alone.
  SetPreviousMask();
  // One line is needed to get past the check for an empty list, so that WriteMask reaches the file
  // and fails there.
  NLines[1] = 1;
  LineCentroid[1][1] = 5;
  MaskFileName = "m.msk";
  WriteMask();
  // The port was not renewed, so this counts the message of the failed text dump too.
  EXPECT_EQ(port.messages.size(), 2u);
  EXPECT_EQ(MaskCount, 2);
  EXPECT_EQ(MaskCol[1], 111);
  EXPECT_FALSE(port.WasWritten("frmPlot_Arc1", "Label13"));
}

}  // namespace
