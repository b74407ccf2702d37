/*
 * Plots how far an arc's lines lie from its linear fit and fits a polynomial of power 2 to 5 to
 * those differences. PlotWLDiff draws the dots alone, Command1_Click adds the fitted curve and
 * marks the arc done, and Command3_Click drops the fit and returns to the dots. WLDiffPower is the
 * power chosen in the list, while WLDiffFitPower is that of the stored fit, so a redraw follows
 * the fit and not the list. WLDiffPlotBusy holds back Form_Resize during a load or a show.
 */
#include "calibration/frmPlot_WL_Diff.h"

#include <QComboBox>
#include <QLabel>

#include "calibration/linefit.h"
#include "calibration/wldiff.h"
#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/control_table.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/plotmenu.h"
#include "viewers/printing.h"

namespace tolmek {

namespace {


frmPlot_WL_Diff* Window(int n) {
  // FitWLDiff and DrawWLDiffFit have no range check of their own and rely on this null for a
  // number that is not an arc.
  if (!IsArc(n)) return nullptr;
  return static_cast<frmPlot_WL_Diff*>(LoadForm(frmPlot_WL_Diff::NameOf(n)));
}

}  // namespace

QString frmPlot_WL_Diff::NameOf(int arc) { return QString::fromLatin1(WLDiffWindowName(arc)); }

frmPlot_WL_Diff::frmPlot_WL_Diff(int arc) : Form(NameOf(arc), new TwipCanvas), arc_(arc == 2 ? 2 : 1) {
  canvas_ = static_cast<TwipCanvas*>(Surface());
  setWindowTitle(QStringLiteral("Plot Wavelength Differences - Arc %1").arg(arc_));
  SetWindowFont(this, 8);

  using K = ControlKind;
  const auto on = HandlersOf(this);
  // Every control stands a fixed distance above the stored height. The program's own selection
  // in the list at load runs its handler too, as a user's choice does.
  controls_ = BuildControlTable(
      canvas_,
      {
          {K::kLabel, "Label5", "Column", 120, 0, 975, 255, {}, {}, 1500},
          {K::kLabel, "Label7", "", 960, 0, 615, 255, {}, {}, 1500},
          {K::kLabel, "Label9", "Diff = WL(LinFit) - WL(tables)", 120, 0, 2535, 255, {}, {}, 1200},
          {K::kLabel, "Label10", "", 2760, 0, 735, 255, {}, {}, 1200},
          {K::kLabel, "Label12", "Ang.", 3600, 0, 375, 255, {}, {}, 1200},
          {K::kLabel, "Label11", "Dispers.Corr'n Func.", 4320, 0, 1935, 255, {}, {}, 1500},
          {K::kLabel, "Label13", "", 8160, 0, 735, 255, {}, {}, 1500},
          {K::kComboBoxAnyChange, "Combo1", "", 4320, 0, 1935, 315, on(&frmPlot_WL_Diff::Combo1_Click), {}, 1200},
          {K::kButton, "Command1", "Fit Differences", 6480, 0, 1575, 495, on(&frmPlot_WL_Diff::Command1_Click), {},
           1400},
          {K::kButton, "Command3", "Reset", 8160, 0, 735, 375, on(&frmPlot_WL_Diff::Command3_Click), {}, 1100},
          {K::kButton, "Command6", "OK", 9000, 0, 855, 495, on(&frmPlot_WL_Diff::Command6_Click), {}, 1400},
          {K::kButton, "Command2", "Cancel", 9960, 0, 975, 375, on(&frmPlot_WL_Diff::Command2_Click), {}, 1100},
      });
  Label7 = controls_.Get<QLabel>("Label7");
  Label10 = controls_.Get<QLabel>("Label10");
  Label13 = controls_.Get<QLabel>("Label13");
  Combo1 = controls_.Get<QComboBox>("Combo1");

  AddPlotFileMenu(
      this, [this] { mPrintSetup_Click(); }, [this] { mPrint_Click(); }, [this] { mExit_Click(); });

  HookCanvasMouse(canvas_, this);
}

void frmPlot_WL_Diff::Form_Load() {
  const int n = arc_;
  // Sizing the window can deliver a resize, which would store the geometry and replot before the
  // window is ready.
  WLDiffPlotBusy = kTrue;
  SetSize(WLDiffFormWidth[n], WLDiffFormHeight[n]);
  MoveTo(WLDiffFormLeft[n], WLDiffFormTop[n]);
  Combo1->clear();
  for (const char* item : {"Polyn. power 2", "Polyn. power 3", "Polyn. power 4", "Polyn. power 5"})
    Combo1->addItem(QString::fromLatin1(item));
  Combo1->setCurrentIndex(2);
  // Index 2 stands for power 4. Filling the list moves its current index and can run Combo1_Click
  // on the way, so the power is set outright once the list is complete.
  WLDiffPower[n] = 4;
  LayOut();
  WLDiffPlotBusy = kFalse;
}

void frmPlot_WL_Diff::LayOut() { controls_.Layout(WLDiffFormHeight[arc_]); }

void frmPlot_WL_Diff::Form_Resize() {
  if (WLDiffPlotBusy) return;
  const int n = arc_;
  // Arc 2 stores its position as well as its size on a resize; arc 1 stores the size only and
  // leaves the position to OK, Cancel and unload.
  if (n == 2) {
    StoreGeometry(WLDiffFormLeft[n], WLDiffFormTop[n], WLDiffFormWidth[n], WLDiffFormHeight[n]);
  } else {
    int16_t left = 0, top = 0;
    StoreGeometry(left, top, WLDiffFormWidth[n], WLDiffFormHeight[n]);
  }
  // Replot and LayOut work from the stored size, so they must come after StoreGeometry.
  Replot();
  LayOut();
}

void frmPlot_WL_Diff::Replot() {
  // DrawWLDiffFit reaches the window through LoadForm, so a window that is not loaded has to be
  // turned away here.
  if (!IsLoaded()) return;
  const int n = arc_;
  SetWLDiffAxes(n);
  canvas_->Clear();
  DrawWLDiffPlot(*canvas_, n);
  if (WLFitDone[n]) DrawWLDiffFit(n);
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
  // The power is the index plus 2, so index 0 gives 2 and index 3 gives 5. An empty list has index
  // -1, which leaves the power alone. The choice takes effect at the next fit; nothing is redrawn
  // here.
  if (index >= 0 && index <= 3) WLDiffPower[arc_] = static_cast<int16_t>(2 + index);
}

void frmPlot_WL_Diff::Command1_Click() {
  const int n = arc_;
  // With fewer than three lines the fit is refused, unless a mask has been applied to the arc.
  if (NLines[n] < 3 && !MaskApplied[n]) {
    ShowMessage(this, QString::fromLatin1(kTooFewLinesMessage));
    return;
  }
  // A refused power leaves that power's polynomial 0: the arc is done with its linear scale
  // alone, and the curve of an earlier fit must not stay on the plot.
  const bool fitted = FitWLDiff(n);
  // FitWLDiff sets this flag only when it succeeds; setting it here lets OK accept the arc after a
  // refused power too.
  WLFitDone[n] = kTrue;
  if (!fitted) Replot();
  Label13->setText(QStringLiteral("DONE!"));
  ui().SetText(ArcWindowName(n), "Label16", "DONE!");
  ui().SetText("frmMain", ArcStatusLabel(n), "DONE!");
}

void frmPlot_WL_Diff::Command3_Click() {
  const int n = arc_;
  // The fit is dropped before the replot, and PlotWLDiff draws no curve, so only the dots remain.
  // The power chosen in the list is kept.
  DropDifferenceFit(n);
  PlotWLDiff(n);
}

void frmPlot_WL_Diff::Command6_Click() {
  const int n = arc_;
  // The arc can be accepted only after "Fit Differences" has been run; until then the window stays
  // open.
  if (!WLFitDone[n]) {
    ShowMessage(this, QString::fromLatin1(kNeedFitMessage));
    return;
  }
  ui().SetEnabled("frmMain", "Command9", true);
  ui().SetText("frmMain", ArcStatusLabel(n), "DONE!");
  StoreGeometry(WLDiffFormLeft[n], WLDiffFormTop[n], WLDiffFormWidth[n], WLDiffFormHeight[n]);
  HideForm();
  // The arc window is hidden along with this one; if FindForm returns null there is nothing to
  // hide.
  if (Form* arcWindow = FindForm(QString::fromLatin1(ArcWindowName(n)))) arcWindow->HideForm();
}

// Cancel leaves a fit already made, and its flag, in the store.
void frmPlot_WL_Diff::Command2_Click() {
  const int n = arc_;
  StoreGeometry(WLDiffFormLeft[n], WLDiffFormTop[n], WLDiffFormWidth[n], WLDiffFormHeight[n]);
  HideForm();
}

void frmPlot_WL_Diff::mPrintSetup_Click() { PrintSetup(this); }
void frmPlot_WL_Diff::mPrint_Click() { PrintWindow(this); }
void frmPlot_WL_Diff::mExit_Click() { HideForm(); }

void RegisterWLDiffForms() {
  // The number is captured by value because the window is created later, when the loop variable no
  // longer exists.
  for (int n = 1; n <= 2; ++n) RegisterForm(frmPlot_WL_Diff::NameOf(n), [n] { return new frmPlot_WL_Diff(n); });
}

// ---- Module-level routines -------------------------------------------------------------------

void PlotWLDiff(int n) {
  if (!IsArc(n)) return;
  SetWLDiffAxes(n);
  WLDiffPlotBusy = kTrue;
  // Loading runs Form_Load, which computes nothing for the plot itself, so the axes are already
  // set above.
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
  // The window is fetched before the fit because a first load resets WLDiffPower to 4; loading it
  // afterwards would change the power behind a finished fit.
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
  // A stored power outside 2 to 5 means there is no curve to draw. If the list now shows 3 but the
  // last fit used 5, the curve of power 5 is drawn.
  if (p < 2 || p > 5) return;
  DrawWLDiffCurve(*w->Canvas(), n, p);
}

}  // namespace tolmek
