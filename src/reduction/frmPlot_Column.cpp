/*
 * Runs the column plot window: builds its controls, turns their events into changes of the shared
 * selection state, and draws through the column plot routines onto its canvas. A new column or
 * scale is stored first, then PlotColumn sets the axes from that state and redraws. ColPlotBusy is
 * held meanwhile, so that scroll and resize events set off by the plot do not start another. The
 * cross-hair is wiped by painting it white at LastMouseX, LastMouseY and repainting the plot, so
 * those two must keep the position last drawn.
 */
#include "reduction/frmPlot_Column.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>

#include "base/convert.h"
#include "core/frame_extent.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "platform/control_table.h"
#include "platform/controls.h"
#include "platform/engine_text.h"
#include "platform/messagebox.h"
#include "platform/plotmenu.h"
#include "reduction/background.h"
#include "reduction/column_plot.h"
#include "viewers/printing.h"

namespace tolmek {

namespace {

// Whether the blue cross-hair is on the plot now.
bool crossHairShown = false;

// Tells when the pointer has left the plot for good: a leave event of the canvas, or the pointer
// entering or moving over one of the controls that stand on it (the canvas hears nothing then).
class PointerWatcher : public QObject {
 public:
  PointerWatcher(QObject* parent, QWidget* canvas, std::function<void()> left)
      : QObject(parent), canvas_(canvas), left_(std::move(left)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type t = e->type();
    // On the canvas only a leave counts; on a control, entering or moving does. Returning false
    // lets the event go on to its target.
    if (watched == canvas_ ? t == QEvent::Leave : t == QEvent::Enter || t == QEvent::MouseMove) left_();
    return false;
  }

