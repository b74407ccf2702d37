#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "core/port.h"
#include "platform/form.h"
#include "support/qt_window_test.h"

using namespace tolmek;

namespace {

class StrictPort : public test::WindowTest {
 protected:
  test::RecordingPort port;
};

// Every window is built: an unknown window or a control a window lacks always fails the test.
TEST_F(StrictPort, EveryUnresolvedNameFails) {
  EXPECT_NONFATAL_FAILURE(CheckUnresolvedName("frmPlot_Colum", "Label13", false), "no window named frmPlot_Colum");
  EXPECT_NONFATAL_FAILURE(CheckUnresolvedName("frmPlot_Colum", "", false), "no window named frmPlot_Colum");
  EXPECT_NONFATAL_FAILURE(CheckUnresolvedName("frmPlot_Column", "Label31", true),
                          "frmPlot_Column has no control named Label31");
}

// The Qt port the window tests run with reports a misspelt name instead of dropping it.
TEST_F(StrictPort, TheQtPortFailsOnAMisspeltName) {
  EXPECT_NONFATAL_FAILURE(ui().SetText("frmPlot_Colum", "Label13", "x"), "no window named frmPlot_Colum");
  EXPECT_NONFATAL_FAILURE(ui().SetText("frmPlot_Column", "Label31", "x"), "frmPlot_Column has no control named Label31");
  ui().SetText("frmPlot_Column", "Label13", "x");  // a name that resolves passes
}

// A recording port put in its place still checks the names written to it.
TEST_F(StrictPort, ARecordingPortStillChecksNames) {
  RecordInstead(port);
  EXPECT_NONFATAL_FAILURE(ui().SetText("frmPlot_Colum", "Label13", "x"), "no window named frmPlot_Colum");
  ui().SetText("frmPlot_Column", "Label31", "x");  // registered, not loaded: only the window is checked
  ASSERT_NE(LoadForm("frmPlot_Column"), nullptr);
  EXPECT_NONFATAL_FAILURE(ui().SetText("frmPlot_Column", "Label31", "x"), "frmPlot_Column has no control named Label31");
  ui().SetText("frmPlot_Column", "Label13", "x");
  EXPECT_EQ(port.Text("frmPlot_Column", "Label13"), "x");
}

}  // namespace
