// Printer set-up through a test double of the printer dialog, and printing the plot windows to
// PDF files checked by rendering them back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QTest>
#include <QPrintDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/errors.h"
#include "calibration/frmPlot_Arc.h"
#include "calibration/frmPlot_WL_Diff.h"
#include "core/store.h"
#include "platform/form.h"
#include "platform/printer.h"
#include "platform/printer_dialog.h"
#include "reduction/frmPlot_Column.h"
#include "reduction/frmPlot_Continuum.h"
#include "reduction/frmPlot_Row.h"
#include "shell/settings.h"
#include "support/qt_plot_windows.h"
#include "support/qt_window_test.h"
#include "support/tempdir.h"
#include "support/unprivileged.h"
#include "base/files.h"
#include "viewers/printing.h"

using namespace tolmek;

namespace {

// What the user does in the dialog, and what the double returns.
struct Answer {
  // The values differ from those the tests expect in an untouched printer record (copies 1, bin
  // 7), so a copied setting can be told from one left alone.
  bool confirm = true;
  QString printer;
  int16_t copies = 3, orientation = 2, colorMode = 1, duplex = 3, paperBin = 4, paperSize = 8, quality = 600;
  int failOnShow = 0;  // a run-time error number the dialog fails with while shown
};

// Writes each call into a log, its own destruction included, so a test can compare the whole life
// of the dialog with one list. The answer is copied when the dialog is built: a change to the
// fixture's answer takes effect with the next dialog.
class DoubleDialog : public PrinterDialog {
 public:
  DoubleDialog(std::vector<std::string>& log, const Answer& a) : log_(log), a_(a) {}
  ~DoubleDialog() override { log_.push_back("release"); }
  void SetPrinterName(const QString& n) override { log_.push_back("name " + n.toStdString()); }
  void SetDriverName(const QString& n) override { log_.push_back("driver " + n.toStdString()); }
  void SetPort(const QString& p) override { log_.push_back("port " + p.toStdString()); }
  void SetPaperBin(int16_t b) override { log_.push_back("bin " + std::to_string(b)); }
  void SetFlags(int32_t f) override { log_.push_back("flags " + std::to_string(f)); }
  bool Show(QWidget* owner) override {
    // Logged before the failure is thrown, so the log shows that the dialog was reached. Without
    // an owner the entry is "show " with nothing after it.
    log_.push_back("show " + (owner ? owner->objectName().toStdString() : std::string()));
    if (a_.failOnShow) throw PrinterFailure{a_.failOnShow};
    return a_.confirm;
  }
  QString PrinterName() override { return Get("get name", a_.printer); }
  int16_t Copies() override { return Get("get copies", a_.copies); }
  int16_t Orientation() override { return Get("get orientation", a_.orientation); }
  int16_t ColorMode() override { return Get("get colour", a_.colorMode); }
  int16_t Duplex() override { return Get("get duplex", a_.duplex); }
  int16_t PaperBin() override { return Get("get bin", a_.paperBin); }
  int16_t PaperSize() override { return Get("get size", a_.paperSize); }
  int16_t PrintQuality() override { return Get("get quality", a_.quality); }

 private:
  template <class T>
  T Get(const char* what, T v) {
    // The reading itself is recorded, so a test sees which choices were fetched and in what order.
    log_.push_back(what);
    return v;
  }
  // Belongs to the fixture and must outlive the dialog, whose destructor still writes to it.
  std::vector<std::string>& log_;
  Answer a_;
};

// The order in which a confirmed set-up is expected to read the choices; a cancelled one reads
// none of them.
const std::vector<std::string> kGets = {"get name",   "get copies", "get orientation", "get colour", "get duplex",
                                        "get bin",    "get size",   "get quality"};

class Printing : public test::WindowTest {
 protected:
  void SetUp() override {
    // The base set-up installs the cancelled dialog and clears the error texts, so the steps below
    // must follow it or be undone.
    WindowTest::SetUp();
    FillErrorText();
    SetSettingsDefaults();
    WorkInTempDir();
    // Prints are looked for in this folder, and they vanish with it after the test.
    DataPath = dir->path();
    Installed({});
    // The flag, the log and the answer are read when a dialog is asked for, so a test may change
    // them at any time after SetUp. A null result plays a system that has no dialog to offer.
    SetPrinterDialogFactory([this]() -> std::unique_ptr<PrinterDialog> {
      if (!dialogExists) return nullptr;
      return std::make_unique<DoubleDialog>(log, answer);
    });
  }

