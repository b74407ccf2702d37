#pragma once
// Whole-file reading and crash-safe replacement of files. Results are run-time error numbers
// (0 for success) so the callers can show the file-error message.

#include <string>
#include <string_view>

namespace tolmek {

// Folder and name joined as text with "/": an absolute name stays inside the folder, and an
// empty folder leaves the name relative to the current directory.
std::string JoinPath(const std::string& folder, const std::string& name);

// Reads the whole file into `out`.
int ReadWholeFile(const std::string& path, std::string& out);

// Writes `bytes` to a temporary file in the target's folder and renames it over the target,
// so that a failed write never leaves a truncated or half-written file behind.
int ReplaceFile(const std::string& path, std::string_view bytes);

std::string CurrentDirectory();
int ChangeDirectory(const std::string& path);
bool IsFolder(const std::string& path);

}  // namespace tolmek
