/*
 * Ties the entry, memo and search functions to shared state; the context keeps a pointer into
 * CatalogueParts, which must outlive its use.
 */
#include "stamps_wiring.h"

#include "entries/entry_functions.h"
#include "memo/memo_command.h"
#include "search/search_functions.h"

namespace stamps {

CatalogueParts::CatalogueParts(shell::Context& ctx) : indexes_(ctx.catalog.fs()) {
  ctx.indexes = &indexes_;
  entries::installEntryFunctions(ctx, form_);
  memo::installMemoCommand(form_);
  search::installSearchFunctions(ctx, search_);
}

}  // namespace stamps
