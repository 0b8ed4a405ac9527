// saveEntry: the one save sequence of the entry form, for every workflow.
//
// Writes the entry on the form as entry nextEntryNumber: in new-entry mode it
// is first linked into the chain of entries; the main record is written
// before the second-page record, and both before the indexes are touched, so
// an index failure leaves both records written.
#pragma once

#include "entries/form_state.h"
#include "shell/context.h"

namespace entries {

// Returns false when adding the keys failed: its message was shown and the
// caller continues at the main menu instead of the rest of its sequence.
bool saveEntry(shell::Context& ctx, FormState& form);

}  // namespace entries
