/*
 * Keeps the two arc windows in step with the store, whose per-arc arrays hold geometry, line
 * counts and flags and are indexed by the arc number fixed at construction. PlotArc puts a
 * spectrum on screen: it computes the axes, loads and shows the window and draws the frame, with
 * ArcPlotBusy raised so that Form_Resize does not start a second drawing. Marks are a separate
 * layer drawn over the finished picture. A press travels through CurrentSlot, ClickX and ClickY to
 * PickPeakAtClick, while pointer moves only refresh the read-outs.
 */
#include "calibration/frmPlot_Arc.h"
#include "calibration/frmPlot_Arc_commands.h"
#include "calibration/linefit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>

#include "base/convert.h"
#include "calibration/arc_plot.h"
#include "calibration/frmClickMax.h"
#include "calibration/identify.h"
#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/control_table.h"
#include "platform/controls.h"
#include "platform/engine_text.h"
#include "platform/messagebox.h"
#include "platform/plotmenu.h"
#include "viewers/help.h"
#include "viewers/printing.h"

namespace tolmek {

namespace {


// The cast is unchecked, so the name must belong to a frmPlot_Arc. A null from LoadForm stays
// null, and both callers test for it.
frmPlot_Arc* Window(int arc) { return static_cast<frmPlot_Arc*>(LoadForm(frmPlot_Arc::NameOf(arc))); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString frmPlot_Arc::NameOf(int arc) { return QString::fromLatin1(ArcWindowName(arc)); }

// A value other than 2 gives arc_ 1, so arc_ is always a valid index into the per-arc arrays.
frmPlot_Arc::frmPlot_Arc(int arc) : Form(NameOf(arc), new TwipCanvas), arc_(arc == 2 ? 2 : 1) {
  canvas_ = static_cast<TwipCanvas*>(Surface());
  setWindowTitle(arc_ == 1 ? QStringLiteral("Plot Arc1") : QStringLiteral("Plot Arc2"));
  SetWindowFont(this, 8);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, arc_ == 1 ? QColor(Qt::white) : pal.color(QPalette::Base));
  setPalette(pal);

  using K = ControlKind;
  const auto on = HandlersOf(this);
  // Every control stands a fixed distance above the stored height of the arc.
  controls_ = BuildControlTable(
      canvas_,
      {
          {K::kLabel, "Label5", "Column", 120, 0, 735, 255, {}, {}, 1500},
          {K::kLabel, "Label7", "", 960, 0, 615, 255, {}, {}, 1500},
          {K::kLabel, "Label9", "Intens.", 120, 0, 615, 255, {}, {}, 1200},
          {K::kLabel, "Label10", "", 840, 0, 975, 255, {}, {}, 1200},
          {K::kLabel, "Label12", "WaveL", 2040, 0, 735, 255, {}, {}, 1500},
          {K::kLabel, "Label14", "(Ang.)", 2040, 0, 735, 255, {}, {}, 1250},
          {K::kLabel, "Label11", "", 2760, 0, 975, 255, {}, {}, 1400},
          {K::kLabel, "Label13", "", 5160, 0, 1215, 255, {}, {}, 1100},
          {K::kLabel, "Label15", "", 6480, 0, 1215, 255, {}, {}, 1500},
          {K::kLabel, "Label16", "", 9120, 0, 1335, 255, {}, {}, 1500},
          {K::kButton, "Command1", "Calc. Fit", 7800, 0, 1215, 375, on(&frmPlot_Arc::Command1_Click), {}, 1500},
          {K::kButton, "Command2", "Delete All IDs", 9120, 0, 1335, 375, on(&frmPlot_Arc::Command2_Click), {}, 1300},
          {K::kButton, "Command3", "OK", 10560, 0, 975, 375, on(&frmPlot_Arc::Command3_Click), {}, 1500},
          {K::kButton, "Command4", "Save Mask", 6480, 0, 1215, 375, on(&frmPlot_Arc::Command4_Click), {}, 1300},
          {K::kButton, "Command5", "Load Mask", 3960, 0, 1095, 375, on(&frmPlot_Arc::Command5_Click), {}, 1300},
          {K::kButton, "Command6", "Apply Mask", 5160, 0, 1215, 375, on(&frmPlot_Arc::Command6_Click), {}, 1500},
          {K::kButton, "Command7", "Cancel", 11640, 0, 1095, 375, on(&frmPlot_Arc::Command7_Click), {}, 1300},
      });
  Label7 = controls_.Get<QLabel>("Label7");
  Label10 = controls_.Get<QLabel>("Label10");
  Label11 = controls_.Get<QLabel>("Label11");
  Label13 = controls_.Get<QLabel>("Label13");
  Label15 = controls_.Get<QLabel>("Label15");
  Label16 = controls_.Get<QLabel>("Label16");

  AddPlotFileMenu(
      this, [this] { mPrintSetup_Click(); }, [this] { mPrint_Click(); }, [this] { mExit_Click(); });
  // The two windows name their File menu entries differently.
  const bool one = arc_ == 1;
  // The menu entries are looked up by the names they have after AddPlotFileMenu, so the renaming
  // must follow that call. An entry that is not found is skipped, and arc 2 keeps the name mPrint.
  if (auto* m = findChild<QMenu*>(QStringLiteral("mFile"))) m->setObjectName(one ? "nFile" : "m2File");
  if (auto* a = findChild<QAction*>(QStringLiteral("mPrintSetup"))) a->setObjectName(one ? "nPrintSetup" : "m2Printsetup");
  if (one)
    if (auto* a = findChild<QAction*>(QStringLiteral("mPrint"))) a->setObjectName(QStringLiteral("nPrint"));
  QAction* help = menuBar()->addAction(QStringLiteral("Help"));
  help->setObjectName(one ? QStringLiteral("Arc1Help") : QStringLiteral("mHelpArc2"));
  connect(help, &QAction::triggered, this, [this] { mHelp_Click(); });

  HookCanvasMouse(canvas_, this);
}

// The labels are filled from the store's flags, so a window loaded after a mask or a fit was made
// still shows the right state.
void frmPlot_Arc::Form_Load() {
  SetSize(ArcFormWidth[arc_], ArcFormHeight[arc_]);
  MoveTo(ArcFormLeft[arc_], ArcFormTop[arc_]);
  Label13->setText(Text(MaskFileName));
  Label15->setText(MaskApplied[arc_] ? QStringLiteral("DONE!") : QString());
  Label16->setText(WLFitDone[arc_] ? QStringLiteral("DONE!") : QString());
  LayOut();
  DrawMarks();
}

// With a stored height of 6000, a control with distance 1500 gets Top 4500 and one with 1200 gets
// Top 4800. The stored height must therefore be up to date before this runs.
void frmPlot_Arc::LayOut() { controls_.Layout(ArcFormHeight[arc_]); }

void frmPlot_Arc::DrawMarks() { DrawArcMarks(*canvas_, arc_); }

void frmPlot_Arc::StoreGeometry() {
  Form::StoreGeometry(ArcFormLeft[arc_], ArcFormTop[arc_], ArcFormWidth[arc_], ArcFormHeight[arc_]);
}

void frmPlot_Arc::Form_Resize() {
  // PlotArc raises this flag while it shows the window, so a resize delivered then returns here
  // instead of calling PlotArc again.
  if (ArcPlotBusy) return;
  // The position goes into local copies and is dropped, so a resize updates only the stored width
  // and height. These must be stored first, because the replot and the layout below read the
  // stored height.
  int16_t left = ArcFormLeft[arc_], top = ArcFormTop[arc_];
  Form::StoreGeometry(left, top, ArcFormWidth[arc_], ArcFormHeight[arc_]);
  canvas_->Clear();
  PlotArc(arc_);
  LayOut();
  DrawMarks();
}

void frmPlot_Arc::Form_Unload() { StoreGeometry(); }

void frmPlot_Arc::Form_MouseDown(int, int, double x, double y) {
  // PickPeakAtClick takes no arguments and works on CurrentSlot, so the slot and the click
  // position must be set before the call.
  CurrentSlot = static_cast<int16_t>(arc_);
  ClickX = CInt(x);
  ClickY = CInt(y);
  PickPeakAtClick();
}

void frmPlot_Arc::Form_MouseMove(int, int, double x, double y) {
  const int a = arc_;
  // When the pointer rule returns false the read-outs keep their last values.
  if (!ApplyPointerRule(*canvas_, ArcRecord(a), x, y)) return;
  const double c = ArcColumnReadout(a, x);
  Label7->setText(Text(FormatFixed(c, 6, 0)));
  Label10->setText(Text(FormatFixed(ArcIntensityReadout(a, y), 8, 0)));
  // The running linear fit needs two lines, so below that there is no wavelength to show.
  if (NLines[a] >= 2) Label11->setText(Text(FormatFixed(ArcWavelengthReadout(a, c), 8, 3)));
}

void frmPlot_Arc::Command1_Click() { ArcCalcFit(arc_); }

void frmPlot_Arc::Command2_Click() {
  const int a = arc_;
  // The store is emptied before the replot. PlotArc clears the canvas and draws no marks, which is
  // what takes the old marks off the picture.
  DeleteAllIDs(a);
  PlotArc(a);
  Label15->clear();
  Label16->clear();
  ui().SetText("frmMain", a == 1 ? "Label31" : "Label32", "");
}

void frmPlot_Arc::Command3_Click() {
  // The slot is set before the test, so this arc becomes the current one even when OK is refused.
  CurrentSlot = static_cast<int16_t>(arc_);
  if (WLFitDone[arc_] == kTrue) {
    if (arc_ == 2) StoreGeometry();
    HideForm();
    return;
  }
  ShowMessage(this, QStringLiteral("Hey, you have not completed the line identification and fitting process!"));
}

void frmPlot_Arc::Command4_Click() { ArcSaveMask(arc_); }

void frmPlot_Arc::Command5_Click() { ArcLoadMask(arc_); }

void frmPlot_Arc::Command6_Click() { ArcApplyMask(arc_); }

// Cancel undoes nothing: the identified lines, the fit and the mask stay in the store as they are.
void frmPlot_Arc::Command7_Click() {
  StoreGeometry();
  HideForm();
}

void frmPlot_Arc::mPrintSetup_Click() { PrintSetup(this); }
void frmPlot_Arc::mPrint_Click() { PrintWindow(this); }
void frmPlot_Arc::mHelp_Click() { ShowHelp(arc_ == 1 ? HelpPage::Arc1 : HelpPage::Arc2); }
// Hides the window without storing its geometry, unlike Cancel.
void frmPlot_Arc::mExit_Click() { HideForm(); }

// ---- Module-level routines -------------------------------------------------------------------

void PlotArc(int slot) {
  if (!IsArc(slot)) return;
  const int s = slot;
  SetArcAxes(s);
  // Raised before the window is loaded, so that both the load and the first show are covered.
  ArcPlotBusy = kTrue;
  frmPlot_Arc* w = Window(s);
  if (!w) {
    // The flag must also drop on this path, or later resizes of either arc window would be
    // ignored.
    ArcPlotBusy = kFalse;
    return;
  }
  w->ShowForm();
  w->Canvas()->Clear();
  DrawPlotFrame(*w->Canvas(), ArcRecord(s), ArcFormHeight[s], kArcFrame, SpectrumSamples(s));
  w->setWindowTitle(EngineText(ArcCaption(s)));
  ArcPlotBusy = kFalse;
}

void DrawLineMarks(int arc) {
  if (!IsArc(arc)) return;
  // Loads the window if necessary but does not show it, and adds marks without erasing those
  // already drawn.
  if (frmPlot_Arc* w = Window(arc)) w->DrawMarks();
}

}  // namespace tolmek
