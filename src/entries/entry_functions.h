// EntryFunctions: the catalogue-entry side of the program, installed into a
// context: menu items 1 and 2 and the form they share.
#pragma once

#include "entries/form_state.h"
#include "shell/context.h"

namespace entries {

// Installs menu items 1 and 2 and the form's redraw into `ctx`. `form` must
// outlive every run of the context.
void installEntryFunctions(shell::Context& ctx, FormState& form);

}  // namespace entries
