#pragma once
// Base fixture of the window tests: every module's state at its start-up values, the windows
// registered, message boxes and the end of the program recorded instead of shown or done, and
// the Qt port in its strict form, which fails the test on a window or control name that does
// not resolve.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tolmek::test {

// Windows the engine already names but that are not built yet: a write to one of them is
// tolerated while no window of that name is registered. A registered window is always checked.
// Strike a name off as its window arrives.
inline const std::set<std::string> kWindowsNotBuiltYet = {
    "frmPlot_Row",      "frmPlot_Arc1",     "frmPlot_Arc2", "frmClickMax", "frmPlot_WL_Diff1",
    "frmPlot_WL_Diff2",
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every module's state back to its start-up values: the store, the plot records, the column,
  // background, crunch and continuum state, the error texts, the date of the history card, the
  // port and the hooks of the message box, the end of the program and the strict port.
  // The viewers' printer: no printer installed, the dialog cancelled, the current one reset.
  static void ResetAll();
  // The strict port's check of one unresolved name.
  static void CheckUnresolvedName(const std::string& window, const std::string& control, bool windowFound);

  std::vector<std::string> messages;  // every message box, in order
  int ends = 0;                       // how often the program would have ended
};

}  // namespace tolmek::test
