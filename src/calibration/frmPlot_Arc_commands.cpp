#include "calibration/frmPlot_Arc_commands.h"

#include <QComboBox>

#include "calibration/frmPlot_WL_Diff.h"
#include "calibration/linefit.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/form.h"

namespace tolmek {

namespace {

bool IsArc(int n) { return n == 1 || n == 2; }

// Selects an entry of a dialog's pattern list as a user's choice does, so its handler runs.
void ChoosePattern(Form* dialog, int index) {
  auto* combo = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("Combo1")) : nullptr;
  if (!combo || index < 0 || index >= combo->count()) return;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// The marks of the arc's identified lines at the top of its plot, drawn over the picture. It
// stands in for the arc window's own DrawLineMarks until the two are wired together.
void DrawMarks(int arc) {
  Form* w = FindForm(QString::fromLatin1(ArcWindowName(arc)));
  auto* s = w ? dynamic_cast<PlotSurface*>(w->Surface()) : nullptr;
  if (!s) return;
  const PlotRecord r = ArcRecord(arc);
  if (arc == 1)
    s->SetColor(255, 0, 255);
  else
    s->SetColor(0, 150, 150);
  s->SetLineWidth(2);
  const double length = 0.05 * r.Height;
  const double span = r.XMax - r.XMin;
  for (int i = 1; i <= NLines[arc] && i <= kMaxLines; ++i) {
    if (!(span > 0)) break;
    const double x = r.Left + r.Width * (LineCentroid[arc][i] - r.XMin) / span;
    s->Line(x, r.Top, x, r.Top + length);
  }
  s->SetColor(0, 0, 0);
  s->SetLineWidth(1);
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
  ChoosePattern(d, 1);
}

void ArcApplyMask(int n) { ApplyMask(n, DrawMarks); }

}  // namespace tolmek
