/*
 * Runs the row window: handlers change the row, the zoom range or the zap selection through
 * row_plot.h and the store, then have PlotRow draw the result. PlotRow first asks whether the row
 * can be drawn, then loads the window if needed, brings the scroll bars into line and draws.
 * Setting a scroll bar from code runs its change routine, so RowPlotBusy is raised where that must
 * not start another plot, and helpers put back the value they found because they may run inside
 * PlotRow. FrameGeneration tells the window when its row range belongs to an earlier frame.
 */
#include "reduction/frmPlot_Row.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "base/convert.h"
#include "core/format.h"
#include "core/frame_extent.h"
#include "core/plotframe.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "platform/control_table.h"
#include "platform/controls.h"
#include "platform/engine_text.h"
#include "platform/plotmenu.h"
#include "reduction/row_plot.h"
#include "viewers/printing.h"

namespace tolmek {

namespace {

// Only looks the window up and does not load it, so it gives null before the first plot. PlotRow
// is the one place here that loads it.
frmPlot_Row* Window() { return static_cast<frmPlot_Row*>(FindForm(QString::fromLatin1(frmPlot_Row::kName))); }

// The file name and the object name may come in different encodings: each is taken on its own.
QString CaptionText() {
  return QStringLiteral("Plot Row   File: ") + EngineText(SlotFileName[0]) + QStringLiteral("   Object: ") +
         EngineText(ObjectName[0]);
}

QString IntegerText(double v) { return QString::fromStdString(TrimmedTextForm(v)); }

}  // namespace

// ---- Plot -----------------------------------------------------------------------------------

void PlotRow() {
  // Decided before the window is loaded, so a first row that is refused opens no window.
  switch (PrepareRowPlot()) {
    case RowPlotChoice::kNothing:
      return;
    case RowPlotChoice::kRefused:
      // Back on the last row drawn: the row scroll bar follows, and when its value changes its
      // routine draws that row again. Without such a row nothing new is shown.
      if (frmPlot_Row* w = Window(); w && LastRowInFrame()) w->SetRowScrollValue(LastRow);
      return;
    case RowPlotChoice::kDraw:
      break;
  }
  // Silences the row scroll bar and the resize during the load and the first show, which would
  // otherwise call PlotRow again from inside itself. Form_Load restores this value instead of
  // clearing it, so it still holds at ShowForm.
  RowPlotBusy = kTrue;
  auto* w = static_cast<frmPlot_Row*>(LoadForm(QString::fromLatin1(frmPlot_Row::kName)));
  if (!w) {
    RowPlotBusy = kFalse;
    return;
  }
  // A first load sets the zoom to the whole row.
  SetRowXAxis();
  // The range goes before the value, because a scroll bar holds its value to its range: with a
  // maximum of 50 left from a smaller frame, row 80 would end up as 50.
  w->SyncRowScrollBar();
  w->ShowRowNumber();
  w->ShowForm();
  DrawPlotFrame(*w->Canvas(), RowRecord(), RowFormHeight, kRowFrame, RowSamples());
  w->PlotDrawn();
  // Recorded only after a plot was really drawn, since this is the row that a refused one falls
  // back to.
  LastRow = CurRow;
  RowPlotBusy = kFalse;
}

void RedrawRowPlot() {
  // A blank plot has no axes of this frame to draw with.
  if (frmPlot_Row* w = Window(); w && w->ShowsPlot()) RedrawRowPlot(*w->Canvas());
}

// The shared selection and zoom state is reset even when the window is not loaded; only the
// blanking needs it.
void ForgetRowPlot() {
  ZapSelected = kFalse;
  EmptyZapRange();
  ZoomFirstPending = kTrue;
  if (frmPlot_Row* w = Window()) w->BlankPlot();
}

// ---- The window ------------------------------------------------------------------------------

frmPlot_Row::frmPlot_Row() : Form(QString::fromLatin1(kName), new TwipCanvas) {
  canvas_ = static_cast<TwipCanvas*>(Form::Surface());
  SetWindowFont(this, 8);
  BuildControls();
  BuildMenus();
  HookCanvasMouse(canvas_, this);
}

void frmPlot_Row::BuildControls() {
  using K = ControlKind;
  const auto on = HandlersOf(this);
  // Below the plot every control stands a fixed distance above the stored height; the two
  // options keep their place below the visible part of the window, and nothing reads them.
  controls_ = BuildControlTable(
      canvas_,
      {
          {K::kLabel, "Label16", " Left-click to select range for zoom; Right-click to select pixels to zap.", 840, 0,
           8175, 255},
          {K::kLabel, "Label5", "Row", 480, 0, 495, 255, {}, {}, 1300},
          {K::kReadOut, "Label7", "", 480, 0, 495, 255, {}, {}, 1100},
          {K::kLabel, "Label12", "Col", 1320, 0, 495, 255, {}, {}, 1300},
          {K::kReadOut, "Label13", "", 1320, 0, 495, 255, {}, {}, 1100},
          {K::kLabel, "Label9", "Pix val.", 1920, 0, 855, 255, {}, {}, 1300},
          {K::kReadOut, "Label10", "", 1920, 0, 855, 255, {}, {}, 1100},
          {K::kLabel, "Label11", "Zoom", 3000, 0, 735, 255, {}, {}, 1400},
          {K::kLabel, "Label14", "Mean of ..", 6000, 0, 735, 255, {}, {}, 1350},
          {K::kVScrollBar, "VScroll1", "", 120, 0, 255, 1095, on(&frmPlot_Row::VScroll1_Change), {}, 1900},
          {K::kScrollBar, "HScroll1", "", 3840, 0, 1935, 255, on(&frmPlot_Row::HScroll1_Change), {}, 1400},
          {K::kTextBox, "Text1", "3", 6000, 0, 735, 285, {}, {}, 1100},
          {K::kButton, "Command1", "IN", 3000, 0, 735, 375, on(&frmPlot_Row::Command1_Click), {}, 1150},
          {K::kButton, "Command2", "Out", 3840, 0, 615, 255, on(&frmPlot_Row::Command2_Click), {}, 1050},
          {K::kButton, "Command3", "Full row", 4560, 0, 1215, 255, on(&frmPlot_Row::Command3_Click), {}, 1050},
          {K::kButton, "Command4", "ZAP!", 6960, 0, 855, 615, on(&frmPlot_Row::Command4_Click), {}, 1400},
          {K::kButton, "Command5", "Deselect", 7920, 0, 975, 255, on(&frmPlot_Row::Command5_Click), {}, 1400},
          {K::kButton, "Command6", "Undo", 7920, 0, 975, 255, on(&frmPlot_Row::Command6_Click), {}, 1050},
          {K::kButton, "Command7", "Return", 9000, 0, 1095, 615, on(&frmPlot_Row::Command7_Click), {}, 1400},
          {K::kOption, "Option1", "Fixed", 3000, 11040, 855, 255},
          {K::kOption, "Option2", "Auto", 3840, 11040, 855, 255},
      });
  Label7 = controls_.Get<QLabel>("Label7");
  Label10 = controls_.Get<QLabel>("Label10");
  Label13 = controls_.Get<QLabel>("Label13");
  Text1 = controls_.Get<QLineEdit>("Text1");
  HScroll1 = controls_.Get<QScrollBar>("HScroll1");
  VScroll1 = controls_.Get<QScrollBar>("VScroll1");
}

void frmPlot_Row::BuildMenus() {
  AddPlotFileMenu(
      this, [this] { PrintSetup(this); }, [this] { PrintWindow(this); }, [this] { mExit_Click(); });
  QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
  options->setObjectName(QStringLiteral("mOptions"));
  mRestoreAfterZap = options->addAction(QStringLiteral("Full Row after Zap"));
  mRestoreAfterZap->setObjectName(QStringLiteral("mRestoreAfterZap"));
  mRestoreAfterZap->setCheckable(true);
  // Qt emits triggered on the user's choice but not on setChecked, so setting the tick in
  // Form_Load does not flip the stored option.
  connect(mRestoreAfterZap, &QAction::triggered, this, [this] { mRestoreAfterZap_Click(); });
}

void frmPlot_Row::Layout() { controls_.Layout(RowFormHeight); }

void frmPlot_Row::StoreGeometry() { Form::StoreGeometry(RowFormLeft, RowFormTop, RowFormWidth, RowFormHeight); }

// Applies only the groups that the flags mark as present. The range comes before the value, which
// would otherwise be held to the old limits. Narrowing the range can itself move the value and so
// run the change routine.
void frmPlot_Row::ApplyZoomScroll(const ZoomScroll& s) {
  if (s.range) {
    HScroll1->setMinimum(s.min);
    HScroll1->setMaximum(s.max);
  }
  if (s.steps) {
    HScroll1->setSingleStep(s.small);
    HScroll1->setPageStep(s.large);
  }
  if (s.value) HScroll1->setValue(s.val);
}

// Does nothing while the frame is the one the range was set for. Lowering the maximum can move the
// value, say from 80 to 50 when a frame of 50 rows follows, and that change must not plot. With no
// rows the maximum stays at 1.
void frmPlot_Row::SyncRowScrollBar() {
  if (rowGeneration_ == FrameGeneration) return;
  rowGeneration_ = FrameGeneration;
  const int16_t was = RowPlotBusy;
  RowPlotBusy = kTrue;
  VScroll1->setMaximum(std::max(1, FrameRows()));
  RowPlotBusy = was;
}

void frmPlot_Row::ShowRowNumber() {
  const int16_t was = RowPlotBusy;
  RowPlotBusy = kTrue;
  VScroll1->setValue(CurRow);
  RowPlotBusy = was;
  // Written here because the change routine, silenced above, returns before it updates the
  // read-out.
  Label7->setText(IntegerText(CurRow));
}

// Unlike ShowRowNumber, this leaves the change routine free to run. If row 12 is refused after row
// 11 was drawn, the bar goes from 12 to 11, and VScroll1_Change sets CurRow to 11 and plots it.
void frmPlot_Row::SetRowScrollValue(int value) {
  SyncRowScrollBar();
  VScroll1->setValue(value);
}

void frmPlot_Row::BlankPlot() {
  // Lowered first, so that a mouse move over the blank canvas redraws nothing.
  showsPlot_ = false;
  canvas_->Clear();
  for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label6", "Label8"})
    if (auto* label = canvas_->findChild<QLabel*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)) label->clear();
  // The scroll bars' routines set off here must not plot.
  const int16_t was = RowPlotBusy;
  RowPlotBusy = kTrue;
  SyncRowScrollBar();
  ApplyZoomScroll(ZoomScrollAtLoad());
  // Set after the scroll bar's load settings, so a change routine they run cannot leave other
  // columns behind, and before the steps are worked out.
  ZoomFirstCol = 1;
  ZoomLastCol = static_cast<int16_t>(FrameCols());
  ApplyZoomScroll(ZoomScrollSteps());
  RowPlotBusy = was;
}

