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

#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "base/convert.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/plotmenu.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "core/frame_extent.h"
#include "shell/qt_port.h"
#include "viewers/printing.h"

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

// A clicked row held to the rows of the frame, so that no range can reach outside it; false
// when the frame has no rows at all (the click is then ignored).
bool RowInFrame(int row, int16_t& out) {
  const int rows = FrameRows();
  if (rows < 1) return false;
  out = static_cast<int16_t>(std::clamp(row, 1, rows));
  return true;
}

// The H-shaped bracket from row a to row b at the level v: uprights 200 twips high at the left
// edges of the steps of rows a and b.
void Bracket(int a, int b, double v, int red, int green, int blue) {
  TwipCanvas* s = ColumnCanvas();
  if (!s) return;
  s->SetColor(red, green, blue);
  const double xa = CInt(ColumnXToScreen(a)), xb = CInt(ColumnXToScreen(b)), y = CInt(ColumnYToScreen(v));
  s->Line(xa, y + 100, xa, y - 100);
  s->Line(xb, y + 100, xb, y - 100);
  s->Line(xa, y, xb, y);
}

// What the column plot draws over its frame, between the grid and the box.
void ColumnOverlays() {
  if (ApertureState != 0) DrawApertureMark(0, 0, 0);
  if (BgClicks != 0) {
    DrawBgMark1(0, 0, 0);
    DrawBgMark2(0, 0, 0);
  }
  if (BgFitted) DrawBackgroundFit(0, 255, 0);
}

// The file name and the object name may come in different encodings: each is taken on its own.
QString CaptionText() {
  return QStringLiteral("Plot Column   File: ") + EngineText(SlotFileName[0]) + QStringLiteral("   Object: ") +
         EngineText(ObjectName[0]);
}

}  // namespace

// ---- Mappings -------------------------------------------------------------------------------

double ColumnXToScreen(double r) { return ColLeft + (r - ColXMin) / ColXSpan * ColWidth; }
double ColumnYToScreen(double v) { return ColBottom - (v - ColYMin) / ColYRange * ColHeight; }
double ColumnScreenToX(int16_t x) { return ColXMin + (x - ColLeft) / static_cast<double>(ColWidth) * ColXSpan; }
double ColumnScreenToY(int16_t y) { return ColYMin + (ColBottom - y) / static_cast<double>(ColHeight) * ColYRange; }

// ---- Plot -----------------------------------------------------------------------------------

