#pragma once
// The port through which engine routines reach the windows: messages, the busy pointer, and the
// captions, texts and enabled states of named controls. The shell installs the Qt form at
// start-up; tests install a recorder. Windows and controls are named as in the windows' own
// code ("frmMain", "Label43"); writing to a window that is not open creates it hidden.

#include <string>

namespace tolmek {

class UiPort {
 public:
  virtual ~UiPort() = default;
  // A modal message box with the text alone and an OK button.
  virtual void Message(const std::string& text) = 0;
  // The busy pointer on the main window (true) or the normal one (false).
  virtual void SetBusy(bool busy) = 0;
  virtual void SetCaption(const std::string& window, const std::string& text) = 0;
  virtual void SetText(const std::string& window, const std::string& control, const std::string& text) = 0;
  virtual void SetEnabled(const std::string& window, const std::string& control, bool enabled) = 0;
  // Redraws the plot of a loaded window from the store, as its resize does, without showing it;
  // a window that is not loaded is left alone (it plots afresh when next shown).
  virtual void Replot(const std::string& window) = 0;
};

// The installed port; a silent one until something is installed.
UiPort& ui();
// Installs `port` (not owned); nullptr puts the silent port back.
void SetUi(UiPort* port);

}  // namespace tolmek
