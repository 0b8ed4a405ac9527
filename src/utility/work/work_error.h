// WorkError: work that cannot be done, with the message the user sees; and
// the texts of the file errors that work can meet.
#pragma once

#include <stdexcept>
#include <string>

namespace utility {

struct WorkError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "FILE ERROR 61: THE DISK IS FULL" for DosError 61, and so on.
std::string fileErrorText(int dosNumber);

}  // namespace utility
