// Findings: what a check of a catalogue found, each naming its entry.
//
// Every finding has a kind (for the repair and for tests), the entry number
// it concerns (0 for findings of a whole file) and its text as the report
// shows it. Only the first `listLimit` findings are kept with their text, so
// a catalogue with a million faults does not fill the memory; the others are
// counted by kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace utility {

enum class FindingKind {
  EntryCount,       // header entry count against the records
  LastEntry,        // header last entry against the chain
  PartRecord,       // the main file ends in part of a record
  PartMemoRecord,   // the memo file ends in part of a record
  PartSecondPage,   // the second-page file ends in part of a record
  Status,           // a status word other than 0, 2 and 9
  ChainNext,        // an entry's next link
  ChainPrevious,    // an entry's previous link
  SecondPageShort,  // second-page file shorter than the count
  MemoPastEnd,      // memo link beyond the end of the memo file
  MemoCut,          // memo block cut short by the end of the memo file
  MemoOwner,        // memo block header naming another entry
  MemoPointer,      // free memo record inside memos in use
  IndexMissing,     // index file missing
  IndexUnusable,    // index file that cannot be opened
  IndexLayout,      // key length, key type or unique flag wrong
  IndexTree,        // a fault of the index tree
  IndexTail,        // bytes past the last whole block of an index file
  KeyMissing,       // an entry's key not in an index
  KeyStale,         // a key for an entry that does not hold it
  KeyTwice,         // the same key and entry more than once
};
inline constexpr std::size_t FindingKindCount = 21;

struct Finding {
  FindingKind kind;
  double entry = 0;
  std::string text;
};

// How many findings a work keeps with their text unless told otherwise.
inline constexpr std::size_t DefaultListLimit = 10000;

class Findings {
 public:
  Findings() : Findings(DefaultListLimit) {}
  explicit Findings(std::size_t listLimit) : limit_(listLimit) {}

  // Counts a finding; keeps it with its text while fewer than the limit are.
  void add(FindingKind kind, double entry, std::string text);
  // Counts a note: shown like a finding but not a fault.
  void note(std::string text);
  // Whether the next finding will be kept with its text (callers skip
  // working out a text that would not be shown).
  bool listsNext() const { return listed_.size() < limit_; }
  void addUnlisted(FindingKind kind) { ++counts_[static_cast<std::size_t>(kind)]; }
  // How many more findings are kept with their text.
  std::size_t room() const { return listed_.size() < limit_ ? limit_ - listed_.size() : 0; }
  // Adds what `later` holds after what this holds, as if each had been
  // added here: its listed findings while there is room, then its counts
  // and notes.
  void append(Findings&& later);
  // Keeps only what a later look (`later`) found too: the listed findings
  // it lists as well (by kind, entry and text), and of the others as many
  // of each kind as the fewer of the two counted. The notes become its.
  void keepCommon(const Findings& later);

  const std::vector<Finding>& listed() const { return listed_; }
  const std::vector<std::string>& notes() const { return notes_; }
  std::uint64_t total() const;
  std::uint64_t count(FindingKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
  bool empty() const { return total() == 0; }
  std::uint64_t unlisted() const { return total() - listed_.size(); }

 private:
  std::size_t limit_;
  std::vector<Finding> listed_;
  std::vector<std::string> notes_;
  std::array<std::uint64_t, FindingKindCount> counts_{};
};

// An entry number as findings write it: whole numbers as digits ("12"),
// others as printed numbers ("12.5", "-3").
std::string entryText(double n);
// "ENTRY 12: " before an entry's finding.
std::string entryPrefix(double n);

}  // namespace utility
