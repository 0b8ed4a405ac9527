// F3 on the search screen: the entry-range prompts and the listing of that
// range in entry-number order to the chosen device, and the clean-up of the
// prompt area that F4 shares.
//
// askEntryRange: "Entry # to start with: " at row 20, column 48 and "Entry #
// to end with: " at row 22, column 48. A key above "9" is ignored; Esc (and
// F10) restarts the program; any other key is the first character of the
// answer, the rest is line input. The answer's leading number must lie from
// 1 (for the end: from the start) to the entry count, else row 23 says
// "THERE ARE ONLY  n  ENTRIES." and that prompt comes again (the start
// prompt starts the dialogue over). A fractional number that passes is cut
// to its whole part.
//
// listRange: every entry of the range whatever its status, shown on the form
// and printed or written (no header, no total, no final form feed), with
// "LISTING:" and its number at row 1, column 60; Esc ends the listing
// keeping the total, F9 pauses until a key. At the end "END OF LISTING", a
// key, and the search screen cleared.
#pragma once

#include "search/search_run.h"
#include "search/search_session.h"

namespace search {

// The prompt-area clean-up after the range prompts (F3) or instead of them (F4).
void clearRangePrompts(const shell::ScreenKit& kit);

// F3 from askEntryRange to the end of the listing.
RunEnd listEntryRange(shell::Context& ctx, SearchSession& session);

}  // namespace search
