/*
 * Plot computes the box first, then keeps ArcPlotBusy set while the form is shown and its frame
 * drawn.
 */
#include "frame_test_window.h"

#include <QApplication>

namespace tolmek::test {

FrameTestWindow::FrameTestWindow() : Form("frmFrameTest", new TwipCanvas) {
  // The cast relies on the TwipCanvas handed to Form just above.
  canvas_ = static_cast<TwipCanvas*>(Surface());
}

void FrameTestWindow::Form_Load() { Move(500, 500, storedWidth, storedHeight); }

void FrameTestWindow::Plot(const PlotRecord& r, const FrameChoices& c, const Samples& data, const Overlays& overlays) {
  ComputePlotBox(r, storedWidth, storedHeight, c);
  ArcPlotBusy = kTrue;
  ShowForm();
  DrawPlotFrame(*canvas_, r, storedHeight, c, data, overlays);
  ArcPlotBusy = kFalse;
}

}  // namespace tolmek::test
