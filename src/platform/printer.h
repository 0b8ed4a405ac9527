// Printer: report lines to the printer destination.
//
// STAMPS_PRINTER unset: the lines of each job are piped to the system spooler
// (`lp`, started without a shell) and the job is submitted by endJob().
// STAMPS_PRINTER set to a path: lines are appended to that file or device.
// A destination that cannot be opened or written raises DosError 25; the
// fault hook can fail any line with a chosen number (27 = out of paper).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace platform {

class Printer {
 public:
  explicit Printer(EnvLookup env = systemEnvironment());
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer();

  // Prints `text` followed by carriage return and line feed. Throws DosError.
  void printLine(std::string_view text);
  // Ends the current job: closes the destination (and so submits a spooled job).
  void endJob() noexcept;

  // Test hook: given the 1-based number of the line about to be printed in this
  // run of the program, returns 0 or the error number to raise instead.
  void setFaultHook(std::function<int(long long line)> hook) { hook_ = std::move(hook); }

 private:
  void openDestination();
  EnvLookup env_;
  std::function<int(long long)> hook_;
  std::FILE* out_ = nullptr;
  bool piped_ = false;
  long long lines_ = 0;
};

}  // namespace platform
