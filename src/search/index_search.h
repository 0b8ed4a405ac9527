// IndexSearch: the walk of a normal search through one key index, from the
// first key that begins with the search key for as long as the entries'
// records still contain it.
//
// The index and the search key: the country index and the first 10
// characters of the country criterion when that is given, else the
// denomination index and the first 10 of the denomination criterion, else the
// catalogue-number index and the first 8 of the catalogue-number criterion.
// The key stays the same for the whole search; a save during it puts the
// index back in front of the first entry that begins with the key.
//
// First step, Find with the key: its entry is the first candidate; nothing
// (122, 123) shows "CAN'T FIND IN INDEX   " and the choice below; any other
// code shows the 7660 message and a key turns the search sequential.
// Later steps, Next (Previous for F2 on a found entry): record number 0 steps
// again; the end of the index (123) shows "NO OTHER MATCHES IN INDEX." and
// the choice; any other code shows "CAN'T FIND ANY OTHER MATCHING ENTRY IN
// INDEX.  CODE:" and a key restarts the catalogue. An entry whose record's
// indexed field (full width) does not contain the key ends the matching range
// as the end of the index does. Every candidate goes through the full
// candidate check of the run.
//
// What a damaged or stale index cannot do here: a record number outside the
// run's entries is passed over, and so is an entry whose key is not its
// record's key (it neither ends the range nor is lost from it). Every walk
// ends: the index kit bounds its steps by the size of the file.
//
// The choice ("Push ESC, F1, or any other"): Esc the closing screen with the
// total; F1 the new-entry screen with the typed criteria as its start; any
// other key the sequential search over the whole catalogue, with the
// search's index switch off.
//
// After a save of the entry shown: First, Find with the key, Previous, the
// results ignored, so the next step forward is the first matching entry.
#pragma once

#include <string>

#include "catalog/entry_keys.h"
#include "search/search_run.h"
#include "search/search_session.h"

namespace search {

class IndexSearch : public CandidateWalk {
 public:
  IndexSearch(SearchSession& session, const SearchCriteria& criteria);
  WalkStep next(shell::Context& ctx, SearchRun& run, Direction d) override;
  void afterSave(shell::Context& ctx, SearchRun& run) override;

 private:
  WalkStep start(shell::Context& ctx, SearchRun& run);
  WalkStep step(shell::Context& ctx, SearchRun& run, Direction d);
  WalkStep noOtherMatches(const shell::ScreenKit& kit, SearchRun& run);
  WalkStep notFoundChoice(const shell::ScreenKit& kit, SearchRun& run);
  WalkStep turnSequential(SearchRun& run);

  SearchSession& session_;
  catalog::IndexKind index_;
  std::string key_;
  bool begun_ = false;
  double lastEntry_ = 0;  // lastEntryOf the run
};

}  // namespace search
