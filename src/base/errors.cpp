/*
 * Turns a failed file operation into a numbered message: a system errno becomes one of the
 * program's error numbers, and that number picks a text from a shared table. The table starts out
 * empty, so FillErrorText has to run first; until then a message carries its number but no text.
 */
#include "base/errors.h"

#include <cerrno>
#include <sys/stat.h>

namespace tolmek {

std::array<std::string, 751> ErrorText;

void ClearErrorText() {
  for (auto& t : ErrorText) t.clear();
}

// Clearing first makes repeated calls give the same table. Numbers not listed here keep an empty
// text.
void FillErrorText() {
  ClearErrorText();
  ErrorText[4] = "Error: Out of data.";
  ErrorText[6] = "Error: Overflow.";
  ErrorText[7] = "Out of memory.";
  ErrorText[9] = "Subscript out of range.";
  ErrorText[24] = "Device timeout.";
  ErrorText[25] = "Device fault.";
  ErrorText[27] = "Error: Out of paper.";
  ErrorText[52] = "Error: Bad file name or number.";
  ErrorText[53] = "Error: File not found.";
  ErrorText[54] = "Error: Bad file mode.";
  ErrorText[55] = "Error: File already open.";
  ErrorText[57] = "Error: Device I/O error.";
  ErrorText[58] = "Error: File already exists.";
  ErrorText[59] = "Bad record length.";
  ErrorText[61] = "Error: Disk full.";
  ErrorText[62] = "Error: Input past end of file.";
  ErrorText[63] = "Error: Bad record number.";
  ErrorText[64] = "Error: Bad file name.";
  ErrorText[67] = "Error: Too many files.";
  ErrorText[68] = "Error: Device unavailable.";
  ErrorText[70] = "Error: Permission denied.";
  ErrorText[71] = "Error: Disk not ready.";
  ErrorText[72] = "Error: Disk media error";
  ErrorText[74] = "Error: Rename across disks";
  ErrorText[75] = "Error: Path/file access error.";
  ErrorText[76] = "Error: Path not found.";
  ErrorText[321] = "Error: Invalid file format.";
  ErrorText[708] = "Error: File not found.";
  ErrorText[712] = "Error: Device I/O error.";
  ErrorText[716] = "Error: Disk full.";
  ErrorText[719] = "Error: Bad file name.";
  ErrorText[725] = "Error: Permission denied.";
  ErrorText[730] = "Error: Path access error.";
  ErrorText[731] = "Error: Path not found.";
}

namespace {
// "/data/a.fits" tests "/data", a bare name tests the current folder, and "/a.fits" leaves an
// empty parent, which stands for the root.
bool ParentIsFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string parent = slash == std::string::npos ? "." : path.substr(0, slash);
  if (parent.empty()) parent = "/";
  struct stat st;
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

int ErrorNumberFromErrno(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      // The system reports ENOENT both for a missing file and for a missing folder on the way to
      // it, so the parent is looked up to tell them apart. The path is used in this case alone.
      return ParentIsFolder(path) ? kErrFileNotFound : kErrPathNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EIO:
      return kErrDeviceIO;
    case EMFILE:
    case ENFILE:
      return kErrTooManyFiles;
    case ENXIO:
    case ENODEV:
      return kErrDeviceUnavailable;
    case ENAMETOOLONG:
      return kErrBadFileName;
    default:
      return kErrPathFileAccess;
  }
}

std::string FileErrorMessage(int number) {
  // The range test keeps the index inside the 751 entries. A number outside it, such as 800, still
  // gives a message, with no text after the number.
  std::string text = number >= 0 && number <= 750 ? ErrorText[static_cast<size_t>(number)] : std::string();
  return "Error: " + std::to_string(number) + "  " + text;
}

}  // namespace tolmek
