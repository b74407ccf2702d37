/*
 * Keeps a drawing in an off-screen image, takes coordinates in twips and copies the image to the
 * screen when the widget is painted. Drawing calls share one painter that is opened on first need
 * and stays open between calls. It has to be ended by Flush before the image is read, replaced or
 * destroyed. Colour, width and dash changes only mark the pen as out of date, and the next drawing
 * call applies them. Mouse events travel the other way, converted to twips and button bits for the
 * handlers that are set.
 */
#include "platform/TwipCanvas.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/form.h"
#include "platform/twips.h"

namespace tolmek {

namespace {

// Far enough outside any window that clipping is exact, small enough for the painter.
constexpr double kFar = 1e9;
constexpr double kMargin = 4;  // pixels of slack round the image when clipping

// A NaN passes through std::clamp unchanged, so callers rule out non-finite values first.
double Bounded(double v) { return std::clamp(v, -kFar, kFar); }

// Liang-Barsky: clips the segment to [x0, x1] x [y0, y1]; false when nothing is left.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double x0, double y0, double x1, double y1) {
  // t runs from 0 at the start to 1 at the end, and each edge narrows [t0, t1]. From (0,0) to
  // (10,0) in x 2 to 8, y -1 to 1, the left edge gives t0 = 0.2 and the right edge t1 = 0.8,
  // leaving (2,0) to (8,0).
  double t0 = 0, t1 = 1, dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so there is no crossing to divide for: it lies
    // wholly inside or wholly outside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // The start is saved because ax and ay are overwritten before the end point is worked out from
  // it.
  double sx = ax, sy = ay;
  ax = sx + t0 * dx;
  ay = sy + t0 * dy;
  bx = sx + t1 * dx;
  by = sy + t1 * dy;
  return true;
}

int Px(double pixels) { return static_cast<int>(std::lround(pixels)); }

// A label position in pixels: twips converted, with what is not finite put at 0.
int LabelPx(double twips) {
  if (!std::isfinite(twips)) return 0;
  // Clamping before the conversion keeps the rounded value within the range of int.
  return Px(std::clamp(twips, -1e6, 1e6) / kTwipsPerPixel);
}

// The bits add up, so left and right held together give 3.
int Button(Qt::MouseButtons b) {
  int v = 0;
  if (b & Qt::LeftButton) v |= 1;
  if (b & Qt::RightButton) v |= 2;
  if (b & Qt::MiddleButton) v |= 4;
  return v;
}

int Shift(Qt::KeyboardModifiers m) {
  int v = 0;
  if (m & Qt::ShiftModifier) v |= 1;
  if (m & Qt::ControlModifier) v |= 2;
  if (m & Qt::AltModifier) v |= 4;
  return v;
}

}  // namespace

TwipCanvas::TwipCanvas(QWidget* parent) : QWidget(parent) {
  // paintEvent covers the whole exposed area from the image, so Qt need not erase the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  image_ = QImage(1, 1, QImage::Format_RGB32);
  image_.fill(Qt::white);
}

// Ends the painter while the image it draws into still exists.
TwipCanvas::~TwipCanvas() { Flush(); }

QPainter& TwipCanvas::Painter() {
  // This comes first because growing the image ends the open painter and replaces the image under
  // it.
  EnsureImage();
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setBrush(Qt::NoBrush);
    painter_->setFont(font());
    // A new painter starts with Qt's default pen, so the current settings must be applied again.
    penDirty_ = true;
  }
  if (penDirty_) ApplyPen();
  return *painter_;
}

void TwipCanvas::ApplyPen() {
  QPen pen(color_, std::max(1, lineWidth_), dashed_ ? Qt::DashLine : Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  painter_->setPen(pen);
  penDirty_ = false;
}

// The image must not be read (or copied) while a painter writes into it.
void TwipCanvas::Flush() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

// The image grows but never shrinks, so a drawing survives the widget being made smaller and
// larger again. An image of 300 x 200 with a widget of 200 x 400 becomes 300 x 400, the old part
// kept at the top left and the rest white.
void TwipCanvas::EnsureImage() {
  int w = std::max(width(), 1), h = std::max(height(), 1);
  if (w <= image_.width() && h <= image_.height()) return;
  Flush();
  QImage bigger(std::max(w, image_.width()), std::max(h, image_.height()), QImage::Format_RGB32);
  bigger.fill(Qt::white);
  QPainter p(&bigger);
  p.drawImage(0, 0, image_);
  p.end();
  image_ = std::move(bigger);
}

// Further drawing before the next paintEvent, which lowers the flag, asks for no second update.
void TwipCanvas::Changed() {
  if (updatePending_) return;
  updatePending_ = true;
  update();
}

// Wipes the whole image, including parts beyond the present widget size, and moves the print
// position to the origin. Colour, width and dash settings stay.
void TwipCanvas::Clear() {
  Flush();
  EnsureImage();
  image_.fill(Qt::white);
  curX_ = curY_ = 0;
  Changed();
}

void TwipCanvas::SetColor(int red, int green, int blue) {
  QColor c(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
  if (c == color_) return;
  color_ = c;
  penDirty_ = true;
}

void TwipCanvas::SetLineWidth(int pixels) {
  int w = std::clamp(pixels, 1, 1000);
  if (w == lineWidth_) return;
  lineWidth_ = w;
  penDirty_ = true;
}

void TwipCanvas::SetDashed(bool dashed) {
  if (dashed == dashed_) return;
  dashed_ = dashed;
  penDirty_ = true;
}

void TwipCanvas::Line(double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  double ax = Bounded(x1 / kTwipsPerPixel), ay = Bounded(y1 / kTwipsPerPixel);
  double bx = Bounded(x2 / kTwipsPerPixel), by = Bounded(y2 / kTwipsPerPixel);
  // Fetched before clipping, since it may enlarge the image whose size sets the clip rectangle.
  QPainter& p = Painter();
  // The slack grows with the pen so that the cut ends of a thick line fall outside the image; a
  // width of 3 gives 7 pixels.
  double pad = kMargin + lineWidth_;
  if (!ClipSegment(ax, ay, bx, by, -pad, -pad, image_.width() + pad, image_.height() + pad)) return;
  p.drawLine(Px(ax), Px(ay), Px(bx), Px(by));
  Changed();
}

void TwipCanvas::Circle(double x, double y, double radius) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius) || radius < 0) return;
  double cx = x / kTwipsPerPixel, cy = y / kTwipsPerPixel, r = radius / kTwipsPerPixel;
  QPainter& p = Painter();
  double pad = kMargin + lineWidth_;
  // Nothing of a circle wholly outside the image can show.
  if (cx + r < -pad || cy + r < -pad || cx - r > image_.width() + pad || cy - r > image_.height() + pad) return;
  // A circle this large is left out altogether, even if part of its arc would cross the image.
  if (r > 1e5) return;
  QPointF c(Px(cx), Px(cy));
  if (r < 0.5)
    p.drawPoint(c);
  else
    p.drawEllipse(c, r, r);
  Changed();
}

