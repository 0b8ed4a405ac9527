// WorkError: work that cannot be done, with the message the user sees; and
// the texts of the file errors that work can meet, naming their file.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "base/dos_error.h"
#include "platform/file_system.h"

namespace utility {

struct WorkError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "FILE ERROR 61: THE DISK IS FULL" for DosError 61, and so on.
std::string fileErrorText(int dosNumber);
// The same after the file the error names, when it names one:
// "STAMPS.DAT: FILE ERROR 72: DISK MEDIA ERROR".
std::string fileErrorText(const base::DosError& e);

// `file` as messages name it: relative to the current folder of `fs` when
// it lies inside it (so a FILE of the command line reads as it was given,
// relative to --dir), else whole.
std::string shownPath(const platform::FileSystem& fs, const std::filesystem::path& file);

// The last part of `file` in code page 437, as a message names the file.
std::string shownFileName(const std::filesystem::path& file);

}  // namespace utility
