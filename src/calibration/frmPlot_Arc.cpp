#include "calibration/frmPlot_Arc.h"
#include "calibration/frmPlot_Arc_commands.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

#include "base/convert.h"
#include "calibration/arc_plot.h"
#include "calibration/frmClickMax.h"
#include "calibration/identify.h"
#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/plotmenu.h"
#include "platform/engine_text.h"
#include "viewers/help.h"
#include "viewers/printing.h"

namespace tolmek {

namespace {

bool IsArc(int a) { return a == 1 || a == 2; }

frmPlot_Arc* Window(int arc) { return static_cast<frmPlot_Arc*>(LoadForm(frmPlot_Arc::NameOf(arc))); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString frmPlot_Arc::NameOf(int arc) { return arc == 2 ? QStringLiteral("frmPlot_Arc2") : QStringLiteral("frmPlot_Arc1"); }

frmPlot_Arc::frmPlot_Arc(int arc) : Form(NameOf(arc), new TwipCanvas), arc_(arc == 2 ? 2 : 1) {
  canvas_ = static_cast<TwipCanvas*>(Surface());
  setWindowTitle(arc_ == 1 ? QStringLiteral("Plot Arc1") : QStringLiteral("Plot Arc2"));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, arc_ == 1 ? QColor(Qt::white) : pal.color(QPalette::Base));
  setPalette(pal);

  QWidget* s = canvas_;
  auto label = [s](const char* name, const char* caption, bool readOut) {
    return NewLabel(s, name, caption, readOut);
  };
  Label5 = label("Label5", "Column", false);
  Label7 = label("Label7", "", true);
  Label9 = label("Label9", "Intens.", false);
  Label10 = label("Label10", "", true);
  Label12 = label("Label12", "WaveL", false);
  Label14 = label("Label14", "(Ang.)", false);
  Label11 = label("Label11", "", true);
  Label13 = label("Label13", "", false);
  Label15 = label("Label15", "", false);
  Label16 = label("Label16", "", false);

  auto button = [this, s](const char* name, const char* caption, void (frmPlot_Arc::*handler)()) {
    auto* b = new QPushButton(QString::fromLatin1(caption), s);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
  };
  Command1 = button("Command1", "Calc. Fit", &frmPlot_Arc::Command1_Click);
  Command2 = button("Command2", "Delete All IDs", &frmPlot_Arc::Command2_Click);
  Command3 = button("Command3", "OK", &frmPlot_Arc::Command3_Click);
  Command4 = button("Command4", "Save Mask", &frmPlot_Arc::Command4_Click);
  Command5 = button("Command5", "Load Mask", &frmPlot_Arc::Command5_Click);
  Command6 = button("Command6", "Apply Mask", &frmPlot_Arc::Command6_Click);
  Command7 = button("Command7", "Cancel", &frmPlot_Arc::Command7_Click);

  AddPlotFileMenu(
      this, [this] { mPrintSetup_Click(); }, [this] { mPrint_Click(); }, [this] { mExit_Click(); });
  // The two windows name their File menu entries differently.
  const bool one = arc_ == 1;
  if (auto* m = findChild<QMenu*>(QStringLiteral("mFile"))) m->setObjectName(one ? "nFile" : "m2File");
  if (auto* a = findChild<QAction*>(QStringLiteral("mPrintSetup"))) a->setObjectName(one ? "nPrintSetup" : "m2Printsetup");
  if (one)
    if (auto* a = findChild<QAction*>(QStringLiteral("mPrint"))) a->setObjectName(QStringLiteral("nPrint"));
  QAction* help = menuBar()->addAction(QStringLiteral("Help"));
  help->setObjectName(one ? QStringLiteral("Arc1Help") : QStringLiteral("mHelpArc2"));
  connect(help, &QAction::triggered, this, [this] { mHelp_Click(); });

  canvas_->OnMouseDown([this](int b, int sh, double x, double y) { Form_MouseDown(b, sh, x, y); });
  canvas_->OnMouseMove([this](int b, int sh, double x, double y) { Form_MouseMove(b, sh, x, y); });
}

void frmPlot_Arc::Form_Load() {
  SetSize(ArcFormWidth[arc_], ArcFormHeight[arc_]);
  MoveTo(ArcFormLeft[arc_], ArcFormTop[arc_]);
  Label13->setText(Text(MaskFileName));
  Label15->setText(MaskApplied[arc_] ? QStringLiteral("DONE!") : QString());
  Label16->setText(WLFitDone[arc_] ? QStringLiteral("DONE!") : QString());
  LayOut();
  DrawMarks();
}

void frmPlot_Arc::LayOut() {
  struct Slot {
    QWidget* control;
    int left, width, height, fromBottom;
  };
  const Slot placements[] = {
      {Command1, 7800, 1215, 375, 1500}, {Command2, 9120, 1335, 375, 1300}, {Command3, 10560, 975, 375, 1500},
      {Command4, 6480, 1215, 375, 1300}, {Command5, 3960, 1095, 375, 1300}, {Command6, 5160, 1215, 375, 1500},
      {Command7, 11640, 1095, 375, 1300}, {Label5, 120, 735, 255, 1500},    {Label7, 960, 615, 255, 1500},
      {Label9, 120, 615, 255, 1200},     {Label10, 840, 975, 255, 1200},    {Label12, 2040, 735, 255, 1500},
      {Label14, 2040, 735, 255, 1250},   {Label11, 2760, 975, 255, 1400},   {Label13, 5160, 1215, 255, 1100},
      {Label15, 6480, 1215, 255, 1500},  {Label16, 9120, 1335, 255, 1500},
  };
  for (const Slot& c : placements) Place(c.control, c.left, ArcFormHeight[arc_] - c.fromBottom, c.width, c.height);
}

void frmPlot_Arc::DrawMarks() {
  const int a = arc_;
  if (a == 1)
    canvas_->SetColor(255, 0, 255);
  else
    canvas_->SetColor(0, 150, 150);
  canvas_->SetLineWidth(2);
  const double L = 0.05 * ArcHeight[a];
  const int n = std::clamp<int>(NLines[a], 0, kMaxLines);
  for (int i = 1; i <= n; ++i) {
    const double x = ArcMarkX(a, LineCentroid[a][i]);
    canvas_->Line(x, ArcTop[a], x, ArcTop[a] + L);
  }
  canvas_->SetColor(0, 0, 0);
  canvas_->SetLineWidth(1);
}

void frmPlot_Arc::StoreGeometry() {
  Form::StoreGeometry(ArcFormLeft[arc_], ArcFormTop[arc_], ArcFormWidth[arc_], ArcFormHeight[arc_]);
}

void frmPlot_Arc::Form_Resize() {
  if (ArcPlotBusy) return;
  int16_t left = ArcFormLeft[arc_], top = ArcFormTop[arc_];
  Form::StoreGeometry(left, top, ArcFormWidth[arc_], ArcFormHeight[arc_]);
  canvas_->Clear();
  PlotArc(arc_);
  LayOut();
  DrawMarks();
}

void frmPlot_Arc::Form_Unload() { StoreGeometry(); }

void frmPlot_Arc::Form_MouseDown(int, int, double x, double y) {
  CurrentSlot = static_cast<int16_t>(arc_);
  ClickX = CInt(x);
  ClickY = CInt(y);
  PickPeakAtClick();
}

void frmPlot_Arc::Form_MouseMove(int, int, double x, double y) {
  const int a = arc_;
  if (!ApplyPointerRule(*canvas_, ArcRecord(a), x, y)) return;
  const double c = ArcColumnReadout(a, x);
  Label7->setText(Text(FormatFixed(c, 6, 0)));
  Label10->setText(Text(FormatFixed(ArcIntensityReadout(a, y), 8, 0)));
  if (NLines[a] >= 2) Label11->setText(Text(FormatFixed(ArcWavelengthReadout(a, c), 8, 3)));
}

void frmPlot_Arc::Command1_Click() { ArcCalcFit(arc_); }

void frmPlot_Arc::Command2_Click() {
  const int a = arc_;
  DeleteAllIDs(a);
  PlotArc(a);
  Label15->clear();
  Label16->clear();
  ui().SetText("frmMain", a == 1 ? "Label31" : "Label32", "");
}

void frmPlot_Arc::Command3_Click() {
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

void frmPlot_Arc::Command7_Click() {
  StoreGeometry();
  HideForm();
}

void frmPlot_Arc::mPrintSetup_Click() { PrintSetup(this); }
void frmPlot_Arc::mPrint_Click() { PrintWindow(this); }
void frmPlot_Arc::mHelp_Click() { ShowHelp(arc_ == 1 ? HelpPage::Arc1 : HelpPage::Arc2); }
void frmPlot_Arc::mExit_Click() { HideForm(); }

// ---- Module-level routines -------------------------------------------------------------------

void PlotArc(int slot) {
  if (!IsArc(slot)) return;
  const int s = slot;
  SetArcAxes(s);
  ArcPlotBusy = kTrue;
  frmPlot_Arc* w = Window(s);
  if (!w) {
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
  if (frmPlot_Arc* w = Window(arc)) w->DrawMarks();
}

}  // namespace tolmek
