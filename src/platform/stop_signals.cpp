/*
 * Turns a stop signal into a flag and a wake-up byte. The constructor makes the pipe and then
 * installs the handlers, the handler feeds both, and asked() and waitForStop() read them from
 * ordinary code.
 */
#include "platform/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace platform {
namespace {

constexpr std::array<int, 3> Signals = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t stopAsked = 0;
volatile std::sig_atomic_t wakeFd = -1;

extern "C" void onStopSignal(int) {
  const int saved = errno;
  // The flag is set before the byte is written, so a waiter woken by the byte finds asked() true.
  stopAsked = 1;
  if (wakeFd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeFd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  stopAsked = 0;
  wakeFd = wakeWrite_;
  for (std::size_t i = 0; i < Signals.size(); ++i) {
    struct sigaction current {};
    sigaction(Signals[i], nullptr, &current);
    // installed_ stays false here, so the destructor leaves this signal alone too.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_[i] = sigaction(Signals[i], &action, &saved_[i]) == 0;
  }
}

StopSignals::~StopSignals() {
  // The handlers go back before the pipe closes; otherwise a late signal could write to a closed
  // descriptor.
  for (std::size_t i = 0; i < Signals.size(); ++i)
    if (installed_[i]) sigaction(Signals[i], &saved_[i], nullptr);
  wakeFd = -1;
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

bool StopSignals::asked() const { return stopAsked != 0; }

void StopSignals::waitForStop() const {
  while (!asked()) {
    pollfd p{wakeRead_, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0 && errno != EINTR) return;
    char bytes[16];
    while (::read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
  }
}

}  // namespace platform
