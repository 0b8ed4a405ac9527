#include "catalog/entry_chain.h"

#include <cmath>

#include "catalog/header_file.h"
#include "catalog/record_access.h"

namespace catalog {
namespace {

constexpr int MaxTailSteps = 1024;
constexpr int MaxUnlinkedLook = 16;

bool isWholeEntryNumber(float n) { return n >= 1 && n <= MaxEntryNumber && n == std::trunc(n); }

bool pointsBackTo(const MainRecord& r, float entry) {
  return isTaken(r.status()) && r.previousEntry() == entry;
}

// When header record 5 names a record never written (as an older order of
// writes could leave it), the entry that points forward to it, among the
// few before it, is the tail. An entry emptied since it was saved keeps its
// links and stays the tail.
float writtenTail(platform::RecordFile& main, float lastEntry) {
  const MainRecord named = readMainRecord(main, lastEntry);
  if (isTaken(named.status()) || named.previousEntry() >= 1) return lastEntry;
  for (int i = 1; i <= MaxUnlinkedLook; ++i) {
    const float k = lastEntry - static_cast<float>(i);
    if (k < 1) break;
    const MainRecord r = readMainRecord(main, k);
    if (isTaken(r.status()) && r.nextEntry() == lastEntry) return k;
  }
  return lastEntry;
}

}  // namespace

float findChainTail(platform::RecordFile& main, float lastEntry) {
  if (!isWholeEntryNumber(lastEntry)) return lastEntry;
  float tail = writtenTail(main, lastEntry);
  for (int step = 0; step < MaxTailSteps; ++step) {
    const float next = readMainRecord(main, tail).nextEntry();
    if (!(next > tail) || !isWholeEntryNumber(next)) break;
    if (!pointsBackTo(readMainRecord(main, next), tail)) break;
    tail = next;
  }
  return tail;
}

float tailForNewEntry(platform::RecordFile& main, float lastEntry, float n) {
  const float tail = findChainTail(main, lastEntry);
  if (!isWholeEntryNumber(tail)) return tail;
  for (int i = 1; i <= MaxUnlinkedLook; ++i) {
    const float k = tail + static_cast<float>(i);
    if (!(k < n) || k > MaxEntryNumber) break;
    if (!pointsBackTo(readMainRecord(main, k), tail)) continue;
    MainRecord last = readMainRecord(main, tail);
    last.setNextEntry(k);
    writeMainRecord(main, tail, last);
    return k;
  }
  return tail;
}

void linkAfterTail(Catalog& catalog, float tail, float n, float& lastEntryNumber) {
  if (tail != n) {
    MainRecord last = readMainRecord(catalog.main(), tail);
    last.setNextEntry(n);
    writeMainRecord(catalog.main(), tail, last);
  }
  storeLastEntry(catalog.openHeader(), n);
  lastEntryNumber = n;
}

}  // namespace catalog
