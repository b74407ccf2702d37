/*
 * Turns a list of rows into child widgets of one surface and keeps them in a hash by name, so that
 * later lookups go through At, which throws rather than returning null. Rows with a top are placed
 * while the table is built. Rows measured from the window's bottom are only recorded then, and get
 * their place when Layout is called with a height, so Layout has to run once before they stand
 * correctly and again after each change of height.
 */
#include "platform/control_table.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "platform/controls.h"
#include "platform/form.h"

namespace tolmek {

namespace {

QFrame* NewLine(QWidget* surface, bool across) {
  auto* f = new QFrame(surface);
  f->setFrameShape(across ? QFrame::HLine : QFrame::VLine);
  f->setFrameShadow(QFrame::Plain);
  f->setLineWidth(1);
  QPalette pal = f->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  f->setPalette(pal);
  return f;
}

QWidget* NewControl(QWidget* surface, const ControlRow& row) {
  const QString caption = QString::fromLatin1(row.caption ? row.caption : "");
  // A copy, which the lambdas below copy again: the rows may be gone by the time a signal fires.
  const std::function<void()> handler = row.handler;
  switch (row.kind) {
    case ControlKind::kLabel:
    case ControlKind::kReadOut: {
      QLabel* l = NewLabel(surface, row.name, row.caption ? row.caption : "", row.kind == ControlKind::kReadOut);
      if (row.align) l->setAlignment(row.align);
      return l;
    }
    case ControlKind::kButton: {
      auto* b = new QPushButton(caption, surface);
      b->setAutoDefault(false);
      if (handler) QObject::connect(b, &QPushButton::clicked, surface, [handler] { handler(); });
      return b;
    }
    case ControlKind::kTextBox:
      return new QLineEdit(caption, surface);
    case ControlKind::kComboBox: {
      auto* c = new QComboBox(surface);
      if (handler) QObject::connect(c, &QComboBox::activated, surface, [handler](int) { handler(); });
      return c;
    }
    case ControlKind::kOption: {
      auto* o = new QRadioButton(caption, surface);
      if (handler)
        QObject::connect(o, &QRadioButton::toggled, surface, [handler](bool on) {
          // Picking one option switches its neighbour off, and toggled fires for both buttons.
          // Without this test the neighbour's handler would run as well.
          if (on) handler();
        });
      return o;
    }
    case ControlKind::kComboBoxAnyChange: {
      auto* c = new QComboBox(surface);
      if (handler) QObject::connect(c, &QComboBox::currentIndexChanged, surface, [handler](int) { handler(); });
      return c;
    }
    case ControlKind::kScrollBar:
    case ControlKind::kVScrollBar: {
      auto* s = new QScrollBar(row.kind == ControlKind::kScrollBar ? Qt::Horizontal : Qt::Vertical, surface);
      if (handler) QObject::connect(s, &QScrollBar::valueChanged, surface, [handler](int) { handler(); });
      return s;
    }
    case ControlKind::kHLine:
      return NewLine(surface, true);
    case ControlKind::kVLine:
      return NewLine(surface, false);
  }
  return nullptr;
}

}  // namespace

QWidget* ControlTable::At(const QString& name) const {
  QWidget* c = controls_.value(name, nullptr);
  if (!c) throw MissingControl("the control table has no control " + name.toStdString());
  return c;
}

void ControlTable::Place(const QString& name, double left, double top, double width, double height) const {
  Form::Place(At(name), left, top, width, height);
}

// Only rows with a fromBottom take part. With a window height of 6000 and a fromBottom of 900 the
// control's top becomes 5100 twips; left, width and height stay as the row gave them.
void ControlTable::Layout(double windowHeight) const {
  for (const FromBottom& c : fromBottom_)
    Form::Place(c.control, c.left, windowHeight - c.fromBottom, c.width, c.height);
}

ControlTable BuildControlTable(QWidget* surface, const std::vector<ControlRow>& rows) {
  ControlTable table;
  for (const ControlRow& row : rows) {
    const QString name = QString::fromLatin1(row.name);
    // Checked before the widget is made, since the insert below would silently replace the first
    // control's entry.
    if (table.controls_.contains(name)) throw std::logic_error("two controls named " + name.toStdString());
    QWidget* c = NewControl(surface, row);
    c->setObjectName(name);
    // Not placed yet, because the window's height is unknown here. A negative value counts too and
    // would put the top below the window's bottom edge.
    if (row.fromBottom != 0)
      table.fromBottom_.push_back({c, row.left, row.width, row.height, row.fromBottom});
    else
      Form::Place(c, row.left, row.top, row.width, row.height);
    table.controls_.insert(name, c);
  }
  return table;
}

}  // namespace tolmek
