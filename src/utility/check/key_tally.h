// KeyTally: the keys the entries call for in one index, kept as sums that
// do not depend on order instead of sorted, so that the check of a sound
// index needs no sort of a million keys.
//
// The Required keys (Saved entries) are summed: their count and two 64-bit
// sums of the items, each mixed by a different function. The Allowed ones
// (records in use but not saved, whose keys the index may or may not hold)
// are kept as items, at most `limit` of them. The index's entries are then
// matched: an Allowed item is ticked off (once at most), every other entry
// goes into a second set of sums. The index holds exactly what it should
// when no Allowed item came twice and both sets of sums are equal; an
// accidental difference that leaves 128 bits of sums and the count equal
// is too unlikely to matter. A tally that does not match says only that
// the index differs: the check then sorts the keys after all and compares
// them entry by entry (key_comparison.h), which names each difference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "utility/parts/key_sorter.h"

namespace utility {

class KeyTally {
 public:
  explicit KeyTally(std::size_t limit) : limit_(limit) {}

  // An expected key, marked Required or Allowed.
  void add(const KeyItem& item);
  // More Allowed keys came than the tally keeps: it cannot judge the index.
  bool overflowed() const { return overflowed_; }

  // Ends adding; the index's entries (unmarked items) follow.
  void beginMatch();
  void match(const KeyItem& entry);
  // Whether the entries matched are the Required keys and some of the
  // Allowed ones, each once.
  bool matches() const;

 private:
  struct Sums {
    std::uint64_t count = 0;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    void add(const KeyItem& unmarkedItem);
    bool operator==(const Sums&) const = default;
  };

  std::size_t limit_;
  bool overflowed_ = false;
  Sums required_;
  Sums matched_;
  std::vector<KeyItem> allowed_;  // unmarked, sorted by beginMatch()
  std::vector<bool> ticked_;
  bool twice_ = false;
};

}  // namespace utility
