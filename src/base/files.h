#pragma once
// Whole-file reading and crash-safe replacement of files. Results are run-time error numbers
// (0 for success) so the callers can show the file-error message.

#include <string>
#include <string_view>

namespace tolmek {

// Folder and name joined as text with "/": an absolute name stays inside the folder, and an
// empty folder leaves the name relative to the current directory.
std::string JoinPath(const std::string& folder, const std::string& name);

// Opens a regular file for reading into *fd. Anything else (a folder, a FIFO, a device such
// as /dev/zero, a socket) is refused with error 75 before it is opened, and the open itself
// never blocks; a symbolic link is followed to the file it names.
int OpenRegularFile(const std::string& path, int* fd);

// Reads the whole of a regular file into `out` (OpenRegularFile's refusals apply).
int ReadWholeFile(const std::string& path, std::string& out);

// The file that `path` names once every symbolic link on the way is followed (the last link's
// target may not exist yet); `path` itself when it is no link. 0, or the error number (a loop
// of links gives 75).
int ResolveLinks(const std::string& path, std::string* resolved);

// Writes `bytes` to a temporary file in the target's folder and renames it over the target,
// so that a failed write never leaves a truncated or half-written file behind. A link is
// followed: the file it points to is replaced, in that file's folder, and the link stays. A
// target that the user may not write (error 70), or that exists and is not a regular file
// (error 75), is refused before anything is written; the target keeps its mode.
int ReplaceFile(const std::string& path, std::string_view bytes);

std::string CurrentDirectory();
int ChangeDirectory(const std::string& path);
bool IsFolder(const std::string& path);

}  // namespace tolmek
