// Printer set-up through a test double of the printer dialog, and printing the plot windows to
// PDF files checked by rendering them back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/app_exit.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/printer_dialog.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/continuum.h"
#include "reduction/frmPlot_Column.h"
#include "reduction/frmPlot_Continuum.h"
#include "shell/register_forms.h"
#include "shell/settings.h"
#include "support/qt_printers.h"
#include "support/tempdir.h"
#include "viewers/printing.h"

using namespace tolmek;

namespace {

// What the user does in the dialog, and what the double returns.
struct Answer {
  bool confirm = true;
  QString printer;
  int16_t copies = 3, orientation = 2, colorMode = 1, duplex = 3, paperBin = 4, paperSize = 8, quality = 600;
  int failOnShow = 0;  // a run-time error number the dialog fails with while shown
};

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
    log_.push_back(what);
    return v;
  }
  std::vector<std::string>& log_;
  Answer a_;
};

const std::vector<std::string> kGets = {"get name",   "get copies", "get orientation", "get colour", "get duplex",
                                        "get bin",    "get size",   "get quality"};

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStore();
    ResetColumnState();
    ResetBackground();
    ResetPlotFrame();
    ResetContinuum();
    ResetCurrentPrinter();
    FillErrorText();
    SetSettingsDefaults();
    dir_ = std::make_unique<test::TempDir>();
    DataPath = dir_->path();
    SetMessageFunction([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
    SetEndProgramFunction([] {});
    RegisterAllForms();
    Installed({});
    SetPrinterDialogFactory([this]() -> std::unique_ptr<PrinterDialog> {
      if (!dialogExists) return nullptr;
      return std::make_unique<DoubleDialog>(log, answer);
    });
  }
  void TearDown() override {
    DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::InstallTestPrinters();
    SetMessageFunction(nullptr);
    SetEndProgramFunction(nullptr);
    SetUi(nullptr);
    dir_.reset();
  }

  // The system's printers: the list (each look-up counted) and its default.
  void Installed(QStringList names, QString defaultName = {}) {
    SetPrinterList(
        [this, names] {
          ++listLookUps;
          return names;
        },
        [defaultName] { return defaultName; });
  }

  frmPlot_Column* ColumnWindow() {
    NAxis1[0] = 300;
    NAxis2[0] = 140;
    Frame2DMax = 0;
    for (int r = 1; r <= 140; ++r)
      for (int c = 1; c <= 300; ++c) {
        Frame2D[r][c] = 100 + 1000 * std::exp(-std::pow((r - 65) / 3.0, 2));
        Frame2DMax = std::max(Frame2DMax, Frame2D[r][c]);
      }
    SlotFileName[0] = "star.fits";
    CurCol = 150;
    PlotColumn();
    return static_cast<frmPlot_Column*>(FindForm(frmPlot_Column::kName));
  }
  frmPlot_Continuum* ContinuumWindow() {
    const int n = 1000;
    NAxis1[0] = NAxis1[3] = n;
    SlotFileName[0] = "star.fits";
    for (int i = 1; i <= n; ++i) {
      Spec[3][i] = 1000 + 2000.0 * i / n;
      SpecPeak[3] = std::max(SpecPeak[3], Spec[3][i]);
    }
    PlotContinuum();
    return static_cast<frmPlot_Continuum*>(FindForm("frmPlot_Continuum"));
  }
  static void Choose(Form* w, const char* action) {
    QAction* a = w->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }

  std::vector<std::string> messages, log;
  Answer answer;
  bool dialogExists = true;
  int listLookUps = 0;
  std::unique_ptr<test::TempDir> dir_;
};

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
  auto choose = [](const char* name) {
    Answer a;
    a.printer = QString::fromLatin1(name);
    return a;
  };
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
    ResetCurrentPrinter();
    Installed(c.installed, "Laser");
    if (!c.current.isEmpty()) {
      MakeCurrent(c.current);
      CurrentPrinter().followsDefault = false;
    }
    CurrentPrinter().paperBin = 7;
    answer = c.answer;
    log.clear();
    listLookUps = 0;
    Choose(w, "mPrintSetup");

    std::vector<std::string> want = {"name " + (c.current.isEmpty() ? std::string("Laser") : c.current.toStdString()),
                                     "driver ", "port ", "bin 7", "flags 268", "show frmPlot_Column"};
    if (c.answer.confirm) want.insert(want.end(), kGets.begin(), kGets.end());
    want.push_back("release");
    EXPECT_EQ(log, want);
    EXPECT_EQ(listLookUps, c.lookUps);
    const PrinterRecord& p = CurrentPrinter();
    EXPECT_EQ(p.deviceName, c.after);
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
      EXPECT_EQ(p.copies, 1);
      EXPECT_EQ(p.paperBin, 7);
    }
    EXPECT_TRUE(messages.empty());
  }
  const auto options = PrintDialogOptionsFor(kPrintSetupFlags);
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
}

