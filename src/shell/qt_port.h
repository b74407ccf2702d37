#pragma once
// The Qt form of the engine's port: messages in the program's message box, the busy pointer on
// the main window, and captions, texts and enabled states of named controls of named windows.

#include <functional>
#include <string>

#include "core/port.h"

namespace tolmek {

class QtPort final : public UiPort {
 public:
  void Message(const std::string& text) override;
  void SetBusy(bool busy) override;
  void SetCaption(const std::string& window, const std::string& text) override;
  void SetText(const std::string& window, const std::string& control, const std::string& text) override;
  void SetEnabled(const std::string& window, const std::string& control, bool enabled) override;
  void Replot(const std::string& window) override;
};

// Makes the Qt port the engine's port (done at start-up).
void InstallQtPort();

// A write to a window or control whose name does not resolve is dropped; when a handler is
// installed it is told first (tests fail on it). control is empty for a caption; windowFound is
// false when no window of that name is registered.
using UnresolvedNameHandler =
    std::function<void(const std::string& window, const std::string& control, bool windowFound)>;
// Installs the handler; an empty one goes back to dropping silently.
void SetUnresolvedNameHandler(UnresolvedNameHandler handler);

}  // namespace tolmek
