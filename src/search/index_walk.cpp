#include "search/index_walk.h"

namespace search {

std::unique_ptr<CandidateWalk> indexedSearch(shell::Context&, SearchRun&) { return nullptr; }

RunEnd listInIndexOrder(shell::Context&, SearchSession&) { return RunEnd::openScreen(); }

}  // namespace search
