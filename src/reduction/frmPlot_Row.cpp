#include "reduction/frmPlot_Row.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "base/convert.h"
#include "core/format.h"
#include "core/frame_extent.h"
#include "core/plotframe.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "platform/controls.h"
#include "platform/plotmenu.h"
#include "reduction/row_plot.h"
#include "platform/engine_text.h"
#include "viewers/printing.h"

namespace tolmek {

namespace {

// Controls below the plot: design Left, Width, Height, and Top as an offset from the stored
// window height.
struct ControlPlace {
  const char* name;
  int left, width, height, fromBottom;
};

constexpr ControlPlace kPlaces[] = {
    {"VScroll1", 120, 255, 1095, 1900},  {"Label11", 3000, 735, 255, 1400},  {"HScroll1", 3840, 1935, 255, 1400},
    {"Command4", 6960, 855, 615, 1400},  {"Command5", 7920, 975, 255, 1400}, {"Command7", 9000, 1095, 615, 1400},
    {"Label14", 6000, 735, 255, 1350},   {"Label5", 480, 495, 255, 1300},    {"Label12", 1320, 495, 255, 1300},
    {"Label9", 1920, 855, 255, 1300},    {"Command1", 3000, 735, 375, 1150}, {"Label7", 480, 495, 255, 1100},
    {"Label13", 1320, 495, 255, 1100},   {"Label10", 1920, 855, 255, 1100},  {"Text1", 6000, 735, 285, 1100},
    {"Command2", 3840, 615, 255, 1050},  {"Command3", 4560, 1215, 255, 1050}, {"Command6", 7920, 975, 255, 1050},
};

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
  RowPlotBusy = kTrue;
  auto* w = static_cast<frmPlot_Row*>(LoadForm(QString::fromLatin1(frmPlot_Row::kName)));
  if (!w) {
    RowPlotBusy = kFalse;
    return;
  }
  // A first load sets the zoom to the whole row.
  RowXMin = ZoomFirstCol - 1;
  RowXMax = ZoomLastCol;
  RowXSpan = RowXMax - RowXMin;
  w->SyncRowScrollBar();
  w->ShowRowNumber();
  w->ShowForm();
  DrawPlotFrame(*w->Canvas(), RowRecord(), RowFormHeight, kRowFrame, RowSamples());
  LastRow = CurRow;
  RowPlotBusy = kFalse;
}

void RedrawRowPlot() {
  if (frmPlot_Row* w = Window()) RedrawRowPlot(*w->Canvas());
}

// ---- The window ------------------------------------------------------------------------------

frmPlot_Row::frmPlot_Row() : Form(QString::fromLatin1(kName), new TwipCanvas) {
  canvas_ = static_cast<TwipCanvas*>(Form::Surface());
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  setFont(font);
  BuildControls();
  BuildMenus();
  canvas_->OnMouseDown([this](int b, int s, double x, double y) { Form_MouseDown(b, s, x, y); });
  canvas_->OnMouseMove([this](int b, int s, double x, double y) { Form_MouseMove(b, s, x, y); });
}

void frmPlot_Row::BuildControls() {
  QWidget* s = canvas_;
  auto* instructions =
      NewLabel(s, "Label16", " Left-click to select range for zoom; Right-click to select pixels to zap.", false);
  Form::Place(instructions, 840, 0, 8175, 255);

  NewLabel(s, "Label5", "Row", false);
  Label7 = NewLabel(s, "Label7", "", true);
  NewLabel(s, "Label12", "Col", false);
  Label13 = NewLabel(s, "Label13", "", true);
  NewLabel(s, "Label9", "Pix val.", false);
  Label10 = NewLabel(s, "Label10", "", true);
  NewLabel(s, "Label11", "Zoom", false);
  NewLabel(s, "Label14", "Mean of ..", false);

  VScroll1 = new QScrollBar(Qt::Vertical, s);
  VScroll1->setObjectName(QStringLiteral("VScroll1"));
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int) { VScroll1_Change(); });
  HScroll1 = new QScrollBar(Qt::Horizontal, s);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int) { HScroll1_Change(); });

  Text1 = new QLineEdit(QStringLiteral("3"), s);
  Text1->setObjectName(QStringLiteral("Text1"));

  auto button = [this, s](const char* name, const char* caption, void (frmPlot_Row::*handler)()) {
    auto* b = new QPushButton(QString::fromLatin1(caption), s);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  button("Command1", "IN", &frmPlot_Row::Command1_Click);
  button("Command2", "Out", &frmPlot_Row::Command2_Click);
  button("Command3", "Full row", &frmPlot_Row::Command3_Click);
  button("Command4", "ZAP!", &frmPlot_Row::Command4_Click);
  button("Command5", "Deselect", &frmPlot_Row::Command5_Click);
  button("Command6", "Undo", &frmPlot_Row::Command6_Click);
  button("Command7", "Return", &frmPlot_Row::Command7_Click);

  // Kept at their design place below the visible part of the window; nothing reads them.
  const char* const options[][2] = {{"Option1", "Fixed"}, {"Option2", "Auto"}};
  const int lefts[] = {3000, 3840};
  for (int i = 0; i < 2; ++i) {
    auto* o = new QRadioButton(QString::fromLatin1(options[i][1]), s);
    o->setObjectName(QString::fromLatin1(options[i][0]));
    Form::Place(o, lefts[i], 11040, 855, 255);
  }
}

