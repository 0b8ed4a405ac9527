#include "console/look_timer.h"

#include <signal.h>

#include <system_error>

namespace console {

LookTimer::~LookTimer() {
  if (!thread_.joinable()) return;
  stop_.store(true);
  due_.store(false);
  due_.notify_one();
  thread_.join();
}

void LookTimer::restart() {
  due_.store(false);
  if (thread_.joinable()) {
    due_.notify_one();
    return;
  }
  lowered_ = std::chrono::steady_clock::now();
  if (byClock_) return;
  // The new thread inherits the signal mask in force when it is made.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    byClock_ = true;  // out of threads or memory: slower, but the keys are still seen
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void LookTimer::run() {
  while (!stop_.load()) {
    due_.wait(true);  // until lowered, or told to stop
    if (stop_.load()) return;
    std::this_thread::sleep_for(interval_);
    due_.store(true);
  }
}

bool LookTimer::clockDue() const {
  return std::chrono::steady_clock::now() - lowered_ >= interval_;
}

}  // namespace console
