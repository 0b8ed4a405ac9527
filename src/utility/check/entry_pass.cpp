/*
 * Reads the main file once, first record to last, and hands each record in use to key collection,
 * to an entry walk, or to both. One template serves the sorters and the tallies, since both are
 * indexed by slot and take items through add(). A record's keys are taken from the bytes as read,
 * before the walk sees it, so what a mending walk writes does not alter them. The walk's finish()
 * runs after the last record.
 */
#include "utility/check/entry_pass.h"

#include "catalog/entry_keys.h"
#include "utility/check/entry_rules.h"
#include "utility/work/record_runs.h"

namespace utility {
namespace {

// Whether record r's keys are collected under `rule`, and with which mark.
bool collects(KeyRule rule, std::int16_t status, std::uint8_t& mark) {
  constexpr auto saved = static_cast<std::int16_t>(catalog::Status::Saved);
  switch (rule) {
    case KeyRule::None:
      return false;
    case KeyRule::Expected:
      mark = status == saved ? Required : Allowed;
      return true;
    case KeyRule::Saved:
      mark = Required;
      return status == saved;
    case KeyRule::Mended:
      mark = Required;
      // Judged by the mended status: a status word of 5 counts as Saved here, just as the mending
      // walk rewrites it, while 0 and 9 give no keys.
      return mendedStatus(status) == saved;
  }
  return false;
}

template <class Keys>
void collectInto(Keys& keys, KeyRule rule, std::uint32_t n, const catalog::MainRecord& r) {
  std::uint8_t mark = Allowed;
  if (!collects(rule, r.status(), mark)) return;
  const catalog::EntryKeys fields = catalog::entryKeysOf(r);
  for (catalog::IndexKind k : catalog::allIndexes) {
    std::string key = catalog::indexKey(fields, k);
    // Tested for each index separately, so one record may give fewer than three items.
    if (catalog::isIndexedKey(key)) keys[catalog::indexSlot(k)].add(makeItem(key, n, mark));
  }
}

template <class Keys>
void passOver(CatalogueFiles& files, EntryWalk* walk, KeyRule rule, Keys* keys,
              const Progress& progress, Phase phase) {
  RecordRuns runs(files, false);
  const std::uint32_t records = runs.records();
  ProgressStep step{phase, 0, records, 0, -1};
  tell(progress, step);
  RecordRun run;
  catalog::MainRecord r;
  while (runs.next(run)) {
    for (std::uint32_t i = 0; i < run.count; ++i) {
      const std::uint32_t n = run.first + i;
      const base::ByteView bytes = run.main(i);
      r.bytes.assign(bytes.begin(), bytes.end());
      if (isUsedRecord(r)) {
        if (keys && rule != KeyRule::None) collectInto(*keys, rule, n, r);
        if (walk) walk->visit(n, r);
      }
      // Tested for unused records too, so a long stretch of zero bytes still reports progress.
      if (n % ReportEvery == 0) {
        step.done = n;
        step.entry = n;
        tell(progress, step);
      }
    }
  }
  // The walk still holds its last chain member at this point; without this call that member's
  // forward link and the header would go unchecked.
  if (walk) walk->finish();
  step.done = records;
  step.entry = records;
  tell(progress, step);
}

}  // namespace

void collectKeys(KeySorters& keys, KeyRule rule, std::uint32_t n, const catalog::MainRecord& r) {
  collectInto(keys, rule, n, r);
}

// `share` divides the budget for each sorter, not for the three together: with 6, each gets a
// sixth and the three take half. It must not be 0.
KeySorters::KeySorters(const SortSpace& space, std::size_t share)
    : sorters{KeySorter(space.budget / share, space.folder),
              KeySorter(space.budget / share, space.folder),
              KeySorter(space.budget / share, space.folder)} {}

// A tally is given a number of items, not of bytes, hence the division by the item size.
KeyTallies::KeyTallies(const SortSpace& space)
    : tallies{KeyTally(space.budget / 4 / sizeof(KeyItem)),
              KeyTally(space.budget / 4 / sizeof(KeyItem)),
              KeyTally(space.budget / 4 / sizeof(KeyItem))} {}

void passOverEntries(CatalogueFiles& files, EntryWalk* walk, KeyRule rule, KeySorters* keys,
                     const Progress& progress, Phase phase) {
  passOver(files, walk, rule, keys, progress, phase);
}

void passOverEntries(CatalogueFiles& files, EntryWalk* walk, KeyRule rule, KeyTallies& keys,
                     const Progress& progress, Phase phase) {
  passOver(files, walk, rule, &keys, progress, phase);
}

}  // namespace utility
