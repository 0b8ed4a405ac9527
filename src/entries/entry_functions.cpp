/*
 * Connects the two entry screens and the first-page redraw to a context; all three hold a
 * reference to the same FormState and so share its cells.
 */
#include "entries/entry_functions.h"

#include "entries/edit_entries.h"
#include "entries/entry_form.h"
#include "entries/new_entries.h"

namespace entries {

void installEntryFunctions(shell::Context& ctx, FormState& form) {
  ctx.functions.newEntries = [&form](shell::Context& c) { return openNewEntryScreen(c, form); };
  ctx.functions.editEntries = [&form](shell::Context& c) { return openEditScreen(c, form); };
  ctx.functions.redrawFirstPage = [&form](shell::Context& c) {
    // Otherwise drawFirstPage could keep a page already drawn.
    c.state.formDrawn = false;
    drawFirstPage(c, form);
    printFirstPageCells(c, form);
  };
}

}  // namespace entries
