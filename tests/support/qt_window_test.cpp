/*
 * Drives real windows inside one process whose state is global, so each test is bracketed by a
 * full reset. SetUp clears the state and then installs the recording hooks, the forms and the Qt
 * port; TearDown destroys the windows before it clears again. In between, the helpers find
 * controls by object name and act on them with simulated mouse and key events. A name that does
 * not resolve becomes a test failure, not a crash.
 */
#include "support/qt_window_test.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QTest>

#include "base/errors.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/app_exit.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/continuum.h"
#include "reduction/crunch.h"
#include "shell/qt_port.h"
#include "shell/register_forms.h"
#include "support/qt_printers.h"

namespace tolmek::test {

void WindowTest::ResetAll() {
  ResetStore();
  ResetPlotFrame();
  ResetColumnState();
  ResetBackground();
  ResetContinuum();
  CrunchCount = 0;
  ClearErrorText();
  SetDateTextProvider({});
  SetUi(nullptr);
  SetMessageFunction(nullptr);
  SetEndProgramFunction(nullptr);
  SetUnresolvedNameHandler({});
  InstallTestPrinters();
}

void WindowTest::CheckUnresolvedName(const std::string& window, const std::string& control, bool windowFound) {
  if (!windowFound)
    ADD_FAILURE() << "no window named " << window << (control.empty() ? "" : " (writing " + control + ")");
  else
    ADD_FAILURE() << "window " << window << " has no control named " << control;
}

// The lambda looks at the loaded windows at the time of each write, so a window opened later is
// checked too. The port is installed by address and must outlive its use; ResetAll takes it out
// again.
void WindowTest::RecordInstead(RecordingPort& port) {
  port.checkName = [](const std::string& window, const std::string& control) {
    const QString name = QString::fromStdString(window);
    if (Form* f = FindForm(name)) {
      if (!control.empty() && !f->findChild<QObject*>(QString::fromStdString(control)))
        CheckUnresolvedName(window, control, true);
    } else if (!IsRegisteredForm(name)) {
      CheckUnresolvedName(window, control, false);
    }
  };
  SetUi(&port);
}

void WindowTest::SetUp() {
  // Must come first: it also clears the hooks that the next lines install.
  ResetAll();
  SetMessageFunction([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
  SetEndProgramFunction([this] { ++ends; });
  RegisterAllForms();
  SetUnresolvedNameHandler(&WindowTest::CheckUnresolvedName);
  InstallQtPort();
}

void WindowTest::TearDown() {
  DestroyAllForms();
  // Deletions put off with deleteLater are carried out here, while the state that the windows may
  // use is still in place.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ResetAll();
  dir.reset();
}

void WindowTest::Click(QWidget* window, const char* name) {
  if (auto* b = Child<QAbstractButton>(window, name)) QTest::mouseClick(b, Qt::LeftButton);
}

void WindowTest::Type(QWidget* window, const char* name, const QString& text) {
  QLineEdit* e = Child<QLineEdit>(window, name);
  if (!e) return;
  e->selectAll();
  // Deleting first empties the box even when the new text is empty.
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, text);
}

QString WindowTest::Text(QWidget* window, const char* name) {
  if (!window) return QStringLiteral("(no window)");
  if (auto* l = window->findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
  if (auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name))) return e->text();
  ADD_FAILURE() << name;
  return {};
}

int WindowTest::Count(const QImage& img, const QColor& colour) {
  int n = 0;
  // The comparison adds 1 or 0. QColor equality includes alpha, so a colour of another opacity
  // does not count.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == colour;
  return n;
}

void WindowTest::ExpectControls(QWidget* window, const std::vector<ExpectedControl>& controls, int windowHeight) {
  for (const ExpectedControl& c : controls) {
    QWidget* widget = window ? window->findChild<QWidget*>(QString::fromLatin1(c.name)) : nullptr;
    if (!widget) {
      ADD_FAILURE() << "no control " << c.name;
      continue;
    }
    // With a window height of 6000, a control listed at top 400 is expected at 5600.
    const int top = windowHeight ? windowHeight - c.top : c.top;
    EXPECT_EQ(widget->geometry(), QRect(TwipsToPixels(c.left), TwipsToPixels(top), TwipsToPixels(c.width),
                                        TwipsToPixels(c.height)))
        << c.name;
    // Stays empty for a widget that is none of the kinds below, so such a control must be listed
    // with an empty text.
    QString text;
    if (auto* l = qobject_cast<QLabel*>(widget)) {
      text = l->text();
      EXPECT_EQ(l->textFormat(), Qt::PlainText) << c.name;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) text = b->text();
    if (auto* e = qobject_cast<QLineEdit*>(widget)) text = e->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) text = combo->currentText();
    EXPECT_EQ(text.toStdString(), c.text) << c.name;
  }
}

void WindowTest::WorkInTempDir() { dir = std::make_unique<TempDir>(); }

Form* WindowTest::OpenMainWindow() {
  Form* main = LoadForm(QStringLiteral("frmMain"));
  main->ShowForm();
  messages.clear();
  return main;
}

}  // namespace tolmek::test
