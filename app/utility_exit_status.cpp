#include "utility_exit_status.h"

namespace utility {

ExitStatus exitStatusOf(const WorkResult& result) {
  switch (result.outcome) {
    case Outcome::Done:
      break;
    case Outcome::Stopped:
      return ExitStatus::Stopped;
    case Outcome::Busy:
    case Outcome::Failed:
      return ExitStatus::NotDone;
  }
  if (!result.findings.empty()) return ExitStatus::DamageLeft;
  // A repair whose second check was stopped: what is left is not known.
  if (result.checkStopped) return ExitStatus::Stopped;
  if (!result.mended.empty()) return ExitStatus::Mended;
  return ExitStatus::AllWell;
}

}  // namespace utility
