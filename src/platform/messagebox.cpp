#include "platform/messagebox.h"

#include <QMessageBox>
#include <QWidget>

namespace tolmek {

namespace {
MessageFunction& Override() {
  static MessageFunction fn;
  return fn;
}
}  // namespace

void ShowMessage(QWidget* parent, const QString& text) {
  if (Override()) {
    Override()(parent, text);
    return;
  }
  QMessageBox box(parent);
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.setWindowTitle(QStringLiteral("Tolmek"));
  box.exec();
  // Back to the window the box belongs to, whichever window the system would bring forward.
  if (parent && parent->isVisible()) parent->window()->activateWindow();
}

void SetMessageFunction(MessageFunction fn) { Override() = std::move(fn); }

}  // namespace tolmek
