// EntryTally: the running total of a run counts each entry once.
//
// The form's display routine adds an entry's value to totalValue every time
// it shows the entry, and a run can show an entry again: after the user saved
// it with F5, or when a walk reaches it a second time (an index walk stepping
// back, a sequential search that follows an indexed one). After each display
// the run settles the total here: an entry met for the first time keeps what
// the display added; an entry met before counts with its latest value instead
// of the one counted earlier.
//
// Memory: one bit per counted entry, in pages of 4096 entry numbers that are
// made only where entries were counted; and, when values can change (the
// monitor, where F5 saves), the value counted for each entry shown.
#pragma once

#include <bitset>
#include <cstdint>
#include <unordered_map>

namespace search {

class EntryTally {
 public:
  // `valuesCanChange`: entries may be saved with other values during the run.
  explicit EntryTally(bool valuesCanChange) : keepValues_(valuesCanChange) {}

  // `before` is the total before entry `entry` was shown, `after` the total
  // the display left and `added` the value it added. Returns the total to keep.
  double settle(std::uint32_t entry, double before, double after, double added);

 private:
  static constexpr std::uint32_t PageBits = 4096;
  std::unordered_map<std::uint32_t, std::bitset<PageBits>> counted_;
  std::unordered_map<std::uint32_t, double> values_;
  bool keepValues_;
};

}  // namespace search
