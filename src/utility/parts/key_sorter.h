// KeySorter: sorts index entries (a key of up to 10 bytes and a record
// number) within a fixed memory budget.
//
// Entries are packed into 16-byte items that compare as the index orders
// them: by the key's bytes as unsigned values, then by record number. While
// the items fit the budget they are sorted in memory; beyond it each full
// buffer is sorted and written as a run to a temporary file, and the runs
// are merged as the items are read back. The temporary file is removed from
// its folder as soon as it is made, so nothing is left behind, even by a
// program that is killed. Memory stays at the budget plus one small read
// buffer a run, whatever the number of entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace utility {

inline constexpr std::size_t MaxSortKey = 10;

// An index entry packed for sorting: key bytes 0-7 big-endian in `high`;
// key bytes 8-9, the record number and an 8-bit mark in `low`.
struct KeyItem {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  friend bool operator<(const KeyItem& a, const KeyItem& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
};

// `key` of at most MaxSortKey bytes (shorter keys count as filled with 0
// bytes); `mark` rides along and sorts last.
KeyItem makeItem(std::string_view key, std::uint32_t record, std::uint8_t mark = 0);
std::string itemKey(const KeyItem& item, std::size_t keyLength);
std::uint32_t itemRecord(const KeyItem& item);
std::uint8_t itemMark(const KeyItem& item);
// The item with mark 0, as an entry read from an index is made.
KeyItem unmarked(const KeyItem& item);
// Same key and record number, whatever the marks.
bool sameEntry(const KeyItem& a, const KeyItem& b);
// Ordered by key and record number only.
bool entryBefore(const KeyItem& a, const KeyItem& b);

class KeySorter {
 public:
  // Keeps at most `budgetBytes` of items in memory (at least 64 KiB); runs
  // go to a temporary file in `spillFolder`.
  KeySorter(std::size_t budgetBytes, std::filesystem::path spillFolder);
  ~KeySorter();
  KeySorter(const KeySorter&) = delete;
  KeySorter& operator=(const KeySorter&) = delete;

  // Failures to write or read runs raise the DosError of their errno.
  void add(const KeyItem& item);
  // Ends adding; the items then come out of next() in order.
  void finish();
  bool next(KeyItem& out);

  std::uint64_t size() const { return count_; }
  std::size_t runs() const { return runs_.size(); }

 private:
  struct Run {
    std::uint64_t offset = 0;  // in items, in the run file
    std::uint64_t length = 0;
    KeyItem last;  // its greatest item
    std::uint64_t read = 0;
    std::vector<KeyItem> buffer;
    std::size_t at = 0;
  };
  void spill();
  bool refill(Run& run);
  bool nextFromRuns(KeyItem& out);

  std::size_t capacity_;  // items in memory
  std::filesystem::path folder_;
  std::vector<KeyItem> items_;
  std::vector<Run> runs_;
  // The head item of each run not yet used up, with its run number: a
  // binary heap, smallest item first, compared without looking into the runs.
  struct Head {
    KeyItem item;
    std::size_t run;
  };
  void siftDown(std::size_t at);
  std::vector<Head> heap_;
  int file_ = -1;
  std::uint64_t written_ = 0;  // items in the run file
  std::uint64_t count_ = 0;
  std::size_t position_ = 0;  // in items_ when nothing was spilled
  bool finished_ = false;
};

}  // namespace utility
