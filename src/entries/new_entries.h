// The information entry screen (main menu item 1): new entries one after
// another, each numbered with the first free entry number, optionally
// started from a copy of an earlier entry. Esc or F10 stores the entry count
// and restarts the program.
#pragma once

#include "entries/form_state.h"
#include "shell/context.h"

namespace entries {

// Main menu item 1: empties the form and starts the screen.
shell::Next openNewEntryScreen(shell::Context& ctx, FormState& form);
// The screen with the cells as they are, shown on the first page, from the
// search for a free number on.
shell::Next continueNewEntries(shell::Context& ctx, FormState& form);

// F3: asks for the entry to copy and shows it on the form. Returns false when
// the display was abandoned with Esc (the caller restarts the program).
bool copyEntry(shell::Context& ctx, FormState& form);

}  // namespace entries
