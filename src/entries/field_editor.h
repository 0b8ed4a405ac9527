// The field input editor: the key loop of a form page.
//
// It moves the cursor between and inside the fields, types, inserts and
// deletes characters in the form cells, and returns to the workflow the key
// that ended it: a function key with an action in this mode on this page, a
// page key (PgUp, PgDn, Ctrl+PgDn), or Esc (F10 too: the Enter it leaves
// pending has been discarded). The workflow acts and calls it again.
#pragma once

#include "console/key.h"
#include "entries/form_state.h"
#include "shell/context.h"

namespace entries {

struct EditorExit {
  enum Kind { FunctionKey, PageKey, Leave } kind;
  console::Key key;
};

// Whether function key `f` (169-177) has an action on `page` (1 or 2) in
// `functionMode`.
bool hasAction(shell::FunctionMode functionMode, int page, std::uint8_t f);

// Runs the editor on page `page` (1 or 2) from the cursor in `form`.
EditorExit editPage(shell::Context& ctx, FormState& form, int page);

}  // namespace entries
