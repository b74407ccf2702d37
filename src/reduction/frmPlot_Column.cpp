#include "reduction/frmPlot_Column.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "base/convert.h"
#include "core/frame_extent.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "platform/controls.h"
#include "platform/engine_text.h"
#include "platform/messagebox.h"
#include "platform/plotmenu.h"
#include "reduction/background.h"
#include "reduction/column_plot.h"

namespace tolmek {

namespace {

// Controls below the plot: design Left, Width, Height, and Top as an offset from the stored
// window height (Label16 alone stays at the top).
struct ControlPlace {
  const char* name;
  int left, width, height, fromBottom;
};

constexpr ControlPlace kPlaces[] = {
    {"Label5", 120, 495, 255, 1500},    {"Label7", 600, 495, 255, 1500},
    {"Label12", 1320, 495, 255, 1500},  {"Label13", 1800, 495, 255, 1500},
    {"HScroll1", 2400, 2295, 255, 1500}, {"Label15", 4920, 975, 255, 1500},
    {"Combo1", 6120, 2535, 315, 1650},  {"Label9", 120, 735, 255, 1200},
    {"Label10", 960, 975, 255, 1200},   {"Label11", 2160, 735, 255, 1200},
    {"Option1", 3000, 855, 255, 1200},  {"Option2", 3840, 855, 255, 1200},
    {"Command3", 5040, 735, 375, 1250}, {"Command2", 6120, 1695, 375, 1250},
    {"Command1", 7920, 735, 375, 1250}, {"Command4", 8880, 975, 375, 1400},
    {"Command5", 9960, 975, 375, 1250},
};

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
  if (!SetColumnXAxis()) return;
  ColPlotBusy = kTrue;
  auto* w = static_cast<frmPlot_Column*>(LoadForm(QString::fromLatin1(frmPlot_Column::kName)));
  if (!w) {
    ColPlotBusy = kFalse;
    return;
  }
  w->SyncScrollBar();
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
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  setFont(font);
  BuildControls();
  BuildMenus();
  canvas_->OnMouseDown([this](int b, int s, double x, double y) { Form_MouseDown(b, s, x, y); });
  canvas_->OnMouseMove([this](int b, int s, double x, double y) { Form_MouseMove(b, s, x, y); });
}

void frmPlot_Column::BuildControls() {
  QWidget* s = canvas_;
  auto* instructions = NewLabel(
      s, "Label16",
      " Left-click to select range for aperture; Right-click to select each range for background fitting.", false);
  Form::Place(instructions, 840, 0, 10860, 255);

  NewLabel(s, "Label5", "Row", false);
  Label7 = NewLabel(s, "Label7", "", true);
  NewLabel(s, "Label12", "Col", false);
  Label13 = NewLabel(s, "Label13", "", true);
  NewLabel(s, "Label15", "Apertures", false);
  NewLabel(s, "Label9", "Pix val.", false);
  Label10 = NewLabel(s, "Label10", "", true);
  NewLabel(s, "Label11", "V.Scale:", false);

  HScroll1 = new QScrollBar(Qt::Horizontal, s);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int) { HScroll1_Change(); });

  Combo1 = new QComboBox(s);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });

  Option1 = new QRadioButton(QStringLiteral("Fixed"), s);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option2 = new QRadioButton(QStringLiteral("Auto"), s);
  Option2->setObjectName(QStringLiteral("Option2"));
  connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Option1_Click();
  });
  connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Option2_Click();
  });

  auto button = [this, s](const char* name, const char* caption, void (frmPlot_Column::*handler)()) {
    auto* b = new QPushButton(QString::fromLatin1(caption), s);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  button("Command3", "Clear", &frmPlot_Column::Command3_Click);
  button("Command2", "Fit Background", &frmPlot_Column::Command2_Click);
  button("Command1", "Clear", &frmPlot_Column::Command1_Click);
  button("Command4", "OK", &frmPlot_Column::Command4_Click);
  button("Command5", "Cancel", &frmPlot_Column::Command5_Click);
}

