// saveEntry: the one save sequence of the entry form, for every workflow.
//
// Writes the entry on the form as entry nextEntryNumber: the main record
// before the second-page record, and both before the indexes are touched, so
// an index failure leaves both records written. In new-entry mode the main
// record points back to the tail of the chain of entries, and the tail and
// header record 5 are linked to it after the second-page record, before the
// indexes; what an earlier save cut short is mended first.
#pragma once

#include "entries/form_state.h"
#include "shell/context.h"

namespace entries {

// Returns false when adding the keys failed: its message was shown and the
// caller continues at the main menu instead of the rest of its sequence.
bool saveEntry(shell::Context& ctx, FormState& form);

}  // namespace entries
