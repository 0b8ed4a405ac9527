// KeyComparison: one index's entries, as its check hands them over in key
// order, compared with the keys the entries call for, without storing the
// index's entries.
//
// The index orders its entries by key only; equal keys keep the order in
// which they were added, which need not be record order. So the entries of
// one key are gathered (at most half of the given budget in memory, the rest
// sorted through a KeySorter that spills beyond the other half), put in
// record order and merged with the expected keys, which come sorted by key
// and record. Each entry that is in only one of the two, or in the index
// more than once, is reported as it is passed, in key and record order:
//   - KeyStale: the index holds it, the entries do not call for it;
//   - KeyMissing: a Required key the index lacks (an Allowed one may be
//     missing);
//   - KeyTwice: the index holds it more than once (`times`).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "utility/parts/key_sorter.h"
#include "utility/work/findings.h"

namespace utility {

class KeyComparison {
 public:
  // Told every fault with the entry's item (key and record) and how often
  // the index holds it.
  using Fault = std::function<void(FindingKind kind, const KeyItem& item, std::uint64_t times)>;

  // Reads `expected` (marked Required or Allowed) as far as the index's
  // entries go; `budgetBytes` and `spillFolder` bound the entries of one key
  // held at a time.
  KeyComparison(KeySorter& expected, std::size_t budgetBytes, std::filesystem::path spillFolder,
                Fault fault);
  ~KeyComparison();

  // The index's next entry (a key of at most MaxSortKey bytes), at or above
  // the key of the one before. A lower key ends the entries of the key
  // before it all the same, so input out of order gives faults, never a
  // failure. A sorter that cannot spill raises its DosError.
  void add(std::string_view key, std::uint32_t record);
  // After the index's last entry: compares what is gathered and reports the
  // expected keys left over.
  void finish();

 private:
  void endGroup();
  void take(const KeyItem& actual);  // items in order
  void settle();
  void advance() { haveExpected_ = expected_.next(next_); }
  void judgeExpected();

  KeySorter& expected_;
  std::size_t groupLimit_;  // items held in `group_`
  std::size_t spillBudget_;
  std::filesystem::path folder_;
  Fault fault_;
  std::vector<KeyItem> group_;        // entries of one key, as they came
  std::unique_ptr<KeySorter> large_;  // a key with more entries than the group holds
  KeyItem next_;                      // the next expected item, when haveExpected_
  bool haveExpected_ = false;
  KeyItem held_;  // the entry being counted, when times_ > 0
  std::uint64_t times_ = 0;
};

}  // namespace utility
