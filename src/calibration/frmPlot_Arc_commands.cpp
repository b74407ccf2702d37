/*
 * Carries out the arc window's fit and mask buttons. The mask dialogs are given no arc, so
 * CurrentSlot is set before they are loaded.
 */
#include "calibration/frmPlot_Arc_commands.h"

#include <QComboBox>

#include "calibration/frmPlot_Arc.h"
#include "calibration/frmPlot_WL_Diff.h"
#include "calibration/linefit.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/form.h"

namespace tolmek {

namespace {


// Selects an entry of a dialog's pattern list as a user's choice does, so its handler runs.
void ChoosePattern(Form* dialog, int index) {
  auto* combo = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("Combo1")) : nullptr;
  if (!combo || index < 0 || index >= combo->count()) return;
  combo->setCurrentIndex(index);
  // In Qt, setCurrentIndex does not emit activated, so it is emitted by hand.
  emit combo->activated(index);
}

}  // namespace

void ArcCalcFit(int n) {
  if (!PrepareWLDiff(n)) return;
  PlotWLDiff(n);
  ui().SetText(ArcWindowName(n), "Label16", "DONE!");
}

void ArcSaveMask(int n) {
  if (!IsArc(n)) return;
  CurrentSlot = static_cast<int16_t>(n);
  if (Form* d = LoadForm(QStringLiteral("frmSave_Mask"))) d->ShowForm();
}

void ArcLoadMask(int n) {
  if (!IsArc(n)) return;
  CurrentSlot = static_cast<int16_t>(n);
  Form* d = LoadForm(QStringLiteral("frmLoad_Mask"));
  if (!d) return;
  ChoosePattern(d, 0);
  d->ShowForm();
  // The dialog ends on entry 1; with a single entry in the list this choice is ignored and entry 0
  // stays.
  ChoosePattern(d, 1);
}

void ArcApplyMask(int n) { ApplyMask(n, DrawLineMarks); }

}  // namespace tolmek