void frmPlot_Row::BuildMenus() {
  AddPlotFileMenu(
      this, [this] { PrintSetup(this); }, [this] { PrintWindow(this); }, [this] { mExit_Click(); });
  QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
  options->setObjectName(QStringLiteral("mOptions"));
  mRestoreAfterZap = options->addAction(QStringLiteral("Full Row after Zap"));
  mRestoreAfterZap->setObjectName(QStringLiteral("mRestoreAfterZap"));
  mRestoreAfterZap->setCheckable(true);
  connect(mRestoreAfterZap, &QAction::triggered, this, [this] { mRestoreAfterZap_Click(); });
}

void frmPlot_Row::Layout() {
  const double h = RowFormHeight;
  for (const ControlPlace& p : kPlaces)
    if (QWidget* c = Control(QString::fromLatin1(p.name))) Form::Place(c, p.left, h - p.fromBottom, p.width, p.height);
}

void frmPlot_Row::StoreGeometry() { Form::StoreGeometry(RowFormLeft, RowFormTop, RowFormWidth, RowFormHeight); }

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
  Label7->setText(IntegerText(CurRow));
}

void frmPlot_Row::SetRowScrollValue(int value) {
  SyncRowScrollBar();
  VScroll1->setValue(value);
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
  VScroll1->setMaximum(std::max(1, FrameRows()));
  VScroll1->setMinimum(1);
  VScroll1->setValue(CurRow);
  VScroll1->setSingleStep(1);
  VScroll1->setPageStep(5);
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
    DrawZapMarks();
  }
}

void frmPlot_Row::Form_MouseMove(int, int, double x, double y) {
  if (ApplyPointerRule(*canvas_, RowRecord(), x, y)) {
    Label13->setText(IntegerText(RowPointerColumn(x)));
    Label10->setText(QString::fromStdString(FormatFixed(RowScreenToY(y), 8, 2)));
  } else {
    canvas_->SetColor(255, 255, 255);
    canvas_->Line(RowLeft, LastMouseY, RowRight, LastMouseY);
    canvas_->Line(LastMouseX, RowTop, LastMouseX, RowBottom);
    RedrawRowPlot();
  }
  LastMouseX = x;
  LastMouseY = y;
}

void frmPlot_Row::Command1_Click() {
  ZoomScroll s;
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
  std::string width = Text1->text().toStdString();
  const bool zapped = ZapSelection(width);
  if (QString::fromStdString(width) != Text1->text()) Text1->setText(QString::fromStdString(width));
  if (!zapped) return;
  canvas_->Clear();
  PlotRow();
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
  RedrawRowPlot();
}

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
  FullRowAfterZap = FullRowAfterZap ? kFalse : kTrue;
  mRestoreAfterZap->setChecked(FullRowAfterZap != 0);
}

}  // namespace tolmek
