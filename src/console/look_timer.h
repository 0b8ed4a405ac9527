// LookTimer: tells work that polls the keyboard, at the cost of reading one
// flag, whether the time has come to look at the terminal again.
//
// A scan polls once per entry, tens of millions of times a second; reading
// the clock each time would cost as much as the scan itself. Instead a
// thread of the timer's own raises the flag one interval after the flag was
// lowered, and then sleeps until it is lowered again: while nobody polls
// (the program waits for a key, or works without looking) the thread uses
// no CPU. It blocks every signal, so the terminal's signals reach the
// program's own thread and interrupt its blocking calls as before. Where no
// thread can be started, the timer reads the clock instead.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace console {

class LookTimer {
 public:
  explicit LookTimer(std::chrono::microseconds interval) : interval_(interval) {}
  // Stops the thread, waiting at most one interval for it.
  ~LookTimer();
  LookTimer(const LookTimer&) = delete;
  LookTimer& operator=(const LookTimer&) = delete;

  // Whether an interval has passed since the last restart() (true before
  // the first); never blocks.
  bool due() const { return due_.load(std::memory_order_relaxed) || (byClock_ && clockDue()); }
  // Lowers the flag, to be raised again one interval from now; the first
  // call starts the thread.
  void restart();

 private:
  void run();
  bool clockDue() const;

  std::chrono::microseconds interval_;
  std::atomic<bool> due_{true};
  std::atomic<bool> stop_{false};
  std::thread thread_;
  bool byClock_ = false;  // no thread: due once the clock says so
  std::chrono::steady_clock::time_point lowered_{};
};

}  // namespace console
