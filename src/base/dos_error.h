// DosError: a numbered failure of a file, disk, printer or display operation.
//
// Files, the printer and the display raise it; the shell's loop catches it and
// hands the number to the error handler, which chooses a message and a resume
// point. The numbers are the classic DOS error numbers (53 file not
// found, 61 disk full, 70 permission denied, ...). A layer that knows which
// file failed names it (aboutFile), so a message can say what it is about.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace base {

struct DosError : std::runtime_error {
  explicit DosError(int number)
      : std::runtime_error("DOS error " + std::to_string(number)), number(number) {}
  int number;
  std::string file;  // the file it is about, as the layer that named it knows it; may be empty
};

// Runs `step` and returns what it returns; a DosError it raises that names
// no file yet is given `file`, then goes on its way (the innermost layer
// that knows the file names it).
template <class Step>
decltype(auto) aboutFile(std::string_view file, Step&& step) {
  try {
    return step();
  } catch (DosError& e) {
    if (e.file.empty()) e.file = std::string(file);
    throw;
  }
}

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
