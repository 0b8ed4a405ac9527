// DosError: a numbered failure of a file, disk, printer or display operation.
//
// Files, the printer and the display raise it; the shell's loop catches it and
// hands the number to the error handler, which chooses a message and a resume
// point. The numbers are the classic DOS error numbers (53 file not
// found, 61 disk full, 70 permission denied, ...).
#pragma once

#include <stdexcept>
#include <string>

namespace base {

struct DosError : std::runtime_error {
  explicit DosError(int number)
      : std::runtime_error("DOS error " + std::to_string(number)), number(number) {}
  int number;
};

// The numbers this program distinguishes.
namespace err {
inline constexpr int IllegalFunctionCall = 5;  // e.g. a display page the display lacks
inline constexpr int DeviceFault = 25;
inline constexpr int OutOfPaper = 27;
inline constexpr int BadFileNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DiskFull = 61;
inline constexpr int BadRecordNumber = 63;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int DiskMediaError = 72;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
}  // namespace err

}  // namespace base
