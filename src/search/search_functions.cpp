/*
 * Both hooks hold the one session by reference, so closing reports acts on the file that searches
 * write to.
 */
#include "search/search_functions.h"

#include "search/search_screen.h"

namespace search {

void installSearchFunctions(shell::Context& ctx, SearchSession& session) {
  ctx.functions.searchEntries = [&session](shell::Context& c) { return searchScreen(c, session); };
  ctx.functions.closeReports = [&session](shell::Context&) { session.report.closeQuietly(); };
}

}  // namespace search
