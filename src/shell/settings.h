#pragma once
// The settings file "Tolmek8.ini": the step defaults and the window geometry record, 30 lines
// of comma-separated items ending in CR LF, read once at start-up and written once at exit.

#include <string>
#include <string_view>

namespace tolmek {

inline constexpr const char* kSettingsFileName = "Tolmek8.ini";

// Gives every value of the file its default.
void SetSettingsDefaults();

// Reads the file into the store, all or nothing: on any failure (no file, too few items, an
// integer item that is not a number or does not fit 16 bits) every value gets its default and
// the result is false. Showing the message is the caller's business.
bool ReadSettings(const std::string& path);
// The same over the file's bytes.
bool ParseSettings(std::string_view bytes);

// The 30 lines from the current values, CR LF ended.
std::string SettingsText();
// Writes SettingsText() over `path` through a completed temporary file; an error number or 0.
int WriteSettings(const std::string& path);

}  // namespace tolmek