void frmPlot_Column::BuildMenus() {
  AddPlotFileMenu(
      this, [this] { mPrintSetup_Click(); }, [this] { mPrint_Click(); }, [this] { mExit_Click(); });
}

void frmPlot_Column::Layout() {
  const double h = ColFormHeight;
  for (const ControlPlace& p : kPlaces)
    if (QWidget* c = Control(QString::fromLatin1(p.name))) Form::Place(c, p.left, h - p.fromBottom, p.width, p.height);
}

void frmPlot_Column::StoreGeometry() { Form::StoreGeometry(ColFormLeft, ColFormTop, ColFormWidth, ColFormHeight); }

void frmPlot_Column::SyncScrollBar() {
  if (scrollGeneration_ != FrameGeneration) {
    scrollGeneration_ = FrameGeneration;
    // Runs the change handler when the value has to come down; the plot is busy, so it does
    // not replot.
    HScroll1->setMaximum(std::max(1, FrameCols()));
  }
  if (HScroll1->value() != CurCol) HScroll1->setValue(CurCol);
}

void frmPlot_Column::Form_Load() {
  Move(ColFormLeft, ColFormTop, ColFormWidth, ColFormHeight);
  for (int i = 0; i < 4; ++i) Combo1->addItem(QString::fromLatin1(kPowers[i]));
  Combo1->setCurrentIndex(0);
  BgPower = 0;
  {
    const QSignalBlocker block(HScroll1);
    HScroll1->setMaximum(std::max(1, FrameCols()));
    HScroll1->setMinimum(1);
    HScroll1->setValue(CurCol);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(10);
  }
  scrollGeneration_ = FrameGeneration;
  // What the change handler does while a plot is on its way.
  CurCol = static_cast<int16_t>(HScroll1->value());
  Label13->setText(QString::fromStdString(TrimmedTextForm(CurCol)));
  {
    const QSignalBlocker block1(Option1), block2(Option2);
    Option1->setChecked(false);
    Option2->setChecked(true);
  }
  ColFixedScale = kFalse;
  setWindowTitle(CaptionText());
  Layout();
}

void frmPlot_Column::Form_Resize() {
  if (ColPlotBusy || isMinimized()) return;
  StoreGeometry();
  canvas_->Clear();
  PlotColumn();
  Layout();
}

void frmPlot_Column::Form_Unload() { StoreGeometry(); }

// ---- Handlers --------------------------------------------------------------------------------

void frmPlot_Column::Form_MouseDown(int button, int, double x, double y) {
  if (button == 1)
    ColumnLeftClick(*canvas_, Label7->text().toStdString(), Label10->text().toStdString());
  else if (button == 2)
    ColumnRightClick(*canvas_, x, y);
}

void frmPlot_Column::Form_MouseMove(int, int, double x, double y) {
  TwipCanvas& s = *canvas_;
  const bool inside = ApplyPointerRule(s, ColumnRecord(), x, y);
  s.SetColor(255, 255, 255);
  s.Line(ColLeft, LastMouseY, ColRight, LastMouseY);
  s.Line(LastMouseX, ColTop, LastMouseX, ColBottom);
  if (inside) {
    s.SetColor(0, 0, 255);
    s.Line(ColLeft, y, ColRight, y);
    s.Line(x, ColTop, x, ColBottom);
  }
  RedrawColumnPlot();
  if (inside) {
    Label7->setText(QString::fromStdString(ColumnRowReadout(x)));
    Label10->setText(QString::fromStdString(ColumnValueReadout(y)));
  }
  LastMouseX = x;
  LastMouseY = y;
}

void frmPlot_Column::Combo1_Click() { BgPower = static_cast<int16_t>(std::max(0, Combo1->currentIndex())); }

void frmPlot_Column::HScroll1_Change() {
  CurCol = static_cast<int16_t>(HScroll1->value());
  Label13->setText(QString::fromStdString(TrimmedTextForm(CurCol)));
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

void frmPlot_Column::mPrintSetup_Click() {
  // the printer set-up comes with printing
}

void frmPlot_Column::mPrint_Click() {
  // printing of the window comes later
}

void frmPlot_Column::mExit_Click() { HideForm(); }

}  // namespace tolmek
