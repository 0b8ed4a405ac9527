/*
 * Walks the entries of one key index that match a search key, handing the run one candidate record
 * per call. The first call finds the key, and later calls step from wherever the index then
 * stands. That position is kept in the index and not here, so a save has to restore it before the
 * next step. When the key is not found, the matches run out or the first seek fails, the walk can
 * replace itself in the run with a sequential scan.
 */
#include "search/index_search.h"

#include "catalog/record_access.h"
#include "index/key_index.h"
#include "search/index_access.h"
#include "search/sequential_scan.h"
#include "shell/conventions.h"

namespace search {
namespace {

using catalog::IndexKind;
using shell::Context;
namespace keys = console::keys;

// The catalogue number is what remains when neither of the others is given; its own criterion is
// not tested here.
IndexKind chosenIndex(const SearchCriteria& c) {
  if (c[1].given) return IndexKind::Country;
  if (c[2].given) return IndexKind::Denomination;
  return IndexKind::CatalogNumber;
}

const Criterion& criterionOf(const SearchCriteria& c, IndexKind k) {
  return k == IndexKind::Country ? c[1] : k == IndexKind::Denomination ? c[2] : c[0];
}

void blankRows(const shell::ScreenKit& kit, int first, int last, int column, int width) {
  for (int row = first; row <= last; ++row) kit.screen.blank(row, column, width);
}

}  // namespace

// key_ is built from index_, so index_ must stay declared before key_ in the class.
IndexSearch::IndexSearch(SearchSession& session, const SearchCriteria& criteria)
    : session_(session),
      index_(chosenIndex(criteria)),
      key_(catalog::searchKey(criterionOf(criteria, index_).text, index_)) {}

WalkStep IndexSearch::next(Context& ctx, SearchRun& run, Direction d) {
  if (!begun_) {
    begun_ = true;
    lastEntry_ = lastEntryOf(ctx, run);
    return start(ctx, run);
  }
  return step(ctx, run, d);
}

WalkStep IndexSearch::start(Context& ctx, SearchRun& run) {
  const IndexEntry found = seekIndex(ctx, index_, ndx::op::Find, key_);
  if (found.code == ndx::code::Ok) {
    // The key was found but its record number is unusable. Entries behind it may still match, so
    // the walk steps on instead of giving up.
    if (!namesEntry(found.record, lastEntry_)) return step(ctx, run, Direction::Forward);
    const auto n = static_cast<float>(found.record);
    run.candidate = catalog::viewMainRecord(ctx.catalog.main(), n);
    return WalkStep::candidate(n);
  }
  auto& scr = ctx.screen;
  if (found.code == ndx::code::NotFound || found.code == ndx::code::EndOfIndex) {
    scr.printAt(20, 48, "CAN'T FIND IN INDEX   ");
    return notFoundChoice(ctx, run);
  }
  scr.printAt(
      20, 1,
      "7660 - ERROR DETECTED IN SEARCHING INDEX - CODE: " + shell::printedNumber(found.code));
  scr.printAt(22, 1, "Push any key for non-indexed search... ");
  flushReport(run);
  (void)ctx.keyboard.wait();
  blankRows(ctx, 20, 23, 1, 79);
  return turnSequential(run);
}

// Passes over unusable entries in the direction asked, so stepping back past the first match also
// ends in noOtherMatches.
WalkStep IndexSearch::step(Context& ctx, SearchRun& run, Direction d) {
  const std::int16_t op = d == Direction::Forward ? ndx::op::Next : ndx::op::Previous;
  while (true) {
    const IndexEntry e = seekIndex(ctx, index_, op);
    if (e.code == ndx::code::EndOfIndex) return noOtherMatches(ctx, run);
    if (e.code != ndx::code::Ok) {
      auto& scr = ctx.screen;
      scr.printAt(
          19, 1,
          "CAN'T FIND ANY OTHER MATCHING ENTRY IN INDEX.  CODE:" + shell::printedNumber(e.code));
      scr.printAt(20, 1, shell::PushAnyKeyForMenu);
      flushReport(run);
      (void)ctx.keyboard.wait();
      return WalkStep::leave(RunEnd::shellEntry(shell::Next::restartCatalog));
    }
    // Record 0 and numbers beyond the catalogue name no entry: the next one.
    if (!namesEntry(e.record, lastEntry_)) continue;
    const auto n = static_cast<float>(e.record);
    const base::ByteView record = catalog::viewMainRecord(ctx.catalog.main(), n);
    // The key may stand anywhere in the field, not only at its start. With key ITALY, a record now
    // reading FRANCE but still indexed under ITALY is skipped, while one reading JAPAN and indexed
    // as JAPAN ends the range.
    if (catalog::indexedField(record, index_).find(key_) == std::string::npos) {
      // Past the matching range, unless the entry is left over from the
      // record's old contents: then the range may go on behind it.
      if (catalog::isKeyOf(record, index_, e.key)) return noOtherMatches(ctx, run);
      continue;
    }
    run.candidate = record;
    return WalkStep::candidate(n);
  }
}

WalkStep IndexSearch::noOtherMatches(const shell::ScreenKit& kit, SearchRun& run) {
  kit.screen.blank(16, 48, 30);
  kit.screen.printAt(20, 48, "NO OTHER MATCHES IN INDEX.");
  return notFoundChoice(kit, run);
}

WalkStep IndexSearch::notFoundChoice(const shell::ScreenKit& kit, SearchRun& run) {
  auto& scr = kit.screen;
  scr.printAt(21, 48, "Push ESC, F1, or any other");
  scr.printAt(22, 48, "key for non-indexed search...");
  flushReport(run);
  const console::Key k = kit.keyboard.wait();
  if (k.is(keys::Esc)) return WalkStep::finished();
  if (k.is(keys::F1)) return WalkStep::leave(RunEnd::newEntry());
  // Row 20 holds the caller's message, so it is cleared together with the two prompt rows.
  blankRows(kit, 20, 22, 48, 32);
  return turnSequential(run);
}

// The switch belongs to the session and outlasts this run: listInIndexOrder refuses to list while
// it is off. The run owns the walk, so nothing after replaceWalk may touch a member of this
// object.
WalkStep IndexSearch::turnSequential(SearchRun& run) {
  session_.indexOn = false;
  run.replaceWalk(std::make_unique<SequentialScan>());
  return WalkStep::again();
}

// A save may have moved the index's position: it goes back in front of the
// first entry that begins with the search key, so the next step meets it.
void IndexSearch::afterSave(Context& ctx, SearchRun&) {
  (void)seekIndex(ctx, index_, ndx::op::First);
  (void)seekIndex(ctx, index_, ndx::op::Find, key_);
  (void)seekIndex(ctx, index_, ndx::op::Previous);
}

}  // namespace search
