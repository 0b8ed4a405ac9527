// The DOS error number an operation fails with, for tests of failures.
#pragma once

#include <functional>

#include "base/dos_error.h"

namespace testing_support {

// The number of the DosError `operation` raises; 0 when it goes through.
inline int dosErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const base::DosError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace testing_support
