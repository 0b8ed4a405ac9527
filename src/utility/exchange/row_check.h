// The check of an import's rows, a batch at a time: each row as its source
// has it read (the catalogue's own export by entry_csv.h, any other file by
// source_row.h), into what the first pass of the import keeps of it: its
// outcome, and for a sound row the entry as the spill holds it. Batches are
// independent of one another, so they are checked on threads of their own
// while the file is read, and their outcomes taken in the file's order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utility/parts/csv.h"
#include "utility/exchange/import_rows.h"
#include "utility/exchange/import_tally.h"

namespace utility {

struct RowOutcome {
  enum class Kind { Empty, Closing, Failed, Sound };
  Kind kind = Kind::Sound;
  std::uint64_t line = 0;
  std::string failure;                 // Failed: the reasons, "; " between them
  bool notUtf8 = false;                // Failed for bytes that are not UTF-8
  bool memo = false, deleted = false;  // Sound: the entry has a memo, is deleted
};

// The rows of a batch go packed one after another in one text (csv.h), so
// that the reading thread writes them in one go and the checking one reads
// them in one go.
struct RowBatch {
  std::string packed;
  std::size_t count = 0;             // rows packed
  std::vector<RowOutcome> outcomes;  // one for each row
  std::string spilled;               // the sound rows' entries as the spill holds them, in order
  ImportTally tally;                 // of the sound rows and the empty ones

  void clear() {
    packed.clear();
    count = 0;
    tally.clear();
  }
};

// Checks the rows of `batch`, of a file laid out as `layout`, into
// `outcomes` and (with `spill`) `spilled`.
void checkBatch(RowBatch& batch, const FileLayout& layout, bool secondPage, bool spill);

}  // namespace utility
