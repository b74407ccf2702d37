#include "calibration/frmPlot_WL_Diff.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "calibration/linefit.h"
#include "calibration/wldiff.h"
#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/plotmenu.h"
#include "viewers/printing.h"

namespace tolmek {

namespace {

bool IsArc(int n) { return n == 1 || n == 2; }

frmPlot_WL_Diff* Window(int n) {
  if (!IsArc(n)) return nullptr;
  return static_cast<frmPlot_WL_Diff*>(LoadForm(frmPlot_WL_Diff::NameOf(n)));
}

}  // namespace

QString frmPlot_WL_Diff::NameOf(int arc) { return QString::fromLatin1(WLDiffWindowName(arc)); }

frmPlot_WL_Diff::frmPlot_WL_Diff(int arc) : Form(NameOf(arc), new TwipCanvas), arc_(arc == 2 ? 2 : 1) {
  canvas_ = static_cast<TwipCanvas*>(Surface());
  setWindowTitle(QStringLiteral("Plot Wavelength Differences - Arc %1").arg(arc_));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  setFont(font);

  QWidget* s = canvas_;
  auto label = [s](const char* name, const char* caption, bool readOut) {
    return NewLabel(s, name, caption, readOut);
  };
  Label5 = label("Label5", "Column", false);
  Label7 = label("Label7", "", true);
  Label9 = label("Label9", "Diff = WL(LinFit) - WL(tables)", false);
  Label10 = label("Label10", "", true);
  Label12 = label("Label12", "Ang.", false);
  Label11 = label("Label11", "Dispers.Corr'n Func.", false);
  Label13 = label("Label13", "", false);

  Combo1 = new QComboBox(s);
  Combo1->setObjectName(QStringLiteral("Combo1"));

  auto button = [this, s](const char* name, const char* caption, void (frmPlot_WL_Diff::*handler)()) {
    auto* b = new QPushButton(QString::fromLatin1(caption), s);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
  };
  Command1 = button("Command1", "Fit Differences", &frmPlot_WL_Diff::Command1_Click);
  Command3 = button("Command3", "Reset", &frmPlot_WL_Diff::Command3_Click);
  Command6 = button("Command6", "OK", &frmPlot_WL_Diff::Command6_Click);
  Command2 = button("Command2", "Cancel", &frmPlot_WL_Diff::Command2_Click);
  // The program's own selection at load runs the handler too, as a user's choice does.
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });

  AddPlotFileMenu(
      this, [this] { mPrintSetup_Click(); }, [this] { mPrint_Click(); }, [this] { mExit_Click(); });

  canvas_->OnMouseMove([this](int b, int sh, double x, double y) { Form_MouseMove(b, sh, x, y); });
}

void frmPlot_WL_Diff::Form_Load() {
  const int n = arc_;
  WLDiffPlotBusy = kTrue;
  SetSize(WLDiffFormWidth[n], WLDiffFormHeight[n]);
  MoveTo(WLDiffFormLeft[n], WLDiffFormTop[n]);
  Combo1->clear();
  for (const char* item : {"Polyn. power 2", "Polyn. power 3", "Polyn. power 4", "Polyn. power 5"})
    Combo1->addItem(QString::fromLatin1(item));
  Combo1->setCurrentIndex(2);
  WLDiffPower[n] = 4;
  LayOut();
  WLDiffPlotBusy = kFalse;
}

void frmPlot_WL_Diff::LayOut() {
  struct Slot {
    QWidget* control;
    int left, width, height, fromBottom;
  };
  const Slot placements[] = {
      {Label5, 120, 975, 255, 1500},   {Label7, 960, 615, 255, 1500},    {Label11, 4320, 1935, 255, 1500},
      {Label13, 8160, 735, 255, 1500}, {Command1, 6480, 1575, 495, 1400}, {Command6, 9000, 855, 495, 1400},
      {Label9, 120, 2535, 255, 1200},  {Label10, 2760, 735, 255, 1200},  {Label12, 3600, 375, 255, 1200},
      {Combo1, 4320, 1935, 315, 1200}, {Command3, 8160, 735, 375, 1100}, {Command2, 9960, 975, 375, 1100},
  };
  const int h = WLDiffFormHeight[arc_];
  for (const Slot& c : placements) Place(c.control, c.left, h - c.fromBottom, c.width, c.height);
}

void frmPlot_WL_Diff::Form_Resize() {
  if (WLDiffPlotBusy) return;
  const int n = arc_;
  if (n == 2) {
    StoreGeometry(WLDiffFormLeft[n], WLDiffFormTop[n], WLDiffFormWidth[n], WLDiffFormHeight[n]);
  } else {
    int16_t left = 0, top = 0;
    StoreGeometry(left, top, WLDiffFormWidth[n], WLDiffFormHeight[n]);
  }
  canvas_->Clear();
  PlotWLDiff(n);
  if (WLFitDone[n]) DrawWLDiffFit(n);
  LayOut();
}

