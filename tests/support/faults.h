// Fault hooks for scenario tests: fail chosen file operations with a number.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace testing_support {

// Fails operations of `kind` on files whose DOS name contains `name`, the
// `skip`+1-th such operation and the `times`-1 after it (times < 0: all).
inline platform::FaultHook failOn(platform::FileOp::Kind kind, std::string name, int error,
                                  int skip = 0, int times = 1) {
  auto seen = std::make_shared<int>(0);
  return [=](const platform::FileOp& op) {
    if (op.kind != kind || op.dosName.find(name) == std::string::npos) return 0;
    int n = (*seen)++;
    if (n < skip) return 0;
    if (times >= 0 && n >= skip + times) return 0;
    return error;
  };
}

}  // namespace testing_support
