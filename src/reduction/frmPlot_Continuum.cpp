/*
 * Connects the controls and the mouse of the continuum window to the sampling, fitting and
 * dividing routines of continuum.h, and draws their results on the canvas. The handlers and those
 * routines share state in the store: the sample count, the fitted flag, the Auto or Manual mode,
 * the power and the stored geometry. PlotContinuum loads and shows the window and draws the
 * spectrum; FitContinuum then draws its curve over that picture, and the division is reached only
 * once a fit exists. ContPlotBusy keeps Form_Resize from plotting while a load or a show is still
 * under way.
 */
#include "reduction/frmPlot_Continuum.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "base/convert.h"
#include "platform/control_table.h"
#include "platform/controls.h"
#include "platform/engine_text.h"
#include "platform/messagebox.h"
#include "platform/plotmenu.h"
#include "reduction/continuum.h"
#include "viewers/printing.h"

namespace tolmek {

namespace {

const QString kName = QStringLiteral("frmPlot_Continuum");

// Loads the window when it is not there yet, so a first call runs Form_Load, which ends by
// clearing ContPlotBusy. Callers check for null.
frmPlot_Continuum* Window() { return static_cast<frmPlot_Continuum*>(LoadForm(kName)); }

}  // namespace

// The new canvas is handed to the base class and read back through Surface(). The title is a hint
// on the mouse buttons until PlotContinuum replaces it with the file and object names.
frmPlot_Continuum::frmPlot_Continuum() : Form(kName, new TwipCanvas) {
  canvas_ = static_cast<TwipCanvas*>(Surface());
  setWindowTitle(QStringLiteral("In manual fit mode, use left mouse button to select points for fit, right to delete."));
  SetWindowFont(this, 8);
  BuildControls();
  AddPlotFileMenu(
      this, [this] { mPrintSetup_Click(); }, [this] { mPrint_Click(); }, [this] { mExit_Click(); });
  HookCanvasMouse(canvas_, this);
}

void frmPlot_Continuum::BuildControls() {
  using K = ControlKind;
  const auto on = HandlersOf(this);
  // Every control stands a fixed distance above the stored height. The list's handler runs on
  // the program's own selections too, as on a user's choice.
  controls_ = BuildControlTable(
      canvas_,
      {
          {K::kLabel, "Label5", "Column", 120, 0, 975, 255, {}, {}, 1500},
          {K::kReadOut, "Label7", "", 840, 0, 615, 255, {}, {}, 1500},
          {K::kLabel, "Label9", "Intens.", 120, 0, 615, 255, {}, {}, 1200},
          {K::kReadOut, "Label10", "", 840, 0, 975, 255, {}, {}, 1200},
          {K::kLabel, "Label11", "Bkgd Fitting Function", 2160, 0, 1935, 255, {}, {}, 1500},
          {K::kLabel, "Label14", "Sample", 4440, 0, 735, 255, {}, {}, 1450},
          {K::kLabel, "Label12", "Interval", 4440, 0, 735, 255, {}, {}, 1250},
          {K::kComboBoxAnyChange, "Combo1", "", 2160, 0, 1935, 315, on(&frmPlot_Continuum::Combo1_Click), {}, 1200},
          {K::kTextBox, "Text1", "10", 5160, 0, 495, 285, {}, {}, 1400},
          {K::kOption, "Option1_0", "Auto", 6960, 0, 855, 255, [this] { Option1_Click(0); }, {}, 1550},
          {K::kOption, "Option1_1", "Manual", 7920, 0, 975, 255, [this] { Option1_Click(1); }, {}, 1550},
          {K::kButton, "Command1", "Fit Bkgd", 5760, 0, 1095, 495, on(&frmPlot_Continuum::Command1_Click), {}, 1400},
          {K::kButton, "Command3", "Reset", 6960, 0, 735, 375, on(&frmPlot_Continuum::Command3_Click), {}, 1300},
          {K::kButton, "Command2", "Edit Points", 7800, 0, 1095, 375, on(&frmPlot_Continuum::Command2_Click), {}, 1300},
          {K::kButton, "Command4", "Normalize", 9000, 0, 1215, 495, on(&frmPlot_Continuum::Command4_Click), {}, 1400},
          {K::kButton, "Command5", "Revert", 10320, 0, 735, 375, on(&frmPlot_Continuum::Command5_Click), {}, 1300},
          {K::kButton, "Command6", "OK", 11160, 0, 855, 495, on(&frmPlot_Continuum::Command6_Click), {}, 1400},
      });
  // The names must match those in the table above, and each type must fit the kind of control
  // built there.
  Label7 = controls_.Get<QLabel>("Label7");
  Label10 = controls_.Get<QLabel>("Label10");
  Combo1 = controls_.Get<QComboBox>("Combo1");
  Text1 = controls_.Get<QLineEdit>("Text1");
  Option1[0] = controls_.Get<QRadioButton>("Option1_0");
  Option1[1] = controls_.Get<QRadioButton>("Option1_1");
}

QString frmPlot_Continuum::IntervalText() const { return Text1->text(); }

// The busy flag is up throughout, because setting the size can deliver a resize, which would plot
// with the list and the options not yet filled in.
void frmPlot_Continuum::Form_Load() {
  ContPlotBusy = kTrue;
  ContFitted = kFalse;
  ContSampleCount = 0;
  SetSize(ContFormWidth, ContFormHeight);
  MoveTo(ContFormLeft, ContFormTop);
  Combo1->clear();
  for (const char* item : {"Polyn. power 2", "Polyn. power 3", "Polyn. power 4", "Polyn. power 5"})
    Combo1->addItem(QString::fromLatin1(item));
  // Index 2 is "Polyn. power 4". The handler has already run for the first item added, which Qt
  // selects by itself, so the power is settled only here and on the next line.
  Combo1->setCurrentIndex(2);
  ContPower = 4;
  Option1[ContManual ? 1 : 0]->setChecked(true);
  LayOut();
  ContPlotBusy = kFalse;
}

// Works from the stored height, not the live one, so StoreGeometry must come first after a resize.
void frmPlot_Continuum::LayOut() { controls_.Layout(ContFormHeight); }

void frmPlot_Continuum::StoreGeometry() {
  Form::StoreGeometry(ContFormLeft, ContFormTop, ContFormWidth, ContFormHeight);
}

// The geometry is stored before plotting because both the plot frame and the control positions use
// ContFormHeight. The points come after PlotContinuum, which clears the canvas.
void frmPlot_Continuum::Form_Resize() {
  if (ContPlotBusy) return;
  StoreGeometry();
  canvas_->Clear();
  PlotContinuum();
  DrawContinuumPoints();
  LayOut();
}

void frmPlot_Continuum::Form_Unload() {
  ContSampleCount = 0;
  ContFitted = kFalse;
  StoreGeometry();
}

// Draws the ring as nested circles one twip apart: with a radius of 50 they run from 25 to 50, 26
// in all. Erasing repeats the same circles in white, so it needs the radius the ring was drawn
// with.
void frmPlot_Continuum::MarkPoint(int k, bool draw) {
  if (draw)
    canvas_->SetColor(0, 0, 255);
  else
    canvas_->SetColor(255, 255, 255);
  const double x = ContinuumPointX(k), y = ContinuumPointY(k);
  for (int r = CInt(ContPointRadius / 2.0); r <= ContPointRadius; ++r) canvas_->Circle(x, y, r);
}

void frmPlot_Continuum::Form_MouseDown(int button, int, double x, double y) {
  ContPointRadius = 50;
  if (!InsideBox(ContinuumRecord(), x, y) || !ContManual) return;
  const int c = ContinuumPressColumn(x);
  if (button == 1) {
    // Sample points are numbered from 1, so a result of 0 means that no point was added and
    // nothing is marked.
    if (int k = AddContinuumPoint(c)) MarkPoint(k, true);
  } else if (button == 2) {
    if (int k = FindContinuumPoint(c)) {
      // Erased before it is removed, since MarkPoint looks up the position by the point's number.
      MarkPoint(k, false);
      RemoveContinuumPoint(k);
    }
  }
}

void frmPlot_Continuum::Form_MouseMove(int, int, double x, double y) {
  if (!ApplyPointerRule(*canvas_, ContinuumRecord(), x, y)) return;
  Label7->setText(QString::fromStdString(FormatFixed(ContinuumColumnReadout(x), 6, 0)));
  Label10->setText(QString::fromStdString(FormatFixed(ContinuumIntensityReadout(y), 8, 2)));
}

void frmPlot_Continuum::Combo1_Click() {
  const int index = Combo1->currentIndex();
  // Index 0 to 3 gives power 2 to 5. The range test skips the -1 that an emptied list reports.
  if (index >= 0 && index <= 3) ContPower = static_cast<int16_t>(2 + index);
}

// Stores 0 for Auto and -1 for Manual; Form_Load takes a nonzero value back to the second button.
void frmPlot_Continuum::Option1_Click(int index) { ContManual = static_cast<int16_t>(-index); }

void frmPlot_Continuum::Command1_Click() {
  if (ContinuumNeedsMorePoints()) {
    ShowMessage(this, QString::fromStdString(TooFewPointsMessage(ContPower)));
    return;
  }
  FitContinuum();
}

void frmPlot_Continuum::Command2_Click() { ShowMessage(this, QString::fromLatin1(kEditPointsMessage)); }

void frmPlot_Continuum::Command3_Click() {
  // Emptied before the replot, which clears the canvas and so removes the rings and the curve as
  // well.
  ContSampleCount = 0;
  ContFitted = kFalse;
  PlotContinuum();
}

void frmPlot_Continuum::Command4_Click() {
  if (!ContinuumFitted()) return;
  // A refused division leaves the samples and the picture as they were.
  if (!NormalizeContinuum()) return;
  ContSampleCount = 0;
  ContFitted = kTrue;
}

void frmPlot_Continuum::Command5_Click() {
  // Only a backup of the present spectrum is put back.
  if (!RevertSpectrum()) return;
  ContSampleCount = 0;
  ContFitted = kFalse;
  PlotContinuum();
}

// The main window's button is enabled with or without a fit; only the "DONE!" text depends on one.
void frmPlot_Continuum::Command6_Click() {
  ContSampleCount = 0;
  ui().SetEnabled("frmMain", "Command9", true);
  if (ContinuumFitted()) ui().SetText("frmMain", "Label27", "DONE!");
  HideForm();
}

void frmPlot_Continuum::mPrintSetup_Click() { PrintSetup(this); }

void frmPlot_Continuum::mPrint_Click() { PrintWindow(this); }

void frmPlot_Continuum::mExit_Click() { HideForm(); }

// ---- Module-level routines -------------------------------------------------------------------

void PlotContinuum() {
  // The axes are computed before the drawing below, which relies on them.
  SetContinuumAxes();
  ContPlotBusy = kTrue;
  frmPlot_Continuum* w = Window();
  if (!w) {
    ContPlotBusy = kFalse;
    return;
  }
  // The load clears the flag; the resize that the first show delivers must still be skipped.
  ContPlotBusy = kTrue;
  w->ShowForm();
  w->Canvas()->Clear();
  ContPlotBusy = kFalse;
  // Passes a count and a reader into slot 3 instead of a copy of the spectrum. The names in the
  // title come from slot 0.
  const Samples spectrum{ContinuumN0(), [](int i) { return Spec[3][i]; }};
  DrawPlotFrame(*w->Canvas(), ContinuumRecord(), ContFormHeight, kContinuumFrame, spectrum);
  w->setWindowTitle(QStringLiteral("File:  ") + EngineText(SlotFileName[0]) + QStringLiteral("     Object:  ") +
                    EngineText(ObjectName[0]));
}

void FitContinuum() {
  frmPlot_Continuum* w = Window();
  if (!w) return;
  // Manual mode skips the sampling and fits the clicked points; in Auto mode a failed sampling
  // ends the routine before anything is drawn.
  if (!ContManual && !SampleContinuumAuto(w->IntervalText().toStdString())) return;
  TwipCanvas& c = *w->Canvas();
  c.SetColor(0, 0, 255);
  if (!FitContinuumSamples()) return;
  // The curve is a chain of straight lines through the fit at every pixel: for 3 pixels, 1 to 2
  // and then 2 to 3. Each end point becomes the next start.
  double x0 = ContinuumXToScreen(1), y0 = ContinuumYToScreen(ContinuumFit(1));
  const int n = ContinuumN0();
  for (int p = 2; p <= n; ++p) {
    const double x = ContinuumXToScreen(p), y = ContinuumYToScreen(ContinuumFit(p));
    c.Line(x0, y0, x, y);
    x0 = x;
    y0 = y;
  }
}

bool NormalizeContinuum() {
  if (!NormalizeSpectrum()) return false;
  PlotContinuum();
  return true;
}

void DrawContinuumPoints() {
  CurrentSlot = 3;
  frmPlot_Continuum* w = Window();
  if (!w) return;
  for (int k = 1; k <= ContSampleCount; ++k) w->MarkPoint(k, true);
}

}  // namespace tolmek