 private:
  QWidget* canvas_;
  std::function<void()> left_;
};

// The cross-hair drawn last goes in white, and what it crossed is painted again.
void EraseCrossHair(TwipCanvas& s) {
  if (!crossHairShown) return;
  // Cleared first, so that further events over the controls return at once and cause no more
  // repainting.
  crossHairShown = false;
  s.SetColor(255, 255, 255);
  DrawCrossHair(s, ColumnRecord(), LastMouseX, LastMouseY);
  RedrawColumnPlot();
}

// The order matters: the index of an entry is the value Combo1_Click stores in BgPower.
const char* const kPowers[] = {"Power 0 - Median (Horiz.)", "Power 1 - Line with slope", "Power 2 - Parabolic",
                               "Power 3 - Cubic"};

const char* const kNoFit = "Background fit was not done.  Fit background or press 'Cancel'.";

frmPlot_Column* Window() { return static_cast<frmPlot_Column*>(FindForm(QString::fromLatin1(frmPlot_Column::kName))); }

TwipCanvas* ColumnCanvas() {
  frmPlot_Column* w = Window();
  return w ? w->Canvas() : nullptr;
}

// The file name and the object name may come in different encodings: each is taken on its own.
QString CaptionText() {
  return QStringLiteral("Plot Column   File: ") + EngineText(SlotFileName[0]) + QStringLiteral("   Object: ") +
         EngineText(ObjectName[0]);
}

}  // namespace

// ---- Plot -----------------------------------------------------------------------------------

void PlotColumn() {
  // Comes first because it holds CurCol to the frame, and SyncScrollBar passes CurCol to the bar.
  // A frame of one row ends here with no window loaded.
  if (!SetColumnXAxis()) return;
  ColPlotBusy = kTrue;
  auto* w = static_cast<frmPlot_Column*>(LoadForm(QString::fromLatin1(frmPlot_Column::kName)));
  if (!w) {
    ColPlotBusy = kFalse;
    return;
  }
  w->SyncScrollBar();
  // Set after the bar has been synchronised, since its change handler may store another CurCol and
  // the Auto scale depends on the column.
  SetColumnYAxis();
  w->ShowForm();
  DrawColumnPlot(*w->Canvas());
  ColPlotBusy = kFalse;
}

void RedrawColumnPlot() {
  if (TwipCanvas* s = ColumnCanvas()) RepaintColumnPlot(*s);
}

void DrawApertureMark(int red, int green, int blue) {
  if (TwipCanvas* s = ColumnCanvas()) DrawApertureMark(*s, red, green, blue);
}

void DrawBgMark1(int red, int green, int blue) {
  if (TwipCanvas* s = ColumnCanvas()) DrawBgMark1(*s, red, green, blue);
}

void DrawBgMark2(int red, int green, int blue) {
  if (TwipCanvas* s = ColumnCanvas()) DrawBgMark2(*s, red, green, blue);
}

void DrawBackgroundFit(int red, int green, int blue) {
  if (TwipCanvas* s = ColumnCanvas()) DrawBackgroundFit(*s, red, green, blue);
}

// ---- The window ------------------------------------------------------------------------------

frmPlot_Column::frmPlot_Column() : Form(QString::fromLatin1(kName), new TwipCanvas) {
  canvas_ = static_cast<TwipCanvas*>(Form::Surface());
  SetWindowFont(this, 8);
  BuildControls();
  BuildMenus();
  HookCanvasMouse(canvas_, this);
  auto* watcher = new PointerWatcher(this, canvas_, [this] { EraseCrossHair(*canvas_); });
  canvas_->installEventFilter(watcher);
  // Only children that exist now get the filter, so BuildControls has to come before; a control
  // added later would need its own.
  for (QWidget* control : canvas_->findChildren<QWidget*>()) control->installEventFilter(watcher);
}

void frmPlot_Column::BuildControls() {
  using K = ControlKind;
  const auto on = HandlersOf(this);
  // Every control but the instruction line stands a fixed distance above the stored height.
  controls_ = BuildControlTable(
      canvas_,
      {
          {K::kLabel, "Label16",
           " Left-click to select range for aperture; Right-click to select each range for background fitting.", 840,
           0, 10860, 255},
          {K::kLabel, "Label5", "Row", 120, 0, 495, 255, {}, {}, 1500},
          {K::kReadOut, "Label7", "", 600, 0, 495, 255, {}, {}, 1500},
          {K::kLabel, "Label12", "Col", 1320, 0, 495, 255, {}, {}, 1500},
          {K::kReadOut, "Label13", "", 1800, 0, 495, 255, {}, {}, 1500},
          {K::kLabel, "Label15", "Apertures", 4920, 0, 975, 255, {}, {}, 1500},
          {K::kLabel, "Label9", "Pix val.", 120, 0, 735, 255, {}, {}, 1200},
          {K::kReadOut, "Label10", "", 960, 0, 975, 255, {}, {}, 1200},
          {K::kLabel, "Label11", "V.Scale:", 2160, 0, 735, 255, {}, {}, 1200},
          {K::kScrollBar, "HScroll1", "", 2400, 0, 2295, 255, on(&frmPlot_Column::HScroll1_Change), {}, 1500},
          {K::kComboBoxAnyChange, "Combo1", "", 6120, 0, 2535, 315, on(&frmPlot_Column::Combo1_Click), {}, 1650},
          {K::kOption, "Option1", "Fixed", 3000, 0, 855, 255, on(&frmPlot_Column::Option1_Click), {}, 1200},
          {K::kOption, "Option2", "Auto", 3840, 0, 855, 255, on(&frmPlot_Column::Option2_Click), {}, 1200},
          {K::kButton, "Command3", "Clear", 5040, 0, 735, 375, on(&frmPlot_Column::Command3_Click), {}, 1250},
          {K::kButton, "Command2", "Fit Background", 6120, 0, 1695, 375, on(&frmPlot_Column::Command2_Click), {}, 1250},
          {K::kButton, "Command1", "Clear", 7920, 0, 735, 375, on(&frmPlot_Column::Command1_Click), {}, 1250},
          {K::kButton, "Command4", "OK", 8880, 0, 975, 375, on(&frmPlot_Column::Command4_Click), {}, 1400},
          {K::kButton, "Command5", "Cancel", 9960, 0, 975, 375, on(&frmPlot_Column::Command5_Click), {}, 1250},
      });
  Label7 = controls_.Get<QLabel>("Label7");
  Label10 = controls_.Get<QLabel>("Label10");
  Label13 = controls_.Get<QLabel>("Label13");
  HScroll1 = controls_.Get<QScrollBar>("HScroll1");
  Combo1 = controls_.Get<QComboBox>("Combo1");
  Option1 = controls_.Get<QRadioButton>("Option1");
  Option2 = controls_.Get<QRadioButton>("Option2");
}

void frmPlot_Column::BuildMenus() {
  AddPlotFileMenu(
      this, [this] { mPrintSetup_Click(); }, [this] { mPrint_Click(); }, [this] { mExit_Click(); });
}

// Measures from the stored height, so StoreGeometry has to run before it when the size has
// changed.
void frmPlot_Column::Layout() { controls_.Layout(ColFormHeight); }

void frmPlot_Column::StoreGeometry() { Form::StoreGeometry(ColFormLeft, ColFormTop, ColFormWidth, ColFormHeight); }

void frmPlot_Column::SyncScrollBar() {
  // The range is touched only for a frame the bar has not seen. It comes before the value, since
  // Qt holds a value to the range present: with a maximum of 100, asking for 400 gives 100.
  if (scrollGeneration_ != FrameGeneration) {
    scrollGeneration_ = FrameGeneration;
    // Runs the change handler when the value has to come down; the plot is busy, so it does
    // not replot.
    HScroll1->setMaximum(std::max(1, FrameCols()));
  }
  if (HScroll1->value() != CurCol) HScroll1->setValue(CurCol);
}

void frmPlot_Column::Form_Load() {
  crossHairShown = false;
  Move(ColFormLeft, ColFormTop, ColFormWidth, ColFormHeight);
  for (int i = 0; i < 4; ++i) Combo1->addItem(QString::fromLatin1(kPowers[i]));
  Combo1->setCurrentIndex(0);
  BgPower = 0;
  {
    // Signals are held back so that the half-built range does not run HScroll1_Change. The maximum
    // goes before the value: against Qt's default of 99 a column of 400 would be cut to 99.
    const QSignalBlocker block(HScroll1);
    HScroll1->setMaximum(std::max(1, FrameCols()));
    HScroll1->setMinimum(1);
    HScroll1->setValue(CurCol);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(10);
  }
  // Marks the bar as fitted to this frame, so SyncScrollBar leaves its range alone until the
  // generation changes.
  scrollGeneration_ = FrameGeneration;
  // What the change handler does while a plot is on its way.
  CurCol = static_cast<int16_t>(HScroll1->value());
  Label13->setText(QString::fromStdString(TrimmedTextForm(CurCol)));
  {
    // Both option handlers can start a plot, so their signals are blocked and ColFixedScale is set
    // by hand below.
    const QSignalBlocker block1(Option1), block2(Option2);
    Option1->setChecked(false);
    Option2->setChecked(true);
  }
  ColFixedScale = kFalse;
  setWindowTitle(CaptionText());
  Layout();
}

void frmPlot_Column::Form_Resize() {
  // Showing the window from PlotColumn can itself bring a resize event, and a minimised window has
  // no size worth storing.
  if (ColPlotBusy || isMinimized()) return;
  StoreGeometry();
  canvas_->Clear();
  PlotColumn();
  Layout();
}

void frmPlot_Column::Form_Unload() { StoreGeometry(); }

// ---- Handlers --------------------------------------------------------------------------------

void frmPlot_Column::Form_MouseDown(int button, int, double x, double y) {
  // The left click takes the texts the last pointer move wrote, so its row is the one the user
  // sees; the right click works from the position itself.
  if (button == 1)
    ColumnLeftClick(*canvas_, Label7->text().toStdString(), Label10->text().toStdString());
  else if (button == 2)
    ColumnRightClick(*canvas_, x, y);
}

void frmPlot_Column::Form_MouseMove(int, int, double x, double y) {
  TwipCanvas& s = *canvas_;
  const bool inside = ApplyPointerRule(s, ColumnRecord(), x, y);
  // The old cross-hair goes white, the new one is drawn, and the repaint then mends what the white
  // lines crossed. Outside the box only the wiping is done, and the read-outs keep their last
  // texts.
  s.SetColor(255, 255, 255);
  DrawCrossHair(s, ColumnRecord(), LastMouseX, LastMouseY);
  if (inside) {
    s.SetColor(0, 0, 255);
    DrawCrossHair(s, ColumnRecord(), x, y);
  }
  crossHairShown = inside;
  RedrawColumnPlot();
  if (inside) {
    Label7->setText(QString::fromStdString(ColumnRowReadout(x)));
    Label10->setText(QString::fromStdString(ColumnValueReadout(y)));
  }
  LastMouseX = x;
  LastMouseY = y;
}

// Qt gives index -1 when no entry is chosen; that is stored as 0, the median.
void frmPlot_Column::Combo1_Click() { BgPower = static_cast<int16_t>(std::max(0, Combo1->currentIndex())); }

void frmPlot_Column::HScroll1_Change() {
  CurCol = static_cast<int16_t>(HScroll1->value());
  Label13->setText(QString::fromStdString(TrimmedTextForm(CurCol)));
  // When PlotColumn itself moves the bar, the plot is already on its way, so only the column is
  // taken over.
  if (!ColPlotBusy) PlotColumn();
}

void frmPlot_Column::Option1_Click() {
  ColFixedScale = kTrue;
  PlotColumn();
}

void frmPlot_Column::Option2_Click() {
  ColFixedScale = kFalse;
  if (!ColPlotBusy) PlotColumn();
}

void frmPlot_Column::Command1_Click() {
  ClearColumnRanges();
  ui().SetText("frmMain", "Label25", "");
  PlotColumn();
}

void frmPlot_Column::Command3_Click() {
  BgFitted = kFalse;
  ui().SetText("frmMain", "Label25", "");
  PlotColumn();
}

void frmPlot_Column::Command2_Click() {
  if (ColumnRangesComplete()) {
    if (FitBackground()) DrawBackgroundFit(0, 255, 0);
  } else {
    ShowMessage(this, QString::fromLatin1(kSetApertures));
  }
}

void frmPlot_Column::Command4_Click() {
  // Refuses with the window left open, so that the button on frmMain is not enabled without a fit.
  if (BgFitted != kTrue) {
    ShowMessage(this, QString::fromLatin1(kNoFit));
    return;
  }
  ui().SetEnabled("frmMain", "Command5", true);
  ui().SetText("frmMain", "Label25", "DONE!");
  HideForm();
}

void frmPlot_Column::Command5_Click() {
  CancelColumnRanges();
  HideForm();
}

void frmPlot_Column::mPrintSetup_Click() { PrintSetup(this); }

void frmPlot_Column::mPrint_Click() { PrintWindow(this); }

// Leaves the ranges and the fit as they are, unlike Command5_Click, and does not ask for a fit as
// Command4_Click does.
void frmPlot_Column::mExit_Click() { HideForm(); }

}  // namespace tolmek
