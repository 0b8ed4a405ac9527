/*
 * Hands a search one main record per call, keeping its position between calls, until the count
 * fetched on the first call is used up.
 */
#include "search/sequential_scan.h"

#include "catalog/record_access.h"
#include "shell/conventions.h"

namespace search {

WalkStep SequentialScan::next(shell::Context& ctx, SearchRun& run, Direction) {
  auto& scr = ctx.screen;
  if (!begun_) {
    begun_ = true;
    scr.blank(25, 1, 67);
    shell::legend(ctx, 25, 1, " F8 - PAUSE ");
    scr.printAt(3, 63, "SEQUENTIAL SEARCH");
    const double count = lastEntryOf(ctx, run);
    // A count below 1 gives 0, so the first call already finishes; the test also keeps a negative
    // value out of the unsigned cast.
    last_ = count < 1 ? 0 : static_cast<std::uint32_t>(count);
  }
  if (entry_ >= last_) return WalkStep::finished();
  ++entry_;
  run.candidate = catalog::viewMainRecord(ctx.catalog.main(), static_cast<float>(entry_));
  if (scr.cursorVisible()) scr.showCursor(false);
  number_.write(scr, entry_);
  return WalkStep::candidate(static_cast<float>(entry_));
}

}  // namespace search
