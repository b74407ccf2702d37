#include "platform/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMap>
#include <QRect>
#include <QResizeEvent>
#include <QShowEvent>

#include "base/convert.h"
#include "platform/twips.h"

namespace tolmek {

namespace {
QMap<QString, FormFactory>& Factories() {
  static QMap<QString, FormFactory> f;
  return f;
}
QMap<QString, QPointer<Form>>& Loaded() {
  static QMap<QString, QPointer<Form>> l;
  return l;
}
}  // namespace

Form::Form(const QString& name, QWidget* surface) : QMainWindow(nullptr), surface_(surface) {
  setObjectName(name);
  setAttribute(Qt::WA_DeleteOnClose, false);
  if (!surface_) surface_ = new QWidget;
  surface_->setObjectName(name + QStringLiteral("_surface"));
  setCentralWidget(surface_);
}

Form::~Form() {
  auto& l = Loaded();
  auto it = l.find(objectName());
  if (it != l.end() && (it.value().isNull() || it.value() == this)) l.erase(it);
}

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  Loaded()[objectName()] = this;
  Form_Load();
}

void Form::ShowForm() {
  Load();
  show();
  // The offscreen platform (tests) has no window stacking to change.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
}

void Form::HideForm() { hide(); }

namespace {
int Px(const Form* f, int i) {
  switch (i) {
    case 0: return f->geometry().x();
    case 1: return f->geometry().y();
    case 2: return f->width();
    default: return f->height();
  }
}
}  // namespace

double Form::Left() const { return px_[0] == Px(this, 0) ? tw_[0] : PixelsToTwips(Px(this, 0)); }
double Form::Top() const { return px_[1] == Px(this, 1) ? tw_[1] : PixelsToTwips(Px(this, 1)); }
double Form::Width() const { return px_[2] == Px(this, 2) ? tw_[2] : PixelsToTwips(Px(this, 2)); }
double Form::Height() const { return px_[3] == Px(this, 3) ? tw_[3] : PixelsToTwips(Px(this, 3)); }

void Form::Move(double left, double top, double width, double height) {
  MoveTo(left, top);
  SetSize(width, height);
}

void Form::MoveTo(double left, double top) {
  // The client area's corner, not move()'s frame corner: the frame is not known until a window
  // manager has decorated the window, and Qt places a window that is resized just after it is
  // shown (the help window, the header viewer) by its client area whatever move() asked for.
  setGeometry(QRect(QPoint(TwipsToPixels(left), TwipsToPixels(top)), size()));
  tw_[0] = left;
  tw_[1] = top;
  px_[0] = Px(this, 0);
  px_[1] = Px(this, 1);
}

void Form::SetSize(double width, double height) {
  int w = std::max(1, TwipsToPixels(width));
  int h = std::max(1, TwipsToPixels(height));
  tw_[2] = width;
  tw_[3] = height;
  // A size outside the window's least and greatest sizes reads back as the size it takes.
  const QSize taken = QSize(w, h).expandedTo(minimumSize()).boundedTo(maximumSize());
  if (taken.width() != w) tw_[2] = PixelsToTwips(w = taken.width());
  if (taken.height() != h) tw_[3] = PixelsToTwips(h = taken.height());
  px_[2] = w;
  px_[3] = h;
  resize(w, h);
  px_[2] = Px(this, 2);
  px_[3] = Px(this, 3);
}

void Form::StoreGeometry(int16_t& left, int16_t& top) const {
  if (isMinimized()) return;
  left = CInt(Left());
  top = CInt(Top());
}

void Form::StoreGeometry(int16_t& left, int16_t& top, int16_t& width, int16_t& height) const {
  if (isMinimized()) return;
  StoreGeometry(left, top);
  width = CInt(Width());
  height = CInt(Height());
}

void Form::Place(QWidget* c, double left, double top, double width, double height) {
  c->setGeometry(TwipsToPixels(left), TwipsToPixels(top), std::max(0, TwipsToPixels(width)),
                 std::max(0, TwipsToPixels(height)));
}

void Form::PlaceAt(QWidget* c, double left, double top) { c->move(TwipsToPixels(left), TwipsToPixels(top)); }

QWidget* Form::Control(const QString& name) const { return findChild<QWidget*>(name); }

void Form::closeEvent(QCloseEvent* event) {
  if (unloading_) return;
  unloading_ = true;
  Form_Unload();
  event->accept();
  Loaded().remove(objectName());
  hide();
  deleteLater();
}

void Form::resizeEvent(QResizeEvent* event) {
  resized_ = event->size();
  QMainWindow::resizeEvent(event);
  if (loaded_ && !unloading_) Form_Resize();
}

void Form::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A size set while the window was being shown (a Form_Resize that sets the height, as the
  // help window's does when it is built again) raises no resize event by itself: without one
  // the surface keeps its old size and the rest of the window stays unpainted.
  if (size() != resized_) {
    QResizeEvent resize(size(), resized_);
    QCoreApplication::sendEvent(this, &resize);
  }
}

void RegisterForm(const QString& name, FormFactory factory) { Factories()[name] = std::move(factory); }

bool IsRegisteredForm(const QString& name) { return Factories().contains(name); }

Form* FindForm(const QString& name) {
  auto& l = Loaded();
  auto it = l.find(name);
  if (it == l.end()) return nullptr;
  if (it.value().isNull()) {
    l.erase(it);
    return nullptr;
  }
  return it.value();
}

Form* LoadForm(const QString& name) {
  if (Form* f = FindForm(name)) return f;
  auto& fac = Factories();
  auto it = fac.find(name);
  if (it == fac.end()) return nullptr;
  Form* f = it.value()();
  f->Load();
  return f;
}

void DestroyAllForms() {
  auto l = Loaded();
  Loaded().clear();
  for (auto& p : l)
    if (!p.isNull()) delete p.data();
}

}  // namespace tolmek
