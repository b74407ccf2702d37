#pragma once
// A port that records everything the engine asks of the windows.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/port.h"

namespace tolmek::test {

class RecordingPort : public UiPort {
 public:
  void Message(const std::string& text) override;
  void SetBusy(bool busy) override;
  void SetCaption(const std::string& window, const std::string& text) override;
  void SetText(const std::string& window, const std::string& control, const std::string& text) override;
  void SetEnabled(const std::string& window, const std::string& control, bool enabled) override;
  void Replot(const std::string& window) override;

  // The last text, caption or enabled state written to a control (empty / -1 when never).
  std::string Text(const std::string& window, const std::string& control) const;
  std::string Caption(const std::string& window) const;
  int Enabled(const std::string& window, const std::string& control) const;
  bool WasWritten(const std::string& window, const std::string& control) const;

  // When set, sees every window and control name written (an empty control for a caption).
  std::function<void(const std::string& window, const std::string& control)> checkName;

  std::vector<std::string> messages;
  std::vector<std::string> events;  // every call, in order, as text
  bool busy = false;
  int busyCalls = 0;

 private:
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::string> captions_;
  std::map<std::string, bool> enabled_;
};

}  // namespace tolmek::test
