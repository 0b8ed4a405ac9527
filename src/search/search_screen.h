// The print / search screen (main menu item 3): the entry form as a query
// form. Criteria are typed into the fields of both pages; F2 steps the output
// device; the runs start from here and come back here.
//
// Keys on the first page while criteria are typed: F1 the help lines (rows
// 20-23), F2 the next device, F3 the entry-range listing, F4 the listing in
// index order, F6 the normal search, F7 the search for deleted entries, F8
// the search without the indexes, F9 the screen cleared, F10 or Esc back to
// the menu with the settings reread. On the second page F6, F7, F8 and the
// way out act as on the first.
#pragma once

#include "search/search_run.h"
#include "search/search_session.h"
#include "shell/context.h"

namespace search {

// openSearchScreen: the search's index switch from the one loaded, page 1,
// one waiting key discarded, the form drawn afresh with the search legend
// and every cell of both pages emptied, "ENTER THE INFORMATION / TO SEARCH
// FOR", the number after " ENTRY: " removed, "[ INDEX ON ]" or
// "[ INDEX OFF ]" at row 22; the device is the monitor again.
void openSearchScreen(shell::Context& ctx, SearchSession& session);

// The screen from clearSearchScreen (total 0, page 1, both pages to be drawn
// afresh) until a run or a key leaves it for a shell entry.
shell::Next searchScreen(shell::Context& ctx, SearchSession& session);

}  // namespace search
