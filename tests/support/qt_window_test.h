#pragma once
// Base fixture of the window tests: every module's state at its start-up values, the windows
// registered, message boxes and the end of the program recorded instead of shown or done, and
// the Qt port in its strict form, which fails the test on a window or control name that does
// not resolve.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "support/recording_port.h"
#include "support/tempdir.h"

namespace tolmek {
class Form;
}

namespace tolmek::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every module's state back to its start-up values: the store (which also holds the row,
  // arc, identification, difference-fit and dispersion state), the plot records, the column,
  // background, crunch and continuum state, the error texts, the date of the history card, the
  // port and the hooks of the message box, the end of the program and the strict port.
  // The viewers' printer: no printer installed, the dialog cancelled, the current one reset.
  static void ResetAll();
  // The strict port's check of one unresolved name: every window is built, so every name the
  // program sends must resolve, and one that does not fails the test.
  static void CheckUnresolvedName(const std::string& window, const std::string& control, bool windowFound);
  // Puts a recording port in place of the Qt port; the names written to it are still checked:
  // against the window when it is loaded, against the registered windows when it is not.
  static void RecordInstead(RecordingPort& port);

  // The named control of a window (a failure, and nullptr, when it has none).
  template <class T>
  static T* Child(QWidget* window, const char* name) {
    T* c = window ? window->template findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  // A left click on the named button or option of a window.
  static void Click(QWidget* window, const char* name);
  // Replaces the text of the named box by typing, as a user does.
  static void Type(QWidget* window, const char* name, const QString& text);
  // The text of the named label or box ("(no window)" without a window; a failure when the
  // window has neither).
  static QString Text(QWidget* window, const char* name);

  // How many pixels of the picture have that colour.
  static int Count(const QImage& img, const QColor& colour);

  // A control as a test expects it: its caption (a label's or button's text, a box's text, a
  // list's choice) and its place and size, twips.
  struct ExpectedControl {
    const char* name;
    const char* text;
    int left, top, width, height;
  };
  // Checks each control's caption and place, and that a label shows plain text. With a window
  // height, each top is how far above that height the control stands.
  static void ExpectControls(QWidget* window, const std::vector<ExpectedControl>& controls, int windowHeight = 0);

  // The test works in a fresh temporary folder, `dir`, left after the windows are gone.
  void WorkInTempDir();
  // Loads and shows the main window and forgets the start-up's notes (no settings file here).
  Form* OpenMainWindow();

  std::unique_ptr<TempDir> dir;
  std::vector<std::string> messages;  // every message box, in order
  int ends = 0;                       // how often the program would have ended
};

}  // namespace tolmek::test