void frmPlot_Row::DrawZapMarks() {
  canvas_->SetColor(0, 0, 255);
  for (int16_t x : {ZapMarkLeft(), ZapMarkRight()}) canvas_->Line(x, RowTop, x, RowBottom);
}

void frmPlot_Row::Form_Load() {
  // The scroll bars' routines set off by the settings below must not plot.
  const int16_t was = RowPlotBusy;
  RowPlotBusy = kTrue;
  EmptyZapRangeAtLoad();
  mRestoreAfterZap->setChecked(FullRowAfterZap != 0);
  Move(RowFormLeft, RowFormTop, RowFormWidth, RowFormHeight);
  // Limits before value, so that CurRow is not held to the scroll bar's default range.
  VScroll1->setMaximum(std::max(1, FrameRows()));
  VScroll1->setMinimum(1);
  VScroll1->setValue(CurRow);
  VScroll1->setSingleStep(1);
  VScroll1->setPageStep(5);
  // Marks the range as current, so the SyncRowScrollBar call that follows in PlotRow has nothing
  // to do.
  rowGeneration_ = FrameGeneration;
  ApplyZoomScroll(ZoomScrollAtLoad());
  ZoomFirstCol = 1;
  ZoomLastCol = static_cast<int16_t>(FrameCols());
  ApplyZoomScroll(ZoomScrollSteps());
  ZoomFirstPending = kTrue;
  setWindowTitle(CaptionText());
  Layout();
  Label7->setText(IntegerText(CurRow));
  RowPlotBusy = was;
}

