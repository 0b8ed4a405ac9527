/*
 * Builds the indexes on the context's file system, then gives the context their address before the
 * installers receive that context.
 */
#include "program/catalogue_parts.h"

#include "entries/entry_functions.h"
#include "memo/memo_command.h"
#include "search/search_functions.h"

namespace program {

CatalogueParts::CatalogueParts(shell::Context& ctx, PartsOptions options)
    : indexes_(ctx.catalog.fs(), std::move(options.index)) {
  ctx.indexes = &indexes_;
  entries::installEntryFunctions(ctx, form_);
  memo::installMemoCommand(form_);
  search::installSearchFunctions(ctx, search_);
}

}  // namespace program
