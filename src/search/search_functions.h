// The search side of the program, installed into a context: main menu item
// 3 (also F1 on the new-entry screen) and the closing of the report file
// whenever all files are closed.
#pragma once

#include "search/search_session.h"
#include "shell/context.h"

namespace search {

// `session` must outlive every run of the context.
void installSearchFunctions(shell::Context& ctx, SearchSession& session);

}  // namespace search
