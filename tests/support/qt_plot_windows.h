#pragma once
// Plot windows of the window tests filled with small made-up data and plotted as their steps do.

namespace tolmek {
class Form;
}

namespace tolmek::test {

// Arc `slot` (1 or 2): four lines on a flat baseline, plotted as "Plot Arc" does; its window.
Form* PlotTestArc(int slot);
// The differences of 40 lines of arc n from their linear fit, as red dots; its window.
Form* PlotTestDifferences(int n);

}  // namespace tolmek::test
