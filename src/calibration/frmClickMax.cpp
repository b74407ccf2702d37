/*
 * Runs the window in which a clicked arc peak is given its wavelength. PickPeakAtClick locates the
 * peak, and ShowPeak fills the labels and remembers the peak's arc and pixel. The buttons that
 * update or delete first put these back into CurrentSlot and MaxPix, the shared state that selects
 * the peak, so they act on the peak displayed even if the selection has moved since. The scroll
 * bar steps through the wavelength table and writes its choice into the text box, from which the
 * update takes the wavelength.
 */
#include "calibration/frmClickMax.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "base/convert.h"
#include "calibration/frmPlot_Arc.h"
#include "calibration/identify.h"
#include "core/format.h"
#include "core/store.h"
#include "platform/control_table.h"
#include "platform/controls.h"
#include "platform/engine_text.h"

namespace tolmek {

namespace {

const QString kName = QStringLiteral("frmClickMax");

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmClickMax::frmClickMax() : Form(kName) {
  setWindowTitle(QStringLiteral("Click Max"));
  SetWindowFont(this, 8);
  QWidget* s = Surface();
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 255, 192));
  setPalette(pal);
  // Without this the surface would not paint the palette's Window colour itself.
  s->setAutoFillBackground(true);

  using K = ControlKind;
  const auto on = HandlersOf(this);
  controls_ = BuildControlTable(
      s,
      {
          {K::kLabel, "Label1", "Peak Centroiding and Identification", 240, 120, 4935, 375},
          {K::kLabel, "Label4", "Max. Pix", 1680, 600, 735, 255},
          {K::kLabel, "Label6", "Centroided", 2520, 600, 1335, 255},
          {K::kLabel, "Label15", "Error", 4080, 600, 1215, 255},
          {K::kLabel, "Label2", "Column Number", 240, 840, 1455, 255},
          {K::kLabel, "Label3", "", 1680, 840, 735, 255},
          {K::kLabel, "Label5", "", 2520, 840, 1335, 255},
          {K::kLabel, "Label16", "", 4080, 840, 1215, 255},
          {K::kLabel, "Label7", "Estimated Wavelength (Angstroms)*", 240, 1320, 3615, 255},
          {K::kLabel, "Label8", "", 3960, 1320, 1335, 255},
          {K::kLabel, "Label9", "Type Table Wavelength or Accept", 240, 1680, 3135, 255},
          {K::kLabel, "Label17", "", 3360, 1680, 495, 255},
          {K::kLabel, "Label11", "Deviation for this Peak (Est'd - Tables)", 240, 2040, 3615, 255},
          {K::kLabel, "Label12", "", 3960, 2040, 1335, 255},
          {K::kLabel, "Label18", "Number of terms used for fit", 240, 2400, 3615, 255},
          {K::kLabel, "Label19", "", 3960, 2400, 1335, 255},
          {K::kLabel, "Label13", "RMS Deviation for Overall Linear Fit", 240, 2760, 3375, 255},
          {K::kLabel, "Label14", "", 3960, 2760, 1335, 255},
          {K::kLabel, "Label10", "* From Linfit, ONLY after two peaks have been identified", 240, 3840, 5055, 255},
          {K::kTextBox, "Text1", "", 3960, 1680, 1335, 285},
          // A change made by the program runs the handler as a user's scroll does.
          {K::kVScrollBar, "VScroll1", "", 5400, 1320, 255, 975, on(&frmClickMax::VScroll1_Change)},
          {K::kButton, "Command1", "Update Fit", 120, 3240, 1095, 375, on(&frmClickMax::Command1_Click)},
          {K::kButton, "Command3", "Update/Done", 1320, 3120, 1455, 615, on(&frmClickMax::Command3_Click)},
          {K::kButton, "Command4", "Cancel", 3120, 3240, 855, 375, on(&frmClickMax::Command4_Click)},
          {K::kButton, "Command2", "Delete Entry", 4080, 3240, 1215, 375, on(&frmClickMax::Command2_Click)},
      });
  QLabel* title = controls_.Get<QLabel>("Label1");
  QPalette tp = title->palette();
  tp.setColor(QPalette::WindowText, QColor(128, 0, 0));
  title->setPalette(tp);
  // Each name must match a label in the table above, since later code uses these pointers without
  // a null test.
  for (auto [field, name] : {std::pair{&Label3, "Label3"}, {&Label5, "Label5"}, {&Label8, "Label8"},
                             {&Label12, "Label12"}, {&Label14, "Label14"}, {&Label16, "Label16"},
                             {&Label17, "Label17"}, {&Label19, "Label19"}})
    *field = controls_.Get<QLabel>(name);
  Text1 = controls_.Get<QLineEdit>("Text1");
  VScroll1 = controls_.Get<QScrollBar>("VScroll1");
}

