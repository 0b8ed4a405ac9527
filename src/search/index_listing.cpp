#include "search/index_listing.h"

#include "catalog/record_access.h"
#include "index/key_index.h"
#include "shell/conventions.h"

namespace search {

namespace keys = console::keys;

IndexListing::IndexListing(catalog::IndexKind index, const IndexEntry& start)
    : index_(index), onEntry_(start.code == ndx::code::Ok), record_(start.record) {}

WalkStep IndexListing::next(shell::Context& ctx, SearchRun& run, Direction) {
  // Entries up to the count are listed, also where their record lies past
  // the end of the main file (it reads as empty), as the range listing has them.
  if (!begun_) lastEntry_ = run.entryCount;
  if (begun_ && !advance(ctx)) return WalkStep::finished();
  begun_ = true;
  while (true) {
    auto k = ctx.keyboard.poll();
    if (k && (k->is(keys::Esc) || k->is(keys::F9))) return WalkStep::leave(RunEnd::openScreen());
    if (onEntry_ && namesEntry(record_, lastEntry_))
      return WalkStep::output(static_cast<float>(record_));
    ctx.screen.printAt(1, 60, "NO ENTRY          ");
    if (!advance(ctx)) return WalkStep::finished();
  }
}

bool IndexListing::advance(shell::Context& ctx) {
  const IndexEntry e = seekIndex(ctx, index_, ndx::op::Next);
  if (e.code == ndx::code::Ok) {
    onEntry_ = true;
    record_ = e.record;
    if (namesEntry(record_, lastEntry_))
      ctx.catalog.main().prefetch(catalog::recordNumberOf(static_cast<float>(record_)));
    return true;
  }
  if (e.code != ndx::code::EndOfIndex) showListingFailure(ctx, e.code);
  return false;
}

void showListingFailure(const shell::ScreenKit& kit, std::int16_t code) {
  kit.screen.printAt(23, 1,
                     "ERROR DETECTED IN READING INDEX - CODE: " + shell::printedNumber(code));
}

}  // namespace search
