#include "catalog/entry_chain.h"

#include <cmath>
#include <stdexcept>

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

// Step 2: the tail points forward to `first`, unless it is that entry itself
// (the first entry of a catalogue).
void linkTailTo(platform::RecordFile& main, float tail, float first) {
  if (tail == first) return;
  MainRecord previous = readMainRecord(main, tail);
  previous.setNextEntry(first);
  writeMainRecord(main, tail, previous);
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
    return findChainTail(main, k);
  }
  return tail;
}

void linkAfterTail(Catalog& catalog, float tail, float n, float& lastEntryNumber) {
  linkRunAfterTail(catalog.main(), catalog.openHeader(), tail, n, n);
  lastEntryNumber = n;
}

void writeNewRun(platform::RecordFile& main, float tail, std::uint32_t first,
                 base::MutableBytes records) {
  const std::size_t count = records.size() / MainRecordLength;
  if (count == 0 || count > MaxRunEntries || records.size() % MainRecordLength != 0)
    throw std::invalid_argument("a run of new entries of the wrong size");
  for (std::size_t i = 0; i < count; ++i) {
    const base::MutableBytes r = records.subspan(i * MainRecordLength, MainRecordLength);
    const auto n = static_cast<float>(first + i);
    base::putMbfSingle(r, mainfield::previousEntry, i == 0 ? tail : n - 1);
    base::putMbfSingle(r, mainfield::nextEntry, i + 1 == count ? n : n + 1);
  }
  main.writeRun(first, records);
}

void linkRunAfterTail(platform::RecordFile& main, platform::RecordFile& header, float tail,
                      float first, float last) {
  linkTailTo(main, tail, first);
  storeLastEntry(header, last);
}

}  // namespace catalog
