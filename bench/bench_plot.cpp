// One full redraw of the largest plot: an arc of 3000 pixels as a staircase, with grid, marks,
// box and labels, in a plot window of the default size (14000 x 6000 twips). A redraw must stay
// well inside a 60 Hz frame so that dragging the pointer over a plot never lags.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "core/plotframe.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "platform/form.h"

using namespace tolmek;

namespace {

struct PlotWindow {
  PlotWindow() : form("frmBenchPlot", canvas = new TwipCanvas) {
    form.Load();
    form.SetSize(14000, 6000);
    form.ShowForm();
    // An arc: a sloped continuum, some noise and forty lines.
    NAxis1[1] = 3000;
    for (int i = 1; i <= 3000; ++i) {
      double v = 800 + 0.1 * i + 37 * std::sin(i * 12.9898);
      for (int k = 1; k <= 40; ++k) v += 5000 * std::exp(-0.5 * std::pow((i - 73.0 * k) / 1.8, 2));
      Spec[1][i] = v;
      SlotDataMin[1] = i == 1 ? v : std::min(SlotDataMin[1], v);
      SlotDataMax[1] = i == 1 ? v : std::max(SlotDataMax[1], v);
    }
  }
  void Plot() {
    PlotRecord r = ArcRecord(1);
    r.XMin = 1;
    r.XMax = 3000;
    r.XSpan = 3000;
    r.YMin = AxisLowLimit(SlotDataMin[1]);
    r.YMax = AxisHighLimit(SlotDataMax[1]);
    r.YRange = r.YMax - r.YMin;
    ComputePlotBox(r, 14000, 6000, kArcFrame);
    DrawPlotFrame(*canvas, r, 6000, kArcFrame, SpectrumSamples(1));
  }
  TwipCanvas* canvas;
  Form form;
};

// Made and destroyed inside main, while the application exists.
PlotWindow* window = nullptr;
PlotWindow& Window() { return *window; }

// Drawing into the canvas' picture only.
void BM_PlotFrameIntoImage(benchmark::State& state) {
  PlotWindow& w = Window();
  for (auto _ : state) {
    w.Plot();
    benchmark::DoNotOptimize(w.canvas->CurrentX());
  }
}
BENCHMARK(BM_PlotFrameIntoImage)->Unit(benchmark::kMillisecond);

// The full redraw as the user sees it: drawing, then the window repainted from the picture
// (labels included).
void BM_PlotFrameFullRedraw(benchmark::State& state) {
  PlotWindow& w = Window();
  for (auto _ : state) {
    w.Plot();
    w.canvas->repaint();
  }
}
BENCHMARK(BM_PlotFrameFullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  window = new PlotWindow;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete window;
  return 0;
}