  // The system's printers: the list (each look-up counted) and its default.
  void Installed(QStringList names, QString defaultName = {}) {
    // Both lambdas hold their own copy of the names, so the caller's lists may go. Asking for the
    // default name is not counted, just the list.
    SetPrinterList(
        [this, names] {
          ++listLookUps;
          return names;
        },
        [defaultName] { return defaultName; });
  }

  // A spectrum across 140 rows of 300 columns, brightening along each row.
  static void Frame() {
    NAxis1[0] = 300;
    NAxis2[0] = 140;
    Frame2DMax = 0;
    for (int r = 1; r <= 140; ++r)
      for (int c = 1; c <= 300; ++c) {
        // The ridge peaks at row 65: at column 150 it gives 100 + 1000 + 150 = 1250, and at column
        // 300 the frame's maximum, 1400. Three rows away the 1000 has fallen to about 368.
        Frame2D[r][c] = 100 + 1000 * std::exp(-std::pow((r - 65) / 3.0, 2)) + c;
        Frame2DMax = std::max(Frame2DMax, Frame2D[r][c]);
      }
    SlotFileName[0] = "star.fits";
    // Moves on with each refill, so two frames of the same size can still be told apart.
    ++FrameGeneration;
  }
  frmPlot_Column* ColumnWindow() {
    Frame();
    // Chosen before plotting, since PlotColumn takes no argument. This column crosses the ridge,
    // so the plot has a clear peak.
    CurCol = 150;
    PlotColumn();
    // A window that was not found stays null through the cast, which the tests check for.
    return static_cast<frmPlot_Column*>(FindForm(frmPlot_Column::kName));
  }
  Form* RowWindow() {
    Frame();
    // The ridge's own row, where the samples climb from 1101 to 1400.
    CurRow = 65;
    PlotRow();
    return FindForm(frmPlot_Row::kName);
  }
  static Form* ArcWindow(int slot) { return test::PlotTestArc(slot); }
  // The differences of 40 lines of arc n from their linear fit, as red dots.
  static Form* DifferenceWindow(int n) { return test::PlotTestDifferences(n); }
  frmPlot_Continuum* ContinuumWindow() {
    const int n = 1000;
    NAxis1[0] = NAxis1[3] = n;
    SlotFileName[0] = "star.fits";
    for (int i = 1; i <= n; ++i) {
      // A straight ramp from 1002 at the first sample to 3000 at the last.
      Spec[3][i] = 1000 + 2000.0 * i / n;
      // The peak can just rise here, so it builds on the value left by the reset.
      SpecPeak[3] = std::max(SpecPeak[3], Spec[3][i]);
    }
    PlotContinuum();
    return static_cast<frmPlot_Continuum*>(FindForm("frmPlot_Continuum"));
  }
  // Triggers the menu action as the user would. The call returns after the connected handler has
  // finished, so a caller can check messages and files right away. A missing action fails the test
  // but ends just this helper, not the caller.
  static void Choose(Form* w, const char* action) {
    QAction* a = w->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }

