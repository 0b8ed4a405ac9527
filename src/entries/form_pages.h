// The form's page keys: PgDn to the second page (levels above 2), PgUp back,
// and the memo (Ctrl+PgDn on the first page; PgDn or Ctrl+PgDn on the second
// above level 3), with the return from the memo to the page it was opened on.
#pragma once

#include "console/key.h"
#include "entries/form_state.h"
#include "shell/context.h"

namespace entries {

// Acts on a page key of the page in use (currentPage); keys the level does not
// allow are ignored without a bell.
void pageKey(shell::Context& ctx, FormState& form, console::Key key);

// Whether `key` on the page in use is the memo key at this level: pageKey
// would open the memo with it.
bool opensMemo(const shell::Context& ctx, console::Key key);

void openSecondPage(shell::Context& ctx, FormState& form);
void backToFirstPage(shell::Context& ctx, FormState& form);
// Redraws the page the memo was opened from, with the cursor on its first field.
void returnFromMemo(shell::Context& ctx, FormState& form);

}  // namespace entries
