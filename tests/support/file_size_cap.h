// A disk that fills up: a cap on the size of files this process may write,
// with SIGXFSZ ignored so that a write past it fails with EFBIG instead of
// ending the process. Both are put back when the guard goes.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

class FileSizeCap {
 public:
  // SIGXFSZ ignored, no cap yet.
  FileSizeCap() {
    getrlimit(RLIMIT_FSIZE, &old_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &oldAction_);
  }
  explicit FileSizeCap(rlim_t bytes) : FileSizeCap() { set(bytes); }
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &old_);
    sigaction(SIGXFSZ, &oldAction_, nullptr);
  }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

  void set(rlim_t bytes) {
    rlimit capped = old_;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }

 private:
  rlimit old_{};
  struct sigaction oldAction_ {};
};

}  // namespace testing_support