  std::vector<std::string> log;
  Answer answer;
  bool dialogExists = true;
  int listLookUps = 0;
};

// Runs the set-up from a plot window once per case and checks four things: the sequence of dialog
// calls, how often the printer list was fetched, which printer is current afterwards, and whether
// the dialog's settings reached its record.
TEST_F(Printing, SetupCallsTheDialogInOrderAndTakesItsChoice) {
  struct Case {
    const char* what;
    QString current;  // "": following the system default "Laser"
    QStringList installed;
    Answer answer;
    QString after;
    bool settingsCopied;
    int lookUps;
  };
  Answer cancel;
  cancel.confirm = false;
  // A confirmed answer with the given name; the other choices keep the defaults of Answer.
  auto choose = [](const char* name) {
    Answer a;
    a.printer = QString::fromLatin1(name);
    return a;
  };
  // The look-ups fit a choice put in upper case and compared with the current name as it stands:
  // "laser" becomes "LASER" and equals the second case's printer, so no list is needed, while
  // "Laser" becomes "LASER", differs from the third case's "Laser", and the list is searched. In
  // the fourth case both "INKJET" and "Inkjet" match and the later one wins. In the last nothing
  // matches and the chosen name is kept as given.
  const Case cases[] = {
      {"cancelled", "", {"Laser", "Inkjet"}, cancel, "Laser", false, 0},
      {"the current one, upper case", "LASER", {"LASER", "Inkjet"}, choose("laser"), "LASER", true, 0},
      {"the current one, mixed case", "Laser", {"Laser", "Inkjet"}, choose("Laser"), "Laser", true, 1},
      {"another installed one, the last that matches", "", {"Laser", "INKJET", "Inkjet"}, choose("inkjet"), "Inkjet",
       true, 1},
      {"none installed", "", {"Laser"}, choose("Print to File"), "Print to File", true, 1},
  };
  Form* w = ColumnWindow();
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh record, or the settings copied by the case before would pass
    // for its own.
    ResetCurrentPrinter();
    Installed(c.installed, "Laser");
    if (!c.current.isEmpty()) {
      MakeCurrent(c.current);
      // Makes the printer one picked on purpose, not one taken from the system default.
      CurrentPrinter().followsDefault = false;
    }
    // Neither the double's answer (4) nor the reset record's bin (0), so it shows both that the
    // current bin is handed to the dialog and that a cancelled set-up leaves it.
    CurrentPrinter().paperBin = 7;
    answer = c.answer;
    // Cleared after the preparation, so the log and the count cover the set-up alone.
    log.clear();
    listLookUps = 0;
    Choose(w, "mPrintSetup");

    std::vector<std::string> want = {"name " + (c.current.isEmpty() ? std::string("Laser") : c.current.toStdString()),
                                     "driver ", "port ", "bin 7", "flags 268", "show frmPlot_Column"};
    if (c.answer.confirm) want.insert(want.end(), kGets.begin(), kGets.end());
    // The dialog is released last whether it was confirmed or cancelled.
    want.push_back("release");
    EXPECT_EQ(log, want);
    EXPECT_EQ(listLookUps, c.lookUps);
    const PrinterRecord& p = CurrentPrinter();
    EXPECT_EQ(p.deviceName, c.after);
    // Holds for the cancelled case too: opening the set-up fixes the printer that was followed
    // until then, even though its settings stay as they were.
    EXPECT_FALSE(p.followsDefault);
    if (c.settingsCopied) {
      EXPECT_EQ(p.copies, 3);
      EXPECT_EQ(p.orientation, 2);
      EXPECT_EQ(p.colorMode, 1);
      EXPECT_EQ(p.duplex, 3);
      EXPECT_EQ(p.paperBin, 4);
      EXPECT_EQ(p.paperSize, 8);
      EXPECT_EQ(p.printQuality, 600);
    } else {
      // After cancelling, the values from before the dialog remain.
      EXPECT_EQ(p.copies, 1);
      EXPECT_EQ(p.paperBin, 7);
    }
    EXPECT_TRUE(messages.empty());
  }
  // A set-up prints nothing, so the options made from its flags must not offer a selection or a
  // page range.
  const auto options = PrintDialogOptionsFor(kPrintSetupFlags);
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
}

// Covers two ways to fail: no dialog can be made, and the dialog breaks while shown. Unlike a
// cancelled set-up, a failed one leaves the printer following the system default.
TEST_F(Printing, DialogFailuresAreReportedAndLeaveThePrinter) {
  Installed({"Laser"}, "Laser");
  Form* w = ContinuumWindow();
  ASSERT_NE(w, nullptr);
  // The factory now returns null, which is reported as error 68.
  dialogExists = false;
  Choose(w, "mPrintSetup");
  EXPECT_EQ(messages, std::vector<std::string>{" 68 Error: Device unavailable."});
  EXPECT_TRUE(CurrentPrinter().followsDefault);

  dialogExists = true;
  // A number without a text of its own, so the message is just the number between blanks.
  answer.failOnShow = 1000;
  messages.clear();
  log.clear();
  Choose(w, "mPrintSetup");
  EXPECT_EQ(messages, std::vector<std::string>{" 1000 "});
  // The dialog is released even though Show left by an exception.
  EXPECT_EQ(log.back(), "release");
  EXPECT_TRUE(CurrentPrinter().followsDefault);
  EXPECT_EQ(CurrentPrinter().copies, 1);

  struct Case {
    int number;
    const char* message;
  };
  // The number takes a blank in front unless it is negative, and a blank after it: 0 gives " 0 "
  // and -5 gives "-5 ". A text follows just for the numbers that have one, here 68 and 53.
  const Case cases[] = {{68, " 68 Error: Device unavailable."}, {0, " 0 "},     {750, " 750 "},
                        {751, " 751 "},                         {-5, "-5 "}, {53, " 53 Error: File not found."}};
  for (const Case& c : cases) EXPECT_EQ(PrintErrorMessage(c.number).toStdString(), c.message) << c.number;
}

