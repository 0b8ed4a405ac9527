// The progress of work run from the command line: nothing is shown, and the
// work stops, as at Esc on the menu, once a stop signal came (Ctrl+C,
// SIGTERM; platform/stop_signals.h). The work then cleans up as a stopped
// work does (work.h) and the command ends with ExitStatus::Stopped.
//
// For tests, a hold point: the first step of the phase it names tells the
// file it names (a FIFO the test reads, so the test knows the work got
// there) and then waits for a stop signal. A test can so send its signal at
// a known point of the work, when its new and temporary files exist,
// without guessing at timing.
#pragma once

#include <filesystem>
#include <string>

#include "platform/environment.h"
#include "platform/stop_signals.h"
#include "utility/parts/progress.h"

namespace utility {

struct HoldPoint {
  std::string phase;           // phaseText() of the phase held at; empty: none
  std::filesystem::path told;  // written "held\n" when the work gets there
};

// The hold point of the environment variable STAMPS_TEST_HOLD, "PHASE
// TEXT:PATH" ("WRITING THE NEW INDEX:/tmp/t/held"); none when it is not
// set or has no ":".
HoldPoint holdPointFrom(const platform::EnvLookup& env);

// Says stop once `stops` has seen a stop signal; holds at `hold` first.
// `stops` must outlive the callback.
Progress commandProgress(const platform::StopSignals& stops, HoldPoint hold = {});

}  // namespace utility
