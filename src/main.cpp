// Tolmek starts by showing its main window, whose load handler does the whole start-up; it ends
// in the main window's shut-down, through EndProgram.
#include <QApplication>
#include <QFont>

#include "platform/form.h"
#include "shell/register_forms.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(8);
  QApplication::setFont(font);
  // Only the main window's shut-down ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  tolmek::RegisterAllForms();
  tolmek::LoadForm(QStringLiteral("frmMain"))->ShowForm();
  int status = QApplication::exec();
  tolmek::DestroyAllForms();
  return status;
}