// ---- Printing to PDF -------------------------------------------------------------------------

struct Rendered {
  // Zero pages and a null image mean that rendering did not succeed.
  int pages = 0;
  QImage page;
};

// Pages and the first page at 200 dots per inch, by poppler's tools; nothing when they are absent.
Rendered Render(const std::string& pdf, const std::string& folder) {
  Rendered r;
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(pdf)});
  // A tool that is absent, fails or takes longer than a minute leaves the result empty.
  if (!info.waitForFinished(60000) || info.exitCode() != 0) return r;
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
    if (line.startsWith("Pages:")) r.pages = line.mid(6).trimmed().toInt();
  const QString prefix = QString::fromStdString(folder + "/page");
  QProcess ppm;
  // With -singlefile the output is named exactly prefix.png, without a page number, so it can be
  // loaded by a known name.
  ppm.start("pdftoppm", {"-r", "200", "-png", "-singlefile", QString::fromStdString(pdf), prefix});
  if (ppm.waitForFinished(60000) && ppm.exitCode() == 0) r.page.load(prefix + ".png");
  return r;
}

// Counts pixels close to pure red, with some room for smoothed edges: (255, 0, 0) counts, while an
// even blend with white, (255, 128, 128), does not.
int RedPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++n;
    }
  return n;
}

// The smallest rectangle holding every red pixel (empty when there is none).
QRect RedBox(const QImage& img) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // Uniting with an empty rectangle gives the other one, so the first red pixel starts the
      // box.
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) box |= QRect(x, y, 1, 1);
    }
  return box;
}

// Takes each plot window through a cancelled set-up and then a print, and compares the rendered
// page with the picture on the screen by its red pixels.
TEST_F(Printing, PlotWindowsPrintToPdfInTheDataFolder) {
  const bool tools = !QStandardPaths::findExecutable("pdftoppm").isEmpty() &&
                     !QStandardPaths::findExecutable("pdfinfo").isEmpty();
  struct Window {
    const char* name;
    std::function<Form*()> open;  // plots the window through its own plot routine
    const char* printSetup;       // the File menu's entries
    const char* print;
  };
  // The action names are not uniform: the two arc windows have entries spelled differently from
  // the rest, so the names are listed per window.
  const Window windows[] = {
      {"frmPlot_Row", [this] { return RowWindow(); }, "mPrintSetup", "mPrint"},
      {"frmPlot_Column", [this] { return ColumnWindow(); }, "mPrintSetup", "mPrint"},
      {"frmPlot_Continuum", [this] { return ContinuumWindow(); }, "mPrintSetup", "mPrint"},
      {"frmPlot_Arc1", [] { return ArcWindow(1); }, "nPrintSetup", "nPrint"},
      {"frmPlot_Arc2", [] { return ArcWindow(2); }, "m2Printsetup", "mPrint"},
      {"frmPlot_WL_Diff1", [] { return DifferenceWindow(1); }, "mPrintSetup", "mPrint"},
      {"frmPlot_WL_Diff2", [] { return DifferenceWindow(2); }, "mPrintSetup", "mPrint"},
  };
  for (const Window& win : windows) {
    SCOPED_TRACE(win.name);
    Form* form = win.open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), win.name);
    const QImage shown = form->Surface()->grab().toImage();
    const int shownRed = RedPixels(shown);
    // Without enough red on the screen the comparisons with the page below would prove little, as
    // zero would pass.
    ASSERT_GT(shownRed, 50);

    // "Print Setup ..." reaches the set-up with the window as the dialog's owner; cancelled here.
    answer.confirm = false;
    log.clear();
    Choose(form, win.printSetup);
    // No printer is installed and the record is untouched, so the name is empty and the bin is 0.
    // The missing get entries show that a cancelled dialog is not read.
    EXPECT_EQ(log, (std::vector<std::string>{"name ", "driver ", "port ", "bin 0", "flags 268",
                                             "show " + std::string(win.name), "release"}));

    // With no printer installed the print goes to a PDF named after the window, and a cancelled
    // set-up does not change that.
    Choose(form, win.print);
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front());
    const std::string pdf = dir->File(std::string(win.name) + ".pdf");
    ASSERT_TRUE(test::FileExists(pdf));
    EXPECT_EQ(test::ReadFile(pdf).substr(0, 5), "%PDF-");
    // Goes on to the next window instead of skipping, so the file checks still run for all of
    // them; the skip is reported at the end.
    if (!tools) continue;
    const Rendered r = Render(pdf, dir->path());
    // Keeps the rendered pages for a look by eye when this variable names a folder.
    if (qEnvironmentVariableIsSet("TOLMEK_GRAB_DIR")) r.page.save(qEnvironmentVariable("TOLMEK_GRAB_DIR") + "/" + win.name + ".png");
    EXPECT_EQ(r.pages, 1);
    ASSERT_FALSE(r.page.isNull());
    // The window fills the page's width at no smaller a scale: its red staircase or dots are
    // there, in the page's top part, in the proportions the window shows them.
    EXPECT_GE(RedPixels(r.page), shownRed);
    EXPECT_EQ(RedPixels(r.page.copy(0, r.page.height() / 2, r.page.width(), r.page.height() / 2)), 0);
    const QRect on = RedBox(shown), off = RedBox(r.page);
    ASSERT_FALSE(off.isEmpty());
    // Width over height may differ by 5 percent: a box of 800 by 400 on the screen has ratio 2, so
    // the page's must lie within 1.9 and 2.1.
    EXPECT_NEAR(double(off.width()) / off.height(), double(on.width()) / on.height(),
                0.05 * on.width() / on.height());
  }
  if (!tools) GTEST_SKIP() << "pdftoppm or pdfinfo missing: PDF pages not rendered";
}

