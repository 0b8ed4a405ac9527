/*
 * Corrects the total after each display, so an entry shown twice is counted once.
 */
#include "search/entry_tally.h"

namespace search {

double EntryTally::settle(std::uint32_t entry, double before, double after, double added) {
  auto bit = counted_[entry / PageBits][entry % PageBits];
  // A proxy into the bitset, so the old value is copied out before the bit is set.
  const bool seen = bit;
  bit = true;
  if (!seen) {
    if (keepValues_) values_[entry] = added;
    return after;
  }
  auto it = values_.find(entry);
  if (it == values_.end() || it->second == added) return before;  // counted already, unchanged
  const double counted = it->second;
  it->second = added;
  // From a total of 50, an entry counted as 10 and now worth 12 gives 50 - 10 + 12 = 52.
  return before - counted + added;
}

}  // namespace search
