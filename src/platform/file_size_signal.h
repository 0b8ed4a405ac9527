// Every program that writes catalogue files calls this first: past a
// file-size limit (ulimit -f) a write then fails with EFBIG, which the record
// files report as a full disk (61) with nothing half-written, instead of the
// signal ending the program in the middle of a change.
#pragma once

#include <csignal>

namespace platform {

inline void failWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace platform