void frmPlot_Row::Form_Resize() {
  // A minimized window is skipped so that its geometry does not replace the stored one.
  if (RowPlotBusy || isMinimized()) return;
  StoreGeometry();
  canvas_->Clear();
  PlotRow();
  Layout();
}

void frmPlot_Row::Form_Unload() {
  EmptyZapRange();
  ZapSelected = kFalse;
  StoreGeometry();
}

// ---- Handlers --------------------------------------------------------------------------------

void frmPlot_Row::Form_MouseDown(int button, int, double x, double y) {
  // The first left click of a pair only leaves a red line where it fell; the second one zooms, and
  // the replot on a cleared canvas takes that line away.
  if (button == 1) {
    switch (RowZoomClick(RowScreenToX(x))) {
      case ZoomClick::kMarked:
        canvas_->SetColor(255, 0, 0);
        canvas_->Line(x, RowTop, x, RowBottom);
        break;
      case ZoomClick::kZoomed:
        ApplyZoomScroll(ZoomScrollSteps());
        canvas_->Clear();
        PlotRow();
        break;
      case ZoomClick::kIgnored:
        break;
    }
  } else if (button == 2) {
    // The pointer's own position, not a read-out left from an earlier move.
    if (!RowZapClick(x, y)) return;
    PlotRow();
    // Drawn after the plot so that the marks lie on top of it.
    DrawZapMarks();
  }
}

