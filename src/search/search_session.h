// SearchSession: what the search screen keeps from one run to the next while
// the program runs: the form it shares with the entry screens, the output
// device chosen with F2, the search's own index switch and the report file, which stays open after
// a run until the next report file is opened or the program restarts or ends.
#pragma once

#include <string>

#include "catalog/entry_keys.h"
#include "entries/form_state.h"
#include "search/output_device.h"
#include "search/report_file.h"

namespace search {

struct SearchSession {
  explicit SearchSession(entries::FormState& f) : form(f) {}
  SearchSession(const SearchSession&) = delete;
  SearchSession& operator=(const SearchSession&) = delete;

  entries::FormState& form;
  OutputDevice device = OutputDevice::Monitor;
  // Whether a normal search may walk the key indexes. The search screen sets
  // it from the run state's index switch each time it opens; F7, F8 and a
  // search that turns sequential clear it. The run state's switch itself is
  // left alone, so the index upkeep of a save made during a search goes on.
  bool indexOn = false;
  // The form's cells as they were when the last normal search started, the
  // criteria as typed: found entries shown since have filled the cells with
  // their fields, and F1 at the choice after an indexed search starts a new
  // entry from the typed texts.
  entries::FormCells typedCells;
  ReportFile report;
  // Whether a run has put an entry on the form since the search screen was
  // entered from the menu. Until then the form's entry number names no entry
  // the user has seen, and the memo key does nothing.
  bool entryShown = false;
};

}  // namespace search
