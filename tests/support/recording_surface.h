#pragma once
// A drawing surface that records what a plot draws, for the engine halves of the plot windows.

#include <map>
#include <string>
#include <vector>

#include "core/plotframe.h"

namespace tolmek::test {

class RecordingSurface : public PlotSurface {
 public:
  struct Seg {
    int rgb;
    double x1, y1, x2, y2;
    bool dashed = false;
  };
  struct Label {
    double left, top;
    std::string caption;
  };
  void Clear() override { ++clears; }
  void SetColor(int r, int g, int b) override { rgb = (r << 16) | (g << 8) | b; }
  void SetLineWidth(int) override {}
  void SetDashed(bool d) override { dashed = d; }
  void Line(double x1, double y1, double x2, double y2) override { lines.push_back({rgb, x1, y1, x2, y2, dashed}); }
  void Circle(double, double, double) override {}
  void SetLabel(const std::string& name, double left, double top, const std::string& caption) override {
    labels[name] = {left, top, caption};
  }
  double WindowWidth() const override { return liveWidth; }
  void SetPointer(PointerShape p) override { pointer = p; }

  // Grey vertical grid lines (x) or horizontal ones (y), in drawing order.
  std::vector<double> Grid(bool vertical) const {
    std::vector<double> at;
    for (const Seg& s : lines)
      if (s.rgb == 0xC0C0C0 && (vertical ? s.x1 == s.x2 : s.y1 == s.y2)) at.push_back(vertical ? s.x1 : s.y1);
    return at;
  }
  // The segments drawn in one colour (0xRRGGBB), in drawing order.
  std::vector<Seg> InColour(int colour) const {
    std::vector<Seg> r;
    for (const Seg& s : lines)
      if (s.rgb == colour) r.push_back(s);
    return r;
  }
  std::vector<Seg> Red() const { return InColour(0xFF0000); }

  int rgb = 0, clears = 0;
  bool dashed = false;
  double liveWidth = 14000;
  PointerShape pointer = PointerShape::kArrow;
  std::vector<Seg> lines;
  std::map<std::string, Label> labels;
};

}  // namespace tolmek::test
