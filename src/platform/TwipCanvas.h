#pragma once
// A window's persistent drawing surface in twips: routines draw into a QImage that keeps the
// picture until it is cleared, and paintEvent only copies that image to the screen. So "erase by
// drawing over in white" and "draw over the present picture" work as plot routines expect.
// Controls and the frame labels (Label1 ... Label8) are child widgets placed on it in twips.
//
// Every coordinate is clipped and bounded before it reaches the painter; a line or circle with a
// coordinate that is not finite is not drawn.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/plotframe.h"

class QLabel;
class QPainter;

namespace tolmek {

class TwipCanvas : public QWidget, public PlotSurface {
 public:
  explicit TwipCanvas(QWidget* parent = nullptr);
  ~TwipCanvas() override;

  // PlotSurface: clear to white (CurrentX and CurrentY back to 0), the drawing colour, the line
  // width in pixels, dashed or solid lines, lines and circles in twips, the frame labels.
  void Clear() override;
  void SetColor(int red, int green, int blue) override;
  void SetLineWidth(int pixels) override;
  void SetDashed(bool dashed) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Circle(double x, double y, double radius) override;
  void SetLabel(const std::string& name, double left, double top, const std::string& caption) override;
  // The width of the window the canvas stands in, twips (of a Form: its twip width).
  double WindowWidth() const override;
  void SetPointer(PointerShape shape) override;

  // Text printed line by line from (CurrentX, CurrentY) in the canvas font and drawing colour;
  // each line moves CurrentY down by one line height and CurrentX back to 0.
  void SetCurrentXY(double x, double y);
  double CurrentX() const { return curX_; }
  double CurrentY() const { return curY_; }
  void Print(const QString& text);
  // The height of one printed line, twips.
  double TextLineHeight() const;

  // The picture as the screen shows it (the canvas' size).
  QImage Image();

  // Mouse events in twips; button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
  using MouseHandler = std::function<void(int button, int shift, double x, double y)>;
  void OnMouseDown(MouseHandler h) { mouseDown_ = std::move(h); }
  void OnMouseMove(MouseHandler h) { mouseMove_ = std::move(h); }
  void OnMouseUp(MouseHandler h) { mouseUp_ = std::move(h); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPainter& Painter();
  void Flush();
  void EnsureImage();
  void Changed();
  void ApplyPen();

  QImage image_;
  std::unique_ptr<QPainter> painter_;
  QColor color_{0, 0, 0};
  int lineWidth_ = 1;
  bool dashed_ = false;
  bool penDirty_ = true;
  bool updatePending_ = false;
  double curX_ = 0, curY_ = 0;
  MouseHandler mouseDown_, mouseMove_, mouseUp_;
};

// A window's Form_MouseDown (when it has one) and Form_MouseMove hear the canvas's presses and
// moves.
template <class W>
void HookCanvasMouse(TwipCanvas* canvas, W* window) {
  if constexpr (requires { window->Form_MouseDown(1, 0, 0.0, 0.0); })
    canvas->OnMouseDown([window](int b, int s, double x, double y) { window->Form_MouseDown(b, s, x, y); });
  canvas->OnMouseMove([window](int b, int s, double x, double y) { window->Form_MouseMove(b, s, x, y); });
}

}  // namespace tolmek