void frmPlot_Row::Form_MouseMove(int, int, double x, double y) {
  if (ApplyPointerRule(*canvas_, RowRecord(), x, y)) {
    Label13->setText(IntegerText(RowPointerColumn(x)));
    Label10->setText(QString::fromStdString(FormatFixed(RowScreenToY(y), 8, 2)));
  } else {
    // Outside the box the last cross hair is painted over in white, which also cuts into the plot,
    // so the plot is drawn again over it.
    canvas_->SetColor(255, 255, 255);
    DrawCrossHair(*canvas_, RowRecord(), LastMouseX, LastMouseY);
    RedrawRowPlot();
  }
  // Updated last, because the erasing above needs the position of the previous event.
  LastMouseX = x;
  LastMouseY = y;
}

void frmPlot_Row::Command1_Click() {
  ZoomScroll s;
  // Zooming in can be refused, and then the scroll bar and the picture stay as they are; "Out" and
  // "Full row" have no such exit.
  if (!ZoomIn(s)) return;
  ApplyZoomScroll(s);
  canvas_->Clear();
  PlotRow();
}

void frmPlot_Row::Command2_Click() {
  ZoomScroll s;
  ZoomOut(s);
  ApplyZoomScroll(s);
  canvas_->Clear();
  PlotRow();
}

void frmPlot_Row::Command3_Click() {
  ZoomScroll s;
  ZoomFullRow(s);
  ApplyZoomScroll(s);
  PlotRow();
}

void frmPlot_Row::Command4_Click() {
  // ZapSelection may change the width it is given. The text box then shows the width as changed,
  // even when nothing was zapped.
  std::string width = Text1->text().toStdString();
  const bool zapped = ZapSelection(width);
  if (QString::fromStdString(width) != Text1->text()) Text1->setText(QString::fromStdString(width));
  if (!zapped) return;
  canvas_->Clear();
  PlotRow();
  // The zoomed row has already been plotted at this point; the option adds a second plot of the
  // whole row.
  if (FullRowAfterZap) Command3_Click();
}

void frmPlot_Row::Command5_Click() {
  ZoomFirstPending = kTrue;
  EmptyZapRange();
  ZapSelected = kFalse;
  PlotRow();
}

void frmPlot_Row::Command6_Click() {
  UndoZap();
  // Repaints with the axes of the last plot, so the zoom and the scale stay put.
  RedrawRowPlot();
}

// Drops the zap selection before hiding, whereas mExit_Click hides the window and leaves the
// selection alone.
void frmPlot_Row::Command7_Click() {
  ZapSelected = kFalse;
  EmptyZapRange();
  HideForm();
}

void frmPlot_Row::HScroll1_Change() {
  if (ZoomScrolled(HScroll1->value())) PlotRow();
}

void frmPlot_Row::VScroll1_Change() {
  if (RowPlotBusy) return;
  const int rows = FrameRows();
  // The bar can stand beyond the present frame: at 120 with 100 rows it is set to 100, and the
  // nested call stores that row and plots it. Without rows this step is skipped.
  if (rows >= 1 && VScroll1->value() > rows) {
    VScroll1->setValue(rows);  // its own change runs the rest
    return;
  }
  CurRow = static_cast<int16_t>(std::max(1, VScroll1->value()));
  Label7->setText(IntegerText(CurRow));
  if (!RowPlotBusy) PlotRow();
}

void frmPlot_Row::mExit_Click() { HideForm(); }

void frmPlot_Row::mRestoreAfterZap_Click() {
  // The stored option decides, and the tick is then set to match it, whatever Qt did to the tick
  // on the click.
  FullRowAfterZap = FullRowAfterZap ? kFalse : kTrue;
  mRestoreAfterZap->setChecked(FullRowAfterZap != 0);
}

}  // namespace tolmek
