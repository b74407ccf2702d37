/*
 * Holds the pointer behind ui(), which starts at a port whose methods do nothing, so engine code
 * can call it without a null check.
 */
#include "core/port.h"

namespace tolmek {

namespace {
class SilentPort final : public UiPort {
 public:
  void Message(const std::string&) override {}
  void SetBusy(bool) override {}
  void SetCaption(const std::string&, const std::string&) override {}
  void SetText(const std::string&, const std::string&, const std::string&) override {}
  void SetEnabled(const std::string&, const std::string&, bool) override {}
  void Replot(const std::string&) override {}
};

SilentPort silent;
UiPort* current = &silent;
}  // namespace

UiPort& ui() { return *current; }
// The installed port must outlive its use here, until another call replaces it.
void SetUi(UiPort* port) { current = port ? port : &silent; }

}  // namespace tolmek
