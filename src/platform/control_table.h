#pragma once
// A window's controls as one table: a row per control with its kind, name, caption, place and
// size in twips and the handler of its event. One function builds the whole table onto a
// window's surface; the controls are then reached by name, and a name the table lacks fails
// loudly instead of being skipped.

#include <QHash>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

class QWidget;

namespace tolmek {

enum class ControlKind {
  kLabel,     // plain-text caption
  kReadOut,   // plain-text label, white and framed
  kButton,    // handler on a click
  kTextBox,   // one-line box; caption is its text
  kComboBox,  // handler on a user's pick in the list (not on the program's own selection)
  kComboBoxAnyChange,  // handler on every change of the selection, the program's own too
  kOption,    // radio button; handler when it is switched on
  kScrollBar, // horizontal; handler on every change of its value
  kVScrollBar,  // vertical; handler on every change of its value
  kHLine,     // black line across, as a frame
  kVLine,     // black line down
};

struct ControlRow {
  ControlKind kind;
  const char* name;
  const char* caption;
  int left, top, width, height;  // twips
  std::function<void()> handler = {};
  Qt::Alignment align = {};      // labels: the caption's alignment when not the default
  // Not 0: the control stands that far above the window's bottom, and every Layout puts its Top
  // at the window's height less this (its top is then not used).
  int fromBottom = 0;
};

// A control that a window names but its table lacks, or one of another kind than asked for.
class MissingControl : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ControlTable {
 public:
  // The control of that name: throws MissingControl when the table has none.
  QWidget* At(const QString& name) const;
  // The same as the kind of control asked for: throws MissingControl when it is another.
  template <class T>
  T* Get(const QString& name) const {
    T* c = qobject_cast<T*>(At(name));
    if (!c) throw MissingControl("control " + name.toStdString() + " is not of the kind asked for");
    return c;
  }
  // Moves the named control, twips.
  void Place(const QString& name, double left, double top, double width, double height) const;
  // Puts every control that stands above the window's bottom at its Top for this height, twips.
  void Layout(double windowHeight) const;
  bool Has(const QString& name) const { return controls_.contains(name); }
  int Count() const { return static_cast<int>(controls_.size()); }

 private:
  friend ControlTable BuildControlTable(QWidget* surface, const std::vector<ControlRow>& rows);
  struct FromBottom {
    QWidget* control;
    int left, width, height, fromBottom;
  };
  QHash<QString, QWidget*> controls_;
  std::vector<FromBottom> fromBottom_;
};

// The handlers of a window's table rows: HandlersOf(this)(&Window::Command1_Click) runs that
// member function of the window.
template <class W>
auto HandlersOf(W* window) {
  return [window](void (W::*handler)()) -> std::function<void()> {
    return [window, handler] { (window->*handler)(); };
  };
}

// Builds every row's control on the surface, names and places it, and connects its handler.
// Two rows of one name throw std::logic_error.
ControlTable BuildControlTable(QWidget* surface, const std::vector<ControlRow>& rows);

}  // namespace tolmek