void PlotColumn() {
  const int n = FrameRows();
  ColXMin = 1;
  ColXMax = n;
  ColXSpan = NAxis2[0];
  if (NAxis2[0] == 1) return;

  // A column beyond the frame (a frame trimmed or read anew since CurCol was set) is not plotted.
  const int cols = FrameCols();
  if (cols >= 1) CurCol = static_cast<int16_t>(std::clamp<int>(CurCol, 1, cols));

  ComputePlotBox(ColumnRecord(), ColFormWidth, ColFormHeight, kColumnFrame);
  ColPlotBusy = kTrue;
  auto* w = static_cast<frmPlot_Column*>(LoadForm(QString::fromLatin1(frmPlot_Column::kName)));
  if (!w) {
    ColPlotBusy = kFalse;
    return;
  }
  w->SyncScrollBar();

  double lo = 99999, hi = -99999;
  const int col = CurCol;
  if (col >= 1 && col <= kMaxCols) {
    for (int r = 1; r <= n; ++r) {
      const double v = Frame2D[r][col];
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  ColFixedYMax = AxisHighLimit(Frame2DMax);
  if (ColFixedScale) {
    ColYMin = 0;
    ColYMax = ColFixedYMax;
  } else {
    ColYMin = AxisLowLimit(lo);
    ColYMax = AxisHighLimit(hi);
  }
  if (ColYMax < 0) ColYMax = 1;
  // A range of 0 (a flat column near zero, a fixed top of 0) gets the frame's default range.
  ColYRange = ColYMax - ColYMin;

  w->ShowForm();
  DrawPlotFrame(*w->Canvas(), ColumnRecord(), ColFormHeight, kColumnFrame, ColumnSamples(), ColumnOverlays);
  ColPlotBusy = kFalse;
}

void RedrawColumnPlot() {
  if (TwipCanvas* s = ColumnCanvas()) RedrawColumnPlot(*s, ColumnOverlays);
}

void DrawApertureMark(int red, int green, int blue) {
  TwipCanvas* s = ColumnCanvas();
  if (!s) return;
  s->SetDashed(false);
  if (ApertureState == 2) Bracket(ApertureLo, ApertureHi, ApertureMarkY, red, green, blue);
}

void DrawBgMark1(int red, int green, int blue) {
  if (BgClicks >= 2) Bracket(BgLo1, BgHi1, BgMarkY, red, green, blue);
}

void DrawBgMark2(int red, int green, int blue) {
  if (BgClicks == 4) Bracket(BgLo2, BgHi2, BgMarkY, red, green, blue);
}

void DrawBackgroundFit(int red, int green, int blue) {
  TwipCanvas* s = ColumnCanvas();
  if (!s) return;
  // The model exists for the columns of the frame only.
  const int c = CurCol;
  if (c < 1 || c > FrameCols()) return;
  s->SetColor(red, green, blue);
  s->SetDashed(true);
  switch (BgPower) {
    case 0: {
      const double y = ColumnYToScreen(BgMedian[c]);
      s->Line(ColLeft, y, ColRight, y);
      break;
    }
    case 1: {
      const double a = BgLineA[c], b = BgLineB[c];
      s->Line(ColLeft, ColumnYToScreen(a), ColRight, ColumnYToScreen(a + b * NAxis2[0]));
      break;
    }
    case 2: {
      const auto f = [c](double r) { return BgParabolaC0[c] + BgParabolaC1[c] * r + BgParabolaC2[c] * r * r; };
      const int n = FrameRows();
      for (int r = 1; r <= n; r += 5) {
        const int m = CInt(r + 2.5);
        s->Line(ColumnXToScreen(r), ColumnYToScreen(f(r)), ColumnXToScreen(m), ColumnYToScreen(f(m)));
      }
      break;
    }
    default:  // power 3 has no model
      break;
  }
  s->SetDashed(false);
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
  if (button == 1) {
    int16_t row;
    switch (ApertureState) {
      case 0:
        if (!RowInFrame(CInt(Val(Label7->text().toStdString())), row)) return;
        ApertureLo = row;
        ApertureMarkY = Val(Label10->text().toStdString());
        ApertureState = 1;
        break;
      case 1: {
        if (!RowInFrame(CInt(Val(Label7->text().toStdString())), row)) return;
        const int16_t first = ApertureLo;
        ApertureLo = std::min(first, row);
        ApertureHi = std::max(first, row);
        ApertureState = 2;
        DrawApertureMark(0, 0, 0);
        break;
      }
      default:  // the aperture is set, or both background ranges are
        break;
    }
  } else if (button == 2) {
    int16_t row;
    if (!RowInFrame(CInt(ColumnScreenToX(CInt(x))), row)) return;
    switch (BgClicks) {
      case 0:
        BgLo1 = row;
        BgMarkY = ColumnScreenToY(CInt(y));
        BgClicks = 1;
        break;
      case 1: {
        const int16_t first = BgLo1;
        BgLo1 = std::min(first, row);
        BgHi1 = std::max(first, row);
        BgClicks = 2;
        DrawBgMark1(0, 0, 0);
        break;
      }
      case 2:
        BgLo2 = row;
        BgClicks = 3;
        break;
      case 3: {
        const int16_t first = BgLo2;
        BgLo2 = std::min(first, row);
        BgHi2 = std::max(first, row);
        ApertureState = -1;
        BgClicks = 4;
        DrawBgMark2(0, 0, 0);
        break;
      }
      default:
        break;
    }
  }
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
    const double row = Fix((x - ColLeft) / (ColRight - ColLeft) * NAxis2[0]) + 1;
    Label7->setText(QString::fromStdString(TrimmedTextForm(row)));
    const double v = ColYMin + (ColBottom - y) / (ColBottom - ColTop) * (ColYMax - ColYMin);
    Label10->setText(QString::fromStdString(FormatFixed(v, 8, 3)));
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
  ApertureState = 0;
  BgClicks = 0;
  ui().SetText("frmMain", "Label25", "");
  PlotColumn();
}

void frmPlot_Column::Command3_Click() {
  BgFitted = kFalse;
  ui().SetText("frmMain", "Label25", "");
  PlotColumn();
}

void frmPlot_Column::Command2_Click() {
  if (BgClicks == 4 && ApertureState == -1) {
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
  ApertureState = 0;
  BgClicks = 0;
  BgFitted = kFalse;
  HideForm();
}

void frmPlot_Column::mPrintSetup_Click() { PrintSetup(this); }

void frmPlot_Column::mPrint_Click() { PrintWindow(this); }

void frmPlot_Column::mExit_Click() { HideForm(); }

}  // namespace tolmek
