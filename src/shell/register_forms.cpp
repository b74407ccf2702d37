#include "shell/register_forms.h"

#include "platform/form.h"
#include "shell/filedialogs.h"
#include "shell/frmMain.h"

namespace tolmek {

void RegisterAllForms() {
  RegisterForm(QStringLiteral("frmMain"), [] { return new frmMain; });
  RegisterFileDialogs();
}

}  // namespace tolmek
