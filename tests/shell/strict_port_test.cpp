#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "support/qt_window_test.h"

using namespace tolmek;

namespace {

class StrictPort : public test::WindowTest {};

// A window not built yet is tolerated only while no window of its name is registered; a
// registered one is checked like every other.
TEST_F(StrictPort, WindowsNotBuiltYetAreToleratedOnlyWhileUnregistered) {
  for (const std::string& name : test::kWindowsNotBuiltYet) {
    SCOPED_TRACE(name);
    CheckUnresolvedName(name, "Label13", false);
    EXPECT_NONFATAL_FAILURE(CheckUnresolvedName(name, "Label13", true), name + " has no control named Label13");
  }
  EXPECT_NONFATAL_FAILURE(CheckUnresolvedName("frmPlot_Colum", "Label13", false), "no window named frmPlot_Colum");
  EXPECT_NONFATAL_FAILURE(CheckUnresolvedName("frmPlot_Column", "Label31", true),
                          "frmPlot_Column has no control named Label31");
}

}  // namespace
