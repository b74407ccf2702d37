/*
 * Keeps two views of what the engine sends: a running list of events as text, for checking order,
 * and maps with the last value per control, for checking the outcome. The name check runs before a
 * write is recorded.
 */
#include "support/recording_port.h"

namespace tolmek::test {

void RecordingPort::Message(const std::string& text) {
  messages.push_back(text);
  events.push_back("Message " + text);
}

void RecordingPort::SetBusy(bool b) {
  busy = b;
  // Counts calls, not changes: setting the same state twice adds two.
  ++busyCalls;
  events.push_back(b ? "Busy" : "Normal");
}

void RecordingPort::SetCaption(const std::string& window, const std::string& text) {
  if (checkName) checkName(window, "");
  captions_[window] = text;
  events.push_back("Caption " + window + " " + text);
}

void RecordingPort::SetText(const std::string& window, const std::string& control, const std::string& text) {
  if (checkName) checkName(window, control);
  // Window and control joined by a dot form the key, the same way in the writers and the readers.
  texts_[window + "." + control] = text;
  events.push_back("Text " + window + "." + control + " " + text);
}

void RecordingPort::SetEnabled(const std::string& window, const std::string& control, bool e) {
  if (checkName) checkName(window, control);
  enabled_[window + "." + control] = e;
  events.push_back(std::string(e ? "Enable " : "Disable ") + window + "." + control);
}

void RecordingPort::Replot(const std::string& window) {
  if (checkName) checkName(window, "");
  events.push_back("Replot " + window);
}

std::string RecordingPort::Text(const std::string& window, const std::string& control) const {
  auto it = texts_.find(window + "." + control);
  return it == texts_.end() ? std::string() : it->second;
}

std::string RecordingPort::Caption(const std::string& window) const {
  auto it = captions_.find(window);
  return it == captions_.end() ? std::string() : it->second;
}

int RecordingPort::Enabled(const std::string& window, const std::string& control) const {
  auto it = enabled_.find(window + "." + control);
  // Three results: -1 never set, 0 disabled, 1 enabled.
  return it == enabled_.end() ? -1 : (it->second ? 1 : 0);
}

// Tells a control given an empty text from one never written, which Text cannot. Just SetText
// counts, not SetEnabled.
bool RecordingPort::WasWritten(const std::string& window, const std::string& control) const {
  return texts_.count(window + "." + control) > 0;
}

}  // namespace tolmek::test