// Runs `step` with the file access of an unprivileged user; false when that cannot be had. The
// print stays in this process (a forked copy of a running Qt program may hang), so root gives
// up its effective ids for the step and takes them back.
bool AsUnprivileged(const std::function<void()>& step) {
  if (::geteuid() != 0) {
    step();
    return true;
  }
  // Just the effective ids change, so the real ones still allow the way back. The group goes
  // first, while the process still has the right to change it.
  if (::setegid(test::kUnprivilegedId) != 0) return false;
  if (::seteuid(test::kUnprivilegedId) != 0) {
    if (::setegid(0) != 0) return false;
    return false;
  }
  step();
  // A failure to take the ids back also counts as false.
  return ::seteuid(0) == 0 && ::setegid(0) == 0;
}

// A failed print is reported with the number of the failure itself, as the FITS writer
// reports it, leaves what stood at the target as it was, and the printer stays usable.
TEST_F(Printing, FailedPrintIsReportedAndThePrinterStaysUsable) {
  // Each case prepares a target that cannot be written, prints, and expects one message with the
  // number of that failure. Whatever file stood there must be unchanged.
  struct Case {
    const char* what;
    std::function<void()> arrange;  // run in the data folder's place
    std::string message;
    bool unprivileged = false;
  };
  const std::string folder = dir->File("data");
  // The arrange steps refer to this test's folder and change the disk or DataPath when called, not
  // when the table is built.
  const Case cases[] = {
      {"a data folder that does not exist", [&] { DataPath = dir->File("no such folder"); },
       " 76 Error: Path not found."},
      {"a folder where the file would go", [&] { std::filesystem::create_directory(folder + "/frmPlot_Column.pdf"); },
       " 75 Error: Path/file access error."},
      {"a file the user may not write",
       [&] {
         test::WriteFile(folder + "/frmPlot_Column.pdf", "kept");
         std::filesystem::permissions(folder + "/frmPlot_Column.pdf", std::filesystem::perms::owner_read |
                                                                         std::filesystem::perms::group_read |
                                                                         std::filesystem::perms::others_read);
       },
       " 70 Error: Permission denied.", true},
      {"a data folder the user may not write",
       [&] {
         // Read and enter but not write, for all users, so the folder can be searched while no
         // file can be created in it.
         std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                  std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
       },
       " 70 Error: Permission denied.", true},
  };
  Form* w = ColumnWindow();
  ASSERT_NE(w, nullptr);
  // The temporary folder is made for its owner alone; without this the unprivileged user could not
  // reach the data folder inside it, and the cases would fail for the wrong reason.
  test::OpenFolderToEveryone(dir->path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts over, so nothing from the case before is in the way.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    test::OpenFolderToEveryone(folder);
    // Set before arrange, because the first case points it elsewhere.
    DataPath = folder;
    c.arrange();
    // True just for the case with a file already in place. The folder of the same name also exists
    // but has no content to compare.
    const bool kept = test::FileExists(folder + "/frmPlot_Column.pdf") && !IsFolder(folder + "/frmPlot_Column.pdf");
    messages.clear();
    // Root may write in spite of the permission bits, so these cases need other rights. The
    // remaining ones fail for any user.
    if (c.unprivileged) {
      if (!AsUnprivileged([&] { Choose(w, "mPrint"); })) GTEST_SKIP() << "no unprivileged user";
    } else {
      Choose(w, "mPrint");
    }
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    if (kept) {
      EXPECT_EQ(test::ReadFile(folder + "/frmPlot_Column.pdf"), "kept");
    }
    // Gives back the write permission, which an ordinary user needs to empty the folder for the
    // next case.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
  }
  // After all the failures, the same window prints normally once the data folder is usable.
  DataPath = dir->path();
  messages.clear();
  Choose(w, "mPrint");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(test::ReadFile(dir->File("frmPlot_Column.pdf")).substr(0, 5), "%PDF-");
}

