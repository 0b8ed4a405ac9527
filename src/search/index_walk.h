// The listing in index order, the index side of the search screen beside
// the indexed search (IndexSearch, which startSearch chooses once the
// criteria header is out, when the search's index switch
// SearchSession::indexOn is on and one of criteria 1-3 is given).
//
// listInIndexOrder is F4 after the search screen's preparation (page budget
// 0, prompts cleared, report file opened for the file devices):
//   - the search's index switch off: the index-required notice, then the
//     catalogue restarts;
//   - the three indexes closed and opened again, so the listing reads files
//     brought up to date;
//   - "LIST ALL ENTRIES:" with F1 catalogue number, F2 country, F3
//     denomination (Esc restarts the catalogue, other keys ask again);
//   - criteria 1-3 read (functionMode 9), "SORTING BY ..." at row 22;
//   - First on the chosen index: 104 "THERE IS NO INDEX FILE FOR / THE
//     SELECTED DATA FILE." and a key restarts the catalogue; 123 an empty
//     listing; another code is shown (row 23) and the listing ends with its
//     total;
//   - the criterion of the chosen order given: Find with its first 8 or 10
//     characters, and the listing runs from there to the end of the index;
//     nothing found: the search's index switch off, "NOT FOUND IN INDEX.
//     Push any key... " at row 22 and a key clears the search screen;
//   - functionMode 7, the listing header to the printer (page budget 3) or
//     the report file, then every entry (IndexListing) and the closing
//     screen with the total.
#pragma once

#include <memory>

#include "search/search_run.h"
#include "search/search_session.h"

namespace search {

RunEnd listInIndexOrder(shell::Context& ctx, SearchSession& session);

}  // namespace search