void TwipCanvas::SetLabel(const std::string& name, double left, double top, const std::string& caption) {
  const QString objectName = QString::fromStdString(name);
  // Looking the label up by name lets a repeated call move and retitle the same label instead of
  // stacking a new one on it.
  QLabel* label = findChild<QLabel*>(objectName, Qt::FindDirectChildrenOnly);
  if (!label) {
    label = new QLabel(this);
    label->setObjectName(objectName);
    // Lets presses on the label reach the canvas beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setProperty("tolmekFitsText", true);
    label->show();
  }
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromStdString(caption));
  // Labels without this property keep the size they were given.
  if (label->property("tolmekFitsText").toBool()) label->adjustSize();
  label->move(LabelPx(left), LabelPx(top));
}

double TwipCanvas::WindowWidth() const {
  if (auto* form = dynamic_cast<const Form*>(window())) return form->Width();
  return PixelsToTwips(width());
}

void TwipCanvas::SetPointer(PointerShape shape) {
  Qt::CursorShape want = shape == PointerShape::kCrossHair ? Qt::CrossCursor : Qt::ArrowCursor;
  if (cursor().shape() != want) setCursor(want);
}

// The position is in twips and always finite, which Print relies on.
void TwipCanvas::SetCurrentXY(double x, double y) {
  curX_ = std::isfinite(x) ? std::clamp(x, -kFar, kFar) : 0;
  curY_ = std::isfinite(y) ? std::clamp(y, -kFar, kFar) : 0;
}

double TwipCanvas::TextLineHeight() const { return PixelsToTwips(QFontMetricsF(font()).lineSpacing()); }

void TwipCanvas::Print(const QString& text) {
  double step = TextLineHeight();
  double x = curX_ / kTwipsPerPixel, y = curY_ / kTwipsPerPixel;
  // Text too far out is not drawn, but the position below still moves on by a line.
  if (std::fabs(x) < 1e5 && std::fabs(y) < 1e5) {
    QPainter& p = Painter();
    p.setFont(font());
    // drawText places the baseline, so the ascent is added to make the current position the top of
    // the line.
    p.drawText(QPointF(Px(x), Px(y) + QFontMetricsF(font()).ascent()), text);
    Changed();
  }
  curX_ = 0;
  curY_ = std::min(curY_ + step, kFar);
}

QImage TwipCanvas::Image() {
  Flush();
  EnsureImage();
  // The image may be larger than the widget, so the copy is cut to the present size.
  return image_.copy(0, 0, std::max(width(), 1), std::max(height(), 1));
}

void TwipCanvas::paintEvent(QPaintEvent* event) {
  updatePending_ = false;
  // Ends the drawing painter before the image is read; the next drawing call opens a new one.
  Flush();
  EnsureImage();
  QPainter p(this);
  const QRect r = event->rect();
  p.drawImage(r.topLeft(), image_, r);
}

void TwipCanvas::resizeEvent(QResizeEvent* event) {
  EnsureImage();
  QWidget::resizeEvent(event);
}

void TwipCanvas::mousePressEvent(QMouseEvent* e) {
  if (mouseDown_)
    mouseDown_(Button(e->button()), Shift(e->modifiers()), PixelsToTwips(e->position().x()),
               PixelsToTwips(e->position().y()));
}

void TwipCanvas::mouseMoveEvent(QMouseEvent* e) {
  // A move event has no single button that caused it, so the held buttons are passed; press and
  // release pass the one that changed.
  if (mouseMove_)
    mouseMove_(Button(e->buttons()), Shift(e->modifiers()), PixelsToTwips(e->position().x()),
               PixelsToTwips(e->position().y()));
}

void TwipCanvas::mouseReleaseEvent(QMouseEvent* e) {
  if (mouseUp_)
    mouseUp_(Button(e->button()), Shift(e->modifiers()), PixelsToTwips(e->position().x()),
             PixelsToTwips(e->position().y()));
}

}  // namespace tolmek
