#include "reduction/frmPlot_Continuum.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "base/convert.h"
#include "platform/controls.h"
#include "platform/engine_text.h"
#include "platform/messagebox.h"
#include "platform/plotmenu.h"
#include "reduction/continuum.h"
#include "platform/engine_text.h"
#include "viewers/printing.h"

namespace tolmek {

namespace {

const QString kName = QStringLiteral("frmPlot_Continuum");

frmPlot_Continuum* Window() { return static_cast<frmPlot_Continuum*>(LoadForm(kName)); }

}  // namespace

frmPlot_Continuum::frmPlot_Continuum() : Form(kName, new TwipCanvas) {
  canvas_ = static_cast<TwipCanvas*>(Surface());
  setWindowTitle(QStringLiteral("In manual fit mode, use left mouse button to select points for fit, right to delete."));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  setFont(font);

  QWidget* s = canvas_;
  auto label = [s](const char* name, const char* caption, bool readOut) {
    return NewLabel(s, name, caption, readOut);
  };
  Label5 = label("Label5", "Column", false);
  Label7 = label("Label7", "", true);
  Label9 = label("Label9", "Intens.", false);
  Label10 = label("Label10", "", true);
  Label11 = label("Label11", "Bkgd Fitting Function", false);
  Label14 = label("Label14", "Sample", false);
  Label12 = label("Label12", "Interval", false);

  Combo1 = new QComboBox(s);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Text1 = new QLineEdit(QStringLiteral("10"), s);
  Text1->setObjectName(QStringLiteral("Text1"));

  const char* const options[] = {"Auto", "Manual"};
  for (int i = 0; i < 2; ++i) {
    Option1[i] = new QRadioButton(QString::fromLatin1(options[i]), s);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
  }

  auto button = [this, s](const char* name, const char* caption, void (frmPlot_Continuum::*handler)()) {
    auto* b = new QPushButton(QString::fromLatin1(caption), s);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
  };
  Command1 = button("Command1", "Fit Bkgd", &frmPlot_Continuum::Command1_Click);
  Command3 = button("Command3", "Reset", &frmPlot_Continuum::Command3_Click);
  Command2 = button("Command2", "Edit Points", &frmPlot_Continuum::Command2_Click);
  Command4 = button("Command4", "Normalize", &frmPlot_Continuum::Command4_Click);
  Command5 = button("Command5", "Revert", &frmPlot_Continuum::Command5_Click);
  Command6 = button("Command6", "OK", &frmPlot_Continuum::Command6_Click);
  // The program's own selections run the handler too, as a user's choice does.
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });

  AddPlotFileMenu(
      this, [this] { mPrintSetup_Click(); }, [this] { mPrint_Click(); }, [this] { mExit_Click(); });

  canvas_->OnMouseDown([this](int b, int sh, double x, double y) { Form_MouseDown(b, sh, x, y); });
  canvas_->OnMouseMove([this](int b, int sh, double x, double y) { Form_MouseMove(b, sh, x, y); });
}

QString frmPlot_Continuum::IntervalText() const { return Text1->text(); }

void frmPlot_Continuum::Form_Load() {
  ContPlotBusy = kTrue;
  ContFitted = kFalse;
  ContSampleCount = 0;
  SetSize(ContFormWidth, ContFormHeight);
  MoveTo(ContFormLeft, ContFormTop);
  Combo1->clear();
  for (const char* item : {"Polyn. power 2", "Polyn. power 3", "Polyn. power 4", "Polyn. power 5"})
    Combo1->addItem(QString::fromLatin1(item));
  Combo1->setCurrentIndex(2);
  ContPower = 4;
  Option1[ContManual ? 1 : 0]->setChecked(true);
  LayOut();
  ContPlotBusy = kFalse;
}

void frmPlot_Continuum::LayOut() {
  struct Slot {
    QWidget* control;
    int left, width, height, fromBottom;
  };
  const Slot placements[] = {
      {Option1[0], 6960, 855, 255, 1550}, {Option1[1], 7920, 975, 255, 1550},
      {Label5, 120, 975, 255, 1500},      {Label7, 840, 615, 255, 1500},
      {Label11, 2160, 1935, 255, 1500},   {Label14, 4440, 735, 255, 1450},
      {Text1, 5160, 495, 285, 1400},      {Command1, 5760, 1095, 495, 1400},
      {Command4, 9000, 1215, 495, 1400},  {Command6, 11160, 855, 495, 1400},
      {Command3, 6960, 735, 375, 1300},   {Command2, 7800, 1095, 375, 1300},
      {Command5, 10320, 735, 375, 1300},  {Label12, 4440, 735, 255, 1250},
      {Label9, 120, 615, 255, 1200},      {Label10, 840, 975, 255, 1200},
      {Combo1, 2160, 1935, 315, 1200},
  };
  for (const Slot& c : placements) Place(c.control, c.left, ContFormHeight - c.fromBottom, c.width, c.height);
}

void frmPlot_Continuum::StoreGeometry() {
  Form::StoreGeometry(ContFormLeft, ContFormTop, ContFormWidth, ContFormHeight);
}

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
    if (int k = AddContinuumPoint(c)) MarkPoint(k, true);
  } else if (button == 2) {
    if (int k = FindContinuumPoint(c)) {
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
  if (index >= 0 && index <= 3) ContPower = static_cast<int16_t>(2 + index);
}

void frmPlot_Continuum::Option1_Click(int index) { ContManual = static_cast<int16_t>(-index); }

void frmPlot_Continuum::Command1_Click() {
  if (ContManual && ContSampleCount < ContPower + 1) {
    ShowMessage(this, QString::fromStdString(TooFewPointsMessage(ContPower)));
    return;
  }
  FitContinuum();
}

void frmPlot_Continuum::Command2_Click() { ShowMessage(this, QString::fromLatin1(kEditPointsMessage)); }

void frmPlot_Continuum::Command3_Click() {
  ContSampleCount = 0;
  ContFitted = kFalse;
  PlotContinuum();
}

void frmPlot_Continuum::Command4_Click() {
  if (!ContinuumFitted()) return;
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
  const Samples spectrum{ContinuumN0(), [](int i) { return Spec[3][i]; }};
  DrawPlotFrame(*w->Canvas(), ContinuumRecord(), ContFormHeight, kContinuumFrame, spectrum);
  w->setWindowTitle(QStringLiteral("File:  ") + EngineText(SlotFileName[0]) + QStringLiteral("     Object:  ") +
                    EngineText(ObjectName[0]));
}

void FitContinuum() {
  frmPlot_Continuum* w = Window();
  if (!w) return;
  if (!ContManual && !SampleContinuumAuto(w->IntervalText().toStdString())) return;
  TwipCanvas& c = *w->Canvas();
  c.SetColor(0, 0, 255);
  if (!FitContinuumSamples()) return;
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
