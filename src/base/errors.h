#pragma once
// Run-time error numbers and their texts, as the file routines and printing report them.
// Every number that the engine raises has a name here; its text is ErrorText[number] (some,
// such as 5, have none, and the file-error message then ends after the number).

#include <array>
#include <string>

namespace tolmek {

constexpr int kErrOutOfData = 4;
constexpr int kErrInvalidCall = 5;  // "Invalid procedure call"; no text in ErrorText
constexpr int kErrOverflow = 6;
constexpr int kErrOutOfMemory = 7;
constexpr int kErrSubscript = 9;
constexpr int kErrBadFileName = 52;
constexpr int kErrFileNotFound = 53;
constexpr int kErrDeviceIO = 57;
constexpr int kErrDiskFull = 61;
constexpr int kErrPastEnd = 62;
constexpr int kErrTooManyFiles = 67;
constexpr int kErrDeviceUnavailable = 68;
constexpr int kErrPermission = 70;
constexpr int kErrDiskNotReady = 71;
constexpr int kErrPathFileAccess = 75;
constexpr int kErrPathNotFound = 76;

// Text per error number 0 to 750; empty until FillErrorText runs at start-up.
extern std::array<std::string, 751> ErrorText;
void FillErrorText();
void ClearErrorText();

// The error number of a failed file operation on `path` from the C library's errno.
int ErrorNumberFromErrno(int err, const std::string& path);

// "Error: ", the number without leading blank, two blanks, and the number's text.
std::string FileErrorMessage(int number);

}  // namespace tolmek