void frmClickMax::Form_Load() {
  SetSize(5900, 4500);
  MoveTo(ClickMaxFormLeft, ClickMaxFormTop);
  // Setting the range can move the bar's value, for example from 0 to 1, which would run
  // VScroll1_Change before a peak is shown. Signals stay blocked until the function returns.
  const QSignalBlocker quiet(VScroll1);
  // An empty table still gives the valid range 1 to 1.
  VScroll1->setRange(1, std::max<int>(WLTableCount, 1));
  VScroll1->setSingleStep(1);
  VScroll1->setPageStep(10);
}

// Keeps the position that Form_Load moves the window to the next time it is loaded.
void frmClickMax::Form_Unload() { StoreGeometry(ClickMaxFormLeft, ClickMaxFormTop); }

// Without read-outs, both the labels and the remembered peak stay as they were.
void frmClickMax::ShowPeak() {
  PeakReadouts r;
  if (!ReadoutsAtMaxPix(r)) return;
  shownArc_ = CurrentSlot;
  shownPixel_ = MaxPix;
  Label3->setText(Text(r.maxPix));
  Label5->setText(Text(r.centroid));
  Label16->setText(Text(r.error));
  Label8->setText(Text(r.estimate));
  // Cleared first, so that a peak without a proposal does not keep the previous peak's table line
  // and deviation.
  Label17->clear();
  Text1->clear();
  Label12->clear();
  Label19->setText(Text(r.terms));
  if (r.proposal) {
    Text1->setText(Text(r.tableWL));
    Label17->setText(EngineText(r.tableLabel));
    // A table loaded after the window was made can be longer than the bar's range.
    if (VScroll1->maximum() < r.proposal) VScroll1->setMaximum(r.proposal);
    // A changed value runs VScroll1_Change, which computes from Label8, so the estimate must
    // already be set. If the bar already stands at the proposed line, Qt sends no signal; that is
    // why the text box and label are also filled directly.
    VScroll1->setValue(r.proposal);
    Label12->setText(Text(r.deviation));
  }
  Label14->setText(Text(r.rms));
}

// A remembered arc of 0 means there is no peak to restore, and the current selection is left
// alone.
void frmClickMax::ActOnShownPeak() const {
  if (shownArc_ == 0) return;
  CurrentSlot = static_cast<int16_t>(shownArc_);
  MaxPix = shownPixel_;
}

// Passes the text box to UpdateFit for the peak on display. A refused or ignored entry leaves
// every label unchanged; other results refresh the number of terms, but only kFitted supplies a
// new estimate, deviation and RMS.
void frmClickMax::Command1_Click() {
  ActOnShownPeak();
  double est = 0, lambda = 0;
  const UpdateResult r = UpdateFit(Text1->text().toStdString(), est, lambda);
  if (r == UpdateResult::kRefused || r == UpdateResult::kIgnored) return;
  const int s = CurrentSlot;
  if (r == UpdateResult::kFitted) {
    Label8->setText(Text(FormatFixed(est, 9, 3)));
    // Estimate minus table value: 5000.25 against 5000 gives a deviation of 0.25, positive when
    // the fit lies too high.
    Label12->setText(Text(FormatFixed(est - lambda, 9, 3)));
    Label14->setText(Text(FormatFixed(LinRMS[s], 9, 3)));
  }
  Label19->setText(Text(TextForm(NLines[s])));
}

void frmClickMax::Command2_Click() {
  ActOnShownPeak();
  // The slot is taken before the deletion, so the redraw is of the arc acted on. The plot comes
  // before the marks because the marks are drawn over it.
  const int s = CurrentSlot;
  DeleteEntry();
  PlotArc(s);
  DrawLineMarks(s);
  HideForm();
}

// Command1_Click has already restored CurrentSlot, so the marks go to the arc shown. The window is
// hidden whatever the result of the update.
void frmClickMax::Command3_Click() {
  Command1_Click();
  DrawLineMarks(CurrentSlot);
  HideForm();
}

void frmClickMax::Command4_Click() { HideForm(); }

void frmClickMax::VScroll1_Change() {
  std::string wl, label, deviation;
  // The deviation is worked out from the estimate as displayed, read back from the label's text.
  // When the lookup fails, the fields keep their contents.
  if (!TableLineReadouts(VScroll1->value(), Label8->text().toStdString(), wl, label, deviation)) return;
  Label17->setText(EngineText(label));
  Text1->setText(Text(wl));
  Label12->setText(Text(deviation));
}

void PickPeakAtClick() {
  if (!LocatePeakAtClick()) return;
  // The cast relies on the form loaded under this name being a frmClickMax. It is filled before it
  // is shown, so it does not appear with the previous peak's values.
  auto* w = static_cast<frmClickMax*>(LoadForm(kName));
  if (!w) return;
  w->ShowPeak();
  w->ShowForm();
}

}  // namespace tolmek
