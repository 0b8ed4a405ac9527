// The steps every search and listing run goes through once it has a walk:
// the candidate check, the found entry (shown, printed or written), the
// user's keys on a found entry, the "not found" display and the closing
// screen with the total.
//
// Keys while a found entry is shown on the monitor (functionMode 6, 7, 8):
// F1 search again; F2 (a normal search, first page) the same backwards for a
// walk that has a direction; F5 save as the edit screen saves, then the entry
// is shown again; F9 end (on the second page "END OF LISTING" and a key
// first); F10 or Esc to the main menu with the settings reread.
#pragma once

#include "entries/form_state.h"
#include "search/search_run.h"
#include "shell/context.h"

namespace search {

// continueSearch from the walk's first step until the run ends.
RunEnd runWalk(shell::Context& ctx, entries::FormState& form, SearchRun& run);

// Step c of the scan: status (2, or 9 for deleted entries); in a normal search
// one waiting key (F9 stops the run keeping the total, F8 pauses and looks
// again, Esc restarts the program), then the matching rule, reading the
// second-page record only once the main record has passed.
enum class Check { Match, NoMatch, Stop };
Check checkCandidate(shell::Context& ctx, SearchRun& run, float n, RunEnd& stop);

// The frame of a found entry, before it is shown, printed or written: row 21
// blanked (40 columns), row 25's legends for a found entry (" F1 - SEARCH
// AGAIN ", " F5 - SAVE CHANGES ", " F9 - END SEARCH "), row 16 blanked from
// column 48 (30 columns), the cursor shown, normal colours.
void drawFoundEntryFrame(const shell::ScreenKit& kit);

// The "not found" display: "SEARCHING...        " at row 16, column 48.
void showSearching(const shell::ScreenKit& kit);

// "END OF LISTING" and a key, the total cleared, then clearSearchScreen: F9
// on the second page of a found entry, and the end of a range listing.
RunEnd endOfListing(shell::Context& ctx);

// endSearch: "NO OTHER MATCHES FOUND", the total on screen and to the
// device, a key, then clearSearchScreen.
RunEnd endSearch(shell::Context& ctx, SearchRun& run);

// A run from `body` with its output finished however it ends: the report
// file written out and the printer job submitted, also when a failure
// leaves the run (which then goes on to the error handler).
template <typename Body>
RunEnd guardedRun(shell::Context& ctx, SearchRun& run, Body body) {
  try {
    RunEnd end = body();
    finishOutput(ctx, run);
    return end;
  } catch (...) {
    finishOutputQuietly(ctx, run);
    throw;
  }
}

}  // namespace search
