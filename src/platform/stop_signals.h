// StopSignals: Ctrl+C (SIGINT), SIGTERM and SIGHUP taken as a request to stop
// the work, as Esc is on a screen, instead of ending the program at once.
//
// While the object lives, each of those signals only notes that it came: a
// flag that the work's progress callback reads, and a byte into a pipe for
// waitForStop(). So the work stops at its next progress step and cleans up
// after itself (new and temporary files removed) instead of being cut off
// with them left behind. A signal that was ignored when the object was made
// (a job started under nohup, or in the background of a script) stays
// ignored. System calls go on through a signal (SA_RESTART). One object at a
// time; the old handlers come back when it goes.
#pragma once

#include <array>
#include <csignal>

namespace platform {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Whether a stop signal came since the object was made.
  bool asked() const;
  // Blocks until a stop signal has come (returns at once when one has).
  void waitForStop() const;

 private:
  std::array<struct sigaction, 3> saved_{};
  std::array<bool, 3> installed_{};
  int wakeRead_ = -1, wakeWrite_ = -1;
};

}  // namespace platform
