// The starts of the searches on the search screen: the normal search (F6,
// and F8 after the search's index switch was cleared) and the search for
// deleted entries (F7).
//
// startSearch: "SEARCH IN PROGRESS" at row 16, column 48; functionMode 6;
// Esc waiting shows the main menu; rows 20-23 cleared; the criteria read;
// the criteria header to the printer or (after the file dialogue) the report
// file; then the index walk when the switch is on and criteria 1-3 have one,
// else the sequential scan.
//
// findDeleted: the search's index switch off; functionMode 8; "FINDING
// DELETED ENTRIES" at row 16, column 48; no criteria and no header (the file
// devices ask for the report file); the sequential scan for status 9, which
// looks at no keys.
#pragma once

#include "search/search_run.h"
#include "search/search_session.h"

namespace search {

RunEnd startSearch(shell::Context& ctx, SearchSession& session);
RunEnd findDeleted(shell::Context& ctx, SearchSession& session);

}  // namespace search
