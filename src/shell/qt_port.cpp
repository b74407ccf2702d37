#include "shell/qt_port.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <utility>

#include "platform/engine_text.h"
#include "platform/form.h"
#include "platform/messagebox.h"

namespace tolmek {

namespace {

UnresolvedNameHandler& Unresolved() {
  static UnresolvedNameHandler handler;
  return handler;
}

void Report(const std::string& window, const std::string& control, bool windowFound) {
  if (Unresolved()) Unresolved()(window, control, windowFound);
}

// The named control of the named window, loading the window hidden when it is not open;
// nullptr for a window or control that does not exist.
QObject* FindControl(const std::string& window, const std::string& control) {
  Form* f = LoadForm(QString::fromStdString(window));
  QObject* o = f ? f->findChild<QObject*>(QString::fromStdString(control)) : nullptr;
  if (!o) Report(window, control, f != nullptr);
  return o;
}

}  // namespace

// The message belongs to the window whose handler raised it, the active one, so that window
// stays in front after "OK"; the main window when none is shown active (a dialog that hid
// itself before its reader spoke).
void QtPort::Message(const std::string& text) {
  QWidget* owner = QApplication::activeWindow();
  if (!owner || !owner->isVisible()) owner = FindForm(QStringLiteral("frmMain"));
  ShowMessage(owner, EngineText(text));
}

void QtPort::SetBusy(bool busy) {
  // An assignment, not the override-cursor stack, so that busy and normal from different
  // routines always balance.
  Form* f = FindForm(QStringLiteral("frmMain"));
  if (!f) return;
  if (busy)
    f->setCursor(Qt::WaitCursor);
  else
    f->unsetCursor();
}

void QtPort::SetCaption(const std::string& window, const std::string& text) {
  if (Form* f = LoadForm(QString::fromStdString(window)))
    f->setWindowTitle(EngineText(text));
  else
    Report(window, "", false);
}

void QtPort::SetText(const std::string& window, const std::string& control, const std::string& text) {
  QObject* o = FindControl(window, control);
  if (!o) return;
  QString t = EngineText(text);
  if (auto* label = qobject_cast<QLabel*>(o)) {
    label->setTextFormat(Qt::PlainText);
    label->setText(t);
  } else if (auto* edit = qobject_cast<QLineEdit*>(o)) {
    edit->setText(t);
  } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
    button->setText(t);
  } else if (auto* menu = qobject_cast<QMenu*>(o)) {
    menu->setTitle(t);
  } else if (auto* action = qobject_cast<QAction*>(o)) {
    action->setText(t);
  }
}

void QtPort::SetEnabled(const std::string& window, const std::string& control, bool enabled) {
  QObject* o = FindControl(window, control);
  if (!o) return;
  if (auto* menu = qobject_cast<QMenu*>(o))
    menu->menuAction()->setEnabled(enabled);
  else if (auto* w = qobject_cast<QWidget*>(o))
    w->setEnabled(enabled);
  else if (auto* action = qobject_cast<QAction*>(o))
    action->setEnabled(enabled);
}

void QtPort::Replot(const std::string& window) {
  const QString name = QString::fromStdString(window);
  if (Form* f = FindForm(name))
    f->Replot();
  else if (!IsRegisteredForm(name))
    Report(window, "", false);
}

void SetUnresolvedNameHandler(UnresolvedNameHandler handler) { Unresolved() = std::move(handler); }

void InstallQtPort() {
  static QtPort port;
  SetUi(&port);
}

}  // namespace tolmek
