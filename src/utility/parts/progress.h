// Progress of long work, and the way to stop it.
//
// Work that goes through a whole catalogue reports at short intervals what
// it is doing and how far it got. The callback may return false to stop the
// work (the user pressed Esc); each work says what it leaves behind then,
// and none leaves a file half-written.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace utility {

enum class Phase {
  Backup,          // copying the catalogue's files
  ReadingEntries,  // one pass over the entries
  BuildingIndex,   // writing a new index file
  CheckingIndex,   // reading an index back
  Mending,         // writing the mended records
  CheckingFile,    // reading a CSV file before it is imported
  WritingEntries,  // appending the entries of a CSV file
  Restoring,       // putting the files back from a backup
};

struct ProgressStep {
  Phase phase = Phase::ReadingEntries;
  std::uint64_t done = 0;   // entries (or keys, or bytes) so far
  std::uint64_t total = 0;  // of this many; 0 when not known
  std::uint32_t entry = 0;  // the entry reached, when entries are read (a
                            // CSV file: the line reached)
  int index = -1;           // the index worked on (0 to 2), when one is
  bool stoppable = true;    // false: the work goes on whatever the callback says
};

using Progress = std::function<bool(const ProgressStep&)>;

// Raised inside the work when the callback asked it to stop; the work's
// entry point catches it and cleans up.
struct Stopped {};

// Tells `progress` (when given) and raises Stopped when it says stop.
inline void tell(const Progress& progress, const ProgressStep& step) {
  if (progress && !progress(step)) throw Stopped{};
}

// How often passes over entries or keys report: every this many.
inline constexpr std::uint64_t ReportEvery = 4096;

// The screen text of a phase, such as "READING THE ENTRIES".
std::string_view phaseText(Phase phase);

// `progress` told of every step as one that cannot be stopped, and never
// stopping the work, whatever it returns or throws (a terminal that went
// away): for work that must not be left half done.
Progress unstoppable(const Progress& progress);

}  // namespace utility
