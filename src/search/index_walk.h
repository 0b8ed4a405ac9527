// The index side of the search screen: the indexed search and the listing
// in index order. Not built yet; these are the places it plugs in.
//
// startSearch asks indexedSearch, once the criteria header is out, when the
// search's index switch (SearchSession::indexOn) is on and one of criteria
// 1-3 is given. It returns the walk through the chosen index for `run`
// (positioned by its first step), or nullptr, and the run then scans in
// entry order. The walk takes over continueSearch through CandidateWalk::next
// (Backward for F2 on a found entry), positions itself again after a save
// through afterSave, may end the run itself (WalkStep::leave), and may hand
// over to a SequentialScan (SearchRun::replaceWalk, then WalkStep::again()).
//
// listInIndexOrder is F4 after the search screen's preparation (page budget
// 0, prompts cleared, report file opened for the file devices). It returns
// where the screen goes next; for now the search screen opens again with the
// total kept.
#pragma once

#include <memory>

#include "search/search_run.h"
#include "search/search_session.h"

namespace search {

std::unique_ptr<CandidateWalk> indexedSearch(shell::Context& ctx, SearchRun& run);

RunEnd listInIndexOrder(shell::Context& ctx, SearchSession& session);

}  // namespace search