void frmPlot_WL_Diff::Form_Unload() {
  const int n = arc_;
  StoreGeometry(WLDiffFormLeft[n], WLDiffFormTop[n], WLDiffFormWidth[n], WLDiffFormHeight[n]);
}

void frmPlot_WL_Diff::Form_MouseMove(int, int, double x, double y) {
  const int n = arc_;
  if (!ApplyPointerRule(*canvas_, WLDiffRecord(n), x, y)) return;
  Label7->setText(QString::fromStdString(FormatFixed(WLDiffColumnReadout(n, x), 6, 0)));
  Label10->setText(QString::fromStdString(FormatFixed(WLDiffDifferenceReadout(n, y), 8, 3)));
}

void frmPlot_WL_Diff::Combo1_Click() {
  const int index = Combo1->currentIndex();
  if (index >= 0 && index <= 3) WLDiffPower[arc_] = static_cast<int16_t>(2 + index);
}

void frmPlot_WL_Diff::Command1_Click() {
  const int n = arc_;
  if (NLines[n] < 3 && !MaskApplied[n]) {
    ShowMessage(this, QString::fromLatin1(kTooFewLinesMessage));
    return;
  }
  // Only a polynomial actually fitted to these differences marks the arc as done.
  if (!FitWLDiff(n)) return;
  WLFitDone[n] = kTrue;
  Label13->setText(QStringLiteral("DONE!"));
  ui().SetText("frmMain", ArcStatusLabel(n), "DONE!");
}

void frmPlot_WL_Diff::Command3_Click() {
  const int n = arc_;
  WLFitDone[n] = kFalse;
  canvas_->Clear();
  PlotWLDiff(n);
}

void frmPlot_WL_Diff::Command6_Click() {
  const int n = arc_;
  if (!WLFitDone[n]) {
    ShowMessage(this, QString::fromLatin1(kNeedFitMessage));
    return;
  }
  ui().SetEnabled("frmMain", "Command9", true);
  ui().SetText("frmMain", ArcStatusLabel(n), "DONE!");
  StoreGeometry(WLDiffFormLeft[n], WLDiffFormTop[n], WLDiffFormWidth[n], WLDiffFormHeight[n]);
  HideForm();
  if (Form* arcWindow = FindForm(QString::fromLatin1(ArcWindowName(n)))) arcWindow->HideForm();
}

void frmPlot_WL_Diff::Command2_Click() {
  const int n = arc_;
  StoreGeometry(WLDiffFormLeft[n], WLDiffFormTop[n], WLDiffFormWidth[n], WLDiffFormHeight[n]);
  HideForm();
}

void frmPlot_WL_Diff::mPrintSetup_Click() { PrintSetup(this); }
void frmPlot_WL_Diff::mPrint_Click() { PrintWindow(this); }
void frmPlot_WL_Diff::mExit_Click() { HideForm(); }

void RegisterWLDiffForms() {
  for (int n = 1; n <= 2; ++n) RegisterForm(frmPlot_WL_Diff::NameOf(n), [n] { return new frmPlot_WL_Diff(n); });
}

// ---- Module-level routines -------------------------------------------------------------------

void PlotWLDiff(int n) {
  if (!IsArc(n)) return;
  SetWLDiffAxes(n);
  WLDiffPlotBusy = kTrue;
  frmPlot_WL_Diff* w = Window(n);
  if (!w) {
    WLDiffPlotBusy = kFalse;
    return;
  }
  // The load clears the flag; the resize that the first show delivers must still be skipped.
  WLDiffPlotBusy = kTrue;
  w->ShowForm();
  w->Canvas()->Clear();
  DrawWLDiffPlot(*w->Canvas(), n);
  WLDiffPlotBusy = kFalse;
}

bool FitWLDiff(int n) {
  frmPlot_WL_Diff* w = Window(n);
  if (!w) return false;
  if (!FitWLDiffCoefficients(n)) return false;
  DrawWLDiffCurve(*w->Canvas(), n, WLDiffFitPower[n]);
  WLFitDone[n] = kTrue;
  return true;
}

void DrawWLDiffFit(int n) {
  frmPlot_WL_Diff* w = Window(n);
  if (!w) return;
  const int p = WLDiffFitPower[n];
  if (p < 2 || p > 5) return;
  DrawWLDiffCurve(*w->Canvas(), n, p);
}

}  // namespace tolmek
