#pragma once
// A plot window for the tests: a Form whose surface is a TwipCanvas, drawing the plot frame for
// a record as a plot routine does (box from the stored size, busy flag, show, frame).

#include "core/plotframe.h"
#include "platform/TwipCanvas.h"
#include "platform/form.h"

namespace tolmek::test {

class FrameTestWindow : public Form {
 public:
  FrameTestWindow();
  TwipCanvas* Canvas() const { return canvas_; }

  // The stored size of the window (what the box follows) and its live size are set apart, as a
  // plot window's geometry record and its present size may differ.
  int16_t storedWidth = 14000, storedHeight = 6000;
  void Plot(const PlotRecord& r, const FrameChoices& c, const Samples& data, const Overlays& overlays = {});

 protected:
  void Form_Load() override;

 private:
  TwipCanvas* canvas_;
};

}  // namespace tolmek::test
