/*
 * Gives phases their screen text and wraps progress callbacks for work that has to run to its end.
 */
#include "utility/parts/progress.h"

namespace utility {

std::string_view phaseText(Phase phase) {
  switch (phase) {
    case Phase::Backup:
      return "COPYING THE FILES OF THE CATALOG";
    case Phase::ReadingEntries:
      return "READING THE ENTRIES";
    case Phase::BuildingIndex:
      return "WRITING THE NEW INDEX";
    case Phase::CheckingIndex:
      return "CHECKING THE INDEX";
    case Phase::CheckingFile:
      return "CHECKING THE ROWS OF THE FILE";
    case Phase::WritingEntries:
      return "WRITING THE NEW ENTRIES";
    case Phase::Restoring:
      return "PUTTING BACK THE FILES OF THE CATALOG";
    case Phase::Mending:
      break;
  }
  // Mending leaves the switch to end here, so a value outside the enum gets a text too.
  return "MENDING THE ENTRIES";
}

Progress unstoppable(const Progress& progress) {
  // The callback is captured by copy, so the wrapper may outlive the one passed in.
  return [progress](const ProgressStep& step) {
    ProgressStep told = step;
    told.stoppable = false;
    try {
      if (progress) progress(told);
    } catch (...) {
    }
    return true;
  };
}

}  // namespace utility
