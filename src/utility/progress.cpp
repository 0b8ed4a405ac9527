/*
 * Gives the fixed line of text that names a phase of the work.
 */
#include "utility/progress.h"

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
    case Phase::Mending:
      // Leaves the switch for the return at the end, so that a value without a case gets a text
      // too.
      break;
  }
  return "MENDING THE ENTRIES";
}

}  // namespace utility
