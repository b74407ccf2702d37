#pragma once
// The base of every window: a top-level window with an optional menu bar, a drawing surface in
// twips on which the controls stand, and the window life cycle of the program:
// - a window is loaded on first reference, hidden, and its Form_Load runs once per load;
// - OK, Cancel and Exit hide it (HideForm), so it keeps its state;
// - the close box runs Form_Unload (which stores the geometry) and destroys the window, so the
//   next reference builds it afresh.
// Windows are found by name ("frmMain") through a registry of factories.

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

namespace tolmek {

class Form : public QMainWindow {
 public:
  // surface: the central widget on which controls are placed (a plain widget when null).
  explicit Form(const QString& name, QWidget* surface = nullptr);
  ~Form() override;

  // Runs Form_Load if it has not run for this instance yet.
  void Load();
  // Loads the window if needed and shows it modeless.
  void ShowForm();
  void HideForm();
  bool IsLoaded() const { return loaded_; }

  // Geometry in twips, all of the client area (the window below its title bar, menu bar
  // included): Left and Top of its corner, Width and Height. Placing and reading back use that
  // one notion, so a window reopens where it was closed whatever frame a window manager draws.
  // A value read back without the window having moved or been resized is the twip value last
  // applied.
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void Move(double left, double top, double width, double height);
  void MoveTo(double left, double top);
  void SetSize(double width, double height);
  // Stores the place (and size) into the window's geometry record, rounded to whole twips; a
  // minimised window reports nothing worth keeping and stores nothing.
  void StoreGeometry(int16_t& left, int16_t& top) const;
  void StoreGeometry(int16_t& left, int16_t& top, int16_t& width, int16_t& height) const;

  // Redraws the window's plot from the store without showing it; windows without a plot that
  // others change do nothing.
  virtual void Replot() {}

  QWidget* Surface() const { return surface_; }
  // Places a control on the surface in twips.
  static void Place(QWidget* control, double left, double top, double width, double height);
  static void PlaceAt(QWidget* control, double left, double top);
  // A child control by name (nullptr when there is none).
  QWidget* Control(const QString& name) const;

 protected:
  virtual void Form_Load() {}
  virtual void Form_Unload() {}
  virtual void Form_Resize() {}

  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* surface_;
  bool loaded_ = false;
  bool unloading_ = false;
  // Last applied twips and the pixels they gave, for exact round trips.
  double tw_[4] = {0, 0, 0, 0};
  int px_[4] = {-1, -1, -1, -1};
  // The size the last resize event told.
  QSize resized_;
};

using FormFactory = std::function<Form*()>;
void RegisterForm(const QString& name, FormFactory factory);
bool IsRegisteredForm(const QString& name);
// The loaded window of that name, or nullptr.
Form* FindForm(const QString& name);
// The window of that name, loaded (hidden) if it is not; nullptr for an unknown name.
Form* LoadForm(const QString& name);
// Forgets every loaded window and destroys it without running its unload code (tests, exit).
void DestroyAllForms();

// Typed access: the window of that name, loaded if needed.
template <class T>
T& Get(const QString& name) {
  return *static_cast<T*>(LoadForm(name));
}

}  // namespace tolmek
