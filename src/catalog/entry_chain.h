// The chain of entries and the order in which a new entry joins it.
//
// Each entry made on the new-entry screen points back to the entry made
// before it (previousEntry) and that one forward to it (nextEntry); the
// first points back to itself, the most recent (the tail) forward to itself,
// and header record 5 names the tail.
//
// A new entry n joins with its own record first, so that no write of the
// save can leave the chain naming a record that was never written:
//   1. record n, pointing back to the tail and forward to itself (the save
//      writes it with the entry's fields and status);
//   2. the tail's nextEntry := n;
//   3. header record 5 := n.
// A save cut after step 2 leaves the header naming the old tail, which
// already points on to n: findChainTail follows such links. A save cut after
// step 1 leaves n saved but not linked: tailForNewEntry finds it just after
// the tail and links it in. Both look at a bounded number of records and
// follow only numbers that go up, so a damaged chain cannot make them loop.
//
// Bulk work (an import) joins a run of new entries first, first + 1, ...,
// last the same way, each step once for the whole run:
//   1. the run's records in one write, each pointing back to the one before
//      it (the first to the tail) and forward to the one after it (the last
//      to itself);
//   2. the tail's nextEntry := first;
//   3. header record 5 := last.
// A run cut after step 1 is linked by the next save's tailForNewEntry, which
// follows the run's forward links from its first entry; one cut after step 2
// by findChainTail. A run of at most MaxRunEntries keeps both within their
// bounded look.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "catalog/catalog.h"
#include "catalog/records.h"
#include "platform/record_file.h"

namespace catalog {

// The tail from header record 5's `lastEntry`: its forward link followed
// while it leads to a taken record with a higher whole number that points
// back to it (at most 1024 links). A `lastEntry` naming a record never
// written (free and linked to nothing) stands for the entry among the 16
// before it that points to it.
float findChainTail(platform::RecordFile& main, float lastEntry);

// The entry that new entry n follows: the tail, after mending what a cut
// save left. A taken record between the tail and n (among the 16 after the
// tail) that points back to the tail, which does not point to it, was saved
// but never linked: the tail is linked forward to it (one write) and it is
// the tail. Reads a record or two when nothing needs mending.
float tailForNewEntry(platform::RecordFile& main, float lastEntry, float n);

// Steps 2 and 3, after record n is written: the tail points forward to n
// (when it is another entry), then header record 5 names n (the header file
// is opened again) and `lastEntryNumber` becomes n.
void linkAfterTail(Catalog& catalog, float tail, float n, float& lastEntryNumber);

inline constexpr std::uint32_t MaxRunEntries = 1000;

// Step 1 for a run from `first`: `records` holds its main records (whole
// records, at most MaxRunEntries, their fields and status set); their links
// are set as above and the run is written in one write.
void writeNewRun(platform::RecordFile& main, float tail, std::uint32_t first,
                 base::MutableBytes records);
// Steps 2 and 3 for the run first..last, once its records are written: the
// tail points forward to first (when it is another entry), then header
// record 5 names last.
void linkRunAfterTail(platform::RecordFile& main, platform::RecordFile& header, float tail,
                      float first, float last);

}  // namespace catalog