TEST_F(Printing, DialogFailuresAreReportedAndLeaveThePrinter) {
  Installed({"Laser"}, "Laser");
  Form* w = ContinuumWindow();
  ASSERT_NE(w, nullptr);
  dialogExists = false;
  Choose(w, "mPrintSetup");
  EXPECT_EQ(messages, std::vector<std::string>{" 68 Error: Device unavailable."});
  EXPECT_TRUE(CurrentPrinter().followsDefault);

  dialogExists = true;
  answer.failOnShow = 1000;
  messages.clear();
  log.clear();
  Choose(w, "mPrintSetup");
  EXPECT_EQ(messages, std::vector<std::string>{" 1000 "});
  EXPECT_EQ(log.back(), "release");
  EXPECT_TRUE(CurrentPrinter().followsDefault);
  EXPECT_EQ(CurrentPrinter().copies, 1);

  struct Case {
    int number;
    const char* message;
  };
  const Case cases[] = {{68, " 68 Error: Device unavailable."}, {0, " 0 "},     {750, " 750 "},
                        {751, " 751 "},                         {-5, "-5 "}, {53, " 53 Error: File not found."}};
  for (const Case& c : cases) EXPECT_EQ(PrintErrorMessage(c.number).toStdString(), c.message) << c.number;
}

// ---- Printing to PDF -------------------------------------------------------------------------

struct Rendered {
  int pages = 0;
  QImage page;
};

// Pages and the first page at 200 dots per inch, by poppler's tools; nothing when they are absent.
Rendered Render(const std::string& pdf, const std::string& folder) {
  Rendered r;
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(pdf)});
  if (!info.waitForFinished(60000) || info.exitCode() != 0) return r;
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
    if (line.startsWith("Pages:")) r.pages = line.mid(6).trimmed().toInt();
  const QString prefix = QString::fromStdString(folder + "/page");
  QProcess ppm;
  ppm.start("pdftoppm", {"-r", "200", "-png", "-singlefile", QString::fromStdString(pdf), prefix});
  if (ppm.waitForFinished(60000) && ppm.exitCode() == 0) r.page.load(prefix + ".png");
  return r;
}

int RedPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++n;
    }
  return n;
}

TEST_F(Printing, PlotWindowsPrintToPdfInTheDataFolder) {
  const bool tools = !QStandardPaths::findExecutable("pdftoppm").isEmpty() &&
                     !QStandardPaths::findExecutable("pdfinfo").isEmpty();
  struct Window {
    const char* name;
    Form* form;
  };
  const Window windows[] = {{"frmPlot_Column", ColumnWindow()}, {"frmPlot_Continuum", ContinuumWindow()}};
  for (const Window& win : windows) {
    SCOPED_TRACE(win.name);
    ASSERT_NE(win.form, nullptr);
    const QImage shown = win.form->Surface()->grab().toImage();
    ASSERT_GT(RedPixels(shown), 100);
    Choose(win.form, "mPrint");
    EXPECT_TRUE(messages.empty());
    const std::string pdf = dir_->File(std::string(win.name) + ".pdf");
    ASSERT_TRUE(test::FileExists(pdf));
    EXPECT_EQ(test::ReadFile(pdf).substr(0, 5), "%PDF-");
    if (!tools) continue;
    const Rendered r = Render(pdf, dir_->path());
    if (qEnvironmentVariableIsSet("TOLMEK_GRAB_DIR")) r.page.save(qEnvironmentVariable("TOLMEK_GRAB_DIR") + "/" + win.name + ".png");
    EXPECT_EQ(r.pages, 1);
    ASSERT_FALSE(r.page.isNull());
    // The window fills the page's width: its staircase is there in red, in its top part.
    EXPECT_GT(RedPixels(r.page), 100);
    EXPECT_EQ(RedPixels(r.page.copy(0, r.page.height() / 2, r.page.width(), r.page.height() / 2)), 0);
  }
  if (!tools) GTEST_SKIP() << "pdftoppm or pdfinfo missing: PDF pages not rendered";
}

TEST_F(Printing, FailedPrintIsReportedAndThePrinterStaysUsable) {
  Form* w = ColumnWindow();
  ASSERT_NE(w, nullptr);
  DataPath = dir_->File("no such folder");
  Choose(w, "mPrint");
  EXPECT_EQ(messages, std::vector<std::string>{" 68 Error: Device unavailable."});
  DataPath = dir_->path();
  messages.clear();
  Choose(w, "mPrint");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(test::ReadFile(dir_->File("frmPlot_Column.pdf")).substr(0, 5), "%PDF-");
}

}  // namespace
