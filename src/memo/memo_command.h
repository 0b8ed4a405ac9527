// The memo command of the entry form: loads the memo of entry
// nextEntryNumber, lets the user edit it in EditWindow on the memo screen,
// writes it back to the entry's block of the memo file and links the block
// to the entry.
//
// A deleted entry gets the deleted-entry notice instead and nothing is
// written. An entry without a block (or one never saved) gets a new block at
// the header file's free pointer, which then moves on by 21; leaving the
// editor at once still saves the block. The main record written keeps every
// byte but the status (2) and the block link; the form's copy of the record
// takes the link too, so that saving the entry afterwards keeps it. The form
// itself is redrawn by its caller (returnFromMemo). File failures are the
// file layer's DosErrors.
#pragma once

#include "entries/form_state.h"
#include "shell/context.h"

namespace memo {

void memoCommand(shell::Context& ctx, entries::FormState& form);

// Makes memoCommand the form's memo command.
void installMemoCommand(entries::FormState& form);

}  // namespace memo