// "Print to File" in Qt's own printer dialog: a file typed there is where every print goes, in
// every window, until another set-up; the window's own file left as offered keeps each window
// on its own file in the data folder.
TEST_F(Printing, PrintToFileWritesTheFileChosen) {
  const bool tools = !QStandardPaths::findExecutable("pdftoppm").isEmpty() &&
                     !QStandardPaths::findExecutable("pdfinfo").isEmpty();
  SetPrinterDialogFactory({});  // Qt's dialog, driven below as a user drives it
  std::filesystem::create_directory(dir->File("prints"));
  struct Case {
    const char* what;
    QString typed;          // into the dialog's file box; empty: left as offered
    std::string row, column;  // where the two windows' prints go
  };
  const Case cases[] = {
      {"a file typed", QString::fromStdString(dir->File("prints/row plot.pdf")), dir->File("prints/row plot.pdf"),
       dir->File("prints/row plot.pdf")},
      {"the file offered", {}, dir->File("frmPlot_Row.pdf"), dir->File("frmPlot_Column.pdf")},
  };
  // Both windows stay open through all cases, so a choice made in one can be seen to act on the
  // other.
  Form* row = RowWindow();
  Form* column = ColumnWindow();
  ASSERT_TRUE(row && column);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the file typed in the case before, which would otherwise still receive the prints.
    ResetCurrentPrinter();
    // Old output is removed so that a file found later comes from this case. Both names may be the
    // same path; removing a missing file is no error.
    for (const std::string& f : {c.row, c.column}) std::filesystem::remove(f);
    QString offered;
    bool answered = false;
    // Must be set up before the action is triggered, because that call does not return until the
    // dialog closes. The timer fires inside the dialog's own event loop, and the captured locals
    // are still alive then.
    QTimer::singleShot(0, [&] {
      QPrintDialog* d = nullptr;
      for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QPrintDialog*>(t); p && p->isVisible()) d = p;
      ASSERT_NE(d, nullptr);
      auto* box = d->findChild<QLineEdit*>(QStringLiteral("filename"));
      ASSERT_NE(box, nullptr);
      offered = box->text();
      if (!c.typed.isEmpty()) {
        // Selecting the offered name first makes the typed one replace it instead of being added
        // to it.
        box->selectAll();
        QTest::keyClicks(box, c.typed);
      }
      answered = true;
      d->accept();
    });
    Choose(row, "mPrintSetup");
    // Shows that the dialog really appeared and was filled in; otherwise the checks that follow
    // would say nothing about it.
    ASSERT_TRUE(answered);
    // The offer is the file of the window that opened the set-up, in both cases.
    EXPECT_EQ(offered.toStdString(), dir->File("frmPlot_Row.pdf"));
    EXPECT_TRUE(messages.empty()) << messages.front();

    Choose(row, "mPrint");
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_TRUE(test::FileExists(c.row));
    // When another file was typed, nothing may appear under the window's own name.
    if (c.row != dir->File("frmPlot_Row.pdf")) {
      EXPECT_FALSE(test::FileExists(dir->File("frmPlot_Row.pdf")));
    }
    if (tools) {
      const Rendered r = Render(c.row, dir->path());
      EXPECT_EQ(r.pages, 1);
      EXPECT_GE(RedPixels(r.page), RedPixels(row->Surface()->grab().toImage()));
    }
    // This window had no set-up of its own: it follows the file typed in the other window, or goes
    // to its own file when the offer was left as it was.
    Choose(column, "mPrint");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(test::FileExists(c.column));
    if (c.column != dir->File("frmPlot_Column.pdf")) {
      EXPECT_FALSE(test::FileExists(dir->File("frmPlot_Column.pdf")));
    }
  }
  if (!tools) GTEST_SKIP() << "pdftoppm or pdfinfo missing: PDF pages not rendered";
}

}  // namespace
