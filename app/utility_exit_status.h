// ExitStatus: how a command of the utilities program ended, as the exit
// status a script reads, in the manner of fsck: each a bit of its own, so a
// script may test them alike.
//
//   0  AllWell     nothing wrong (a check that found nothing; work done)
//   1  Mended      the repair found damage and mended all of it
//   4  DamageLeft  damage found and not mended: a check that found
//                  something, a repair whose second check still does
//   8  NotDone     the work could not be done: a file missing or unreadable,
//                  the catalogue in use, a full disk, a refused target or
//                  import; the reason is on standard error
//  16  Usage       wrong arguments
//  32  Stopped     stopped by the user (Ctrl+C, SIGTERM or SIGHUP), the
//                  files left as they were
#pragma once

#include "utility/work/work.h"

namespace utility {

enum class ExitStatus {
  AllWell = 0,
  Mended = 1,
  DamageLeft = 4,
  NotDone = 8,
  Usage = 16,
  Stopped = 32,
};

constexpr int exitCode(ExitStatus s) { return static_cast<int>(s); }

// The status of a work's result: its outcome (Busy and Failed, whatever
// failed, are NotDone), then what its check or second check found, then
// what a repair mended.
ExitStatus exitStatusOf(const WorkResult& result);

}  // namespace utility
