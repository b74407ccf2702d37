#include "shell/register_forms.h"

#include "platform/form.h"
#include "reduction/frmPlot_Column.h"
#include "reduction/frmPlot_Continuum.h"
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
  RegisterForm(QString::fromLatin1(frmDisplayHdr_2D::kName), [] { return new frmDisplayHdr_2D; });
  RegisterForm(QString::fromLatin1(frmHelp::kName), [] { return new frmHelp; });
  RegisterForm(QString::fromLatin1(frmAbout::kName), [] { return new frmAbout; });
}

}  // namespace tolmek
