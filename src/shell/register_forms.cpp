/*
 * Ties window names to factories in the form registry, so that a window can later be created when
 * code asks for it by name, as ShowHelp does through LoadForm. It has to run before such a lookup,
 * since a name without a registration finds no window.
 */
#include "shell/register_forms.h"

#include "calibration/frmPlot_WL_Diff.h"
#include "calibration/frmClickMax.h"
#include "calibration/frmPlot_Arc.h"
#include "platform/form.h"
#include "reduction/frmPlot_Column.h"
#include "reduction/frmPlot_Continuum.h"
#include "reduction/frmPlot_Row.h"
#include "shell/filedialogs.h"
#include "shell/frmMain.h"
#include "viewers/frmAbout.h"
#include "viewers/frmDisplayHdr_2D.h"
#include "viewers/frmHelp.h"

namespace tolmek {

void RegisterAllForms() {
  RegisterForm(QStringLiteral("frmMain"), [] { return new frmMain; });
  RegisterFileDialogs();
  RegisterForm(QString::fromLatin1(frmPlot_Column::kName), [] { return new frmPlot_Column; });
  RegisterForm(QStringLiteral("frmPlot_Continuum"), [] { return new frmPlot_Continuum; });
  RegisterWLDiffForms();
  RegisterForm(QString::fromLatin1(frmPlot_Row::kName), [] { return new frmPlot_Row; });
  // The factory keeps its own copy of arc, because it can run after the loop is over; a reference
  // would dangle by then.
  for (int arc : {1, 2}) RegisterForm(frmPlot_Arc::NameOf(arc), [arc] { return new frmPlot_Arc(arc); });
  RegisterForm(QStringLiteral("frmClickMax"), [] { return new frmClickMax; });
  RegisterForm(QString::fromLatin1(frmDisplayHdr_2D::kName), [] { return new frmDisplayHdr_2D; });
  RegisterForm(QString::fromLatin1(frmHelp::kName), [] { return new frmHelp; });
  RegisterForm(QString::fromLatin1(frmAbout::kName), [] { return new frmAbout; });
}

}  // namespace tolmek
