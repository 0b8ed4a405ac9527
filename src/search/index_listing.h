// IndexListing: the walk of a listing in index order (F4), from the first
// entry of the index or from the entry found for the typed criterion, to the
// end of the index. Every index entry is output; there is no status or
// criteria test.
//
// Each step first takes one waiting key (Esc or F9 ends the listing, the
// search screen opening again with the total kept). An entry without a
// usable record number (none after an empty index, 0, or beyond the entry
// count taken at the run's start) shows "NO ENTRY          " at row 1,
// column 60 and is passed over. A record within the count but past the end
// of the main file is listed as the empty record it reads as, as the range
// listing lists it.
// Next then moves on; the end of the index (123) is the closing screen with
// the total. Any other code shows "ERROR DETECTED IN READING INDEX - CODE: "
// and the code at row 23, column 1 and the listing ends with its total, so
// what was listed is counted and a damaged index cannot stop the screen.
// A save of the entry shown leaves the index position as it is.
#pragma once

#include "catalog/entry_keys.h"
#include "search/index_access.h"
#include "search/search_run.h"

namespace search {

class IndexListing : public CandidateWalk {
 public:
  // `start` is what positioned the index: First or Find (code 0 or 123).
  IndexListing(catalog::IndexKind index, const IndexEntry& start);
  WalkStep next(shell::Context& ctx, SearchRun& run, Direction d) override;

 private:
  // Next: false when the listing is over (the end, or a failure shown).
  bool advance(shell::Context& ctx);

  catalog::IndexKind index_;
  bool onEntry_;
  double record_;
  bool begun_ = false;
  double lastEntry_ = 0;  // the run's entry count
};

// The message of a failed step and its code, at row 23, column 1.
void showListingFailure(const shell::ScreenKit& kit, std::int16_t code);

}  // namespace search
