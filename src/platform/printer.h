// Printer: report lines to the printer destination.
//
// STAMPS_PRINTER unset: the lines of each job are piped to the system spooler
// (`lp -s`, found on PATH and started without a shell, its own messages
// discarded) as UTF-8, and the job is submitted by endJob(). STAMPS_PRINTER
// set: lines are appended to the file or device it names as code page 437
// bytes, or as UTF-8 when STAMPS_PRINTER_CHARSET says "utf-8" (see
// text_charset.h). The destination is opened by the first line of a job. A destination that cannot
// be opened or written (no spooler, a spooler that quit, a full or missing device) raises DosError
// 25 and ends the job; the next line starts a new one. A spooler that quits
// never kills the program with SIGPIPE. The fault hook can fail any line with
// a chosen number (27 = out of paper).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/text_charset.h"

namespace platform {

class Printer {
 public:
  explicit Printer(EnvLookup env = systemEnvironment());
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer();

  // Prints the code page 437 `text` in the destination's charset, followed by
  // carriage return and line feed, written at once (nothing is held back in a
  // buffer). Throws DosError.
  void printLine(std::string_view text);
  // Ends the current job: closes the destination (and so submits a spooled
  // job, waiting for the spooler to take it). Without a job it does nothing.
  void endJob() noexcept;

  // Test hook: given the 1-based number of the line about to be printed in this
  // run of the program, returns 0 or the error number to raise instead. Every
  // call of printLine counts, so a line printed again after a failure gets
  // the next number.
  void setFaultHook(std::function<int(long long line)> hook) { hook_ = std::move(hook); }

 private:
  void openDestination();
  void startSpooler();
  EnvLookup env_;
  std::function<int(long long)> hook_;
  int fd_ = -1;                               // the destination, or the pipe to the spooler
  pid_t spooler_ = -1;                        // the spooler's process while a spooled job is open
  TextCharset charset_ = TextCharset::Cp437;  // of the open destination
  long long lines_ = 0;
};

}  // namespace platform
