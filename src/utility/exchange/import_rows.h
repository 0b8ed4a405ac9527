// The first pass of an import: every row of the CSV file read and checked,
// and the entries of the sound rows kept on the disk for the second pass.
//
// A row is sound when the reader found no fault in it, it has as many
// fields as the header row, each of its fields can be stored
// (entry_csv.h), and its second-page fields are empty at the Collector
// level, whose entries have no second page. The rows that are not are
// listed (the first `listed` of them) with their line and reasons. While
// every row so far is sound, its entry goes to a spill file
// (spill_file.h) as the records it becomes: so the file is read once, and
// what is written is what was checked, whatever happens to the file after.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "catalog/field_labels.h"
#include "utility/exchange/entry_columns.h"
#include "utility/parts/progress.h"
#include "utility/parts/spill_file.h"

namespace utility {

// One checked entry as it goes into the catalogue: its main record and
// (with a second page) its second-page record, fields and status set on
// zero bytes; its memo lines as 20 line records, or none.
struct CheckedEntry {
  base::Bytes main, second, memoLines;

  void writeTo(SpillFile& spill) const;
  // False at the end of the spill.
  bool readFrom(SpillFile& spill, bool secondPage);
};

struct CheckedRows {
  std::vector<std::string> unknownColumns;  // notes on the columns not imported
  std::uint64_t rows = 0, memos = 0, deleted = 0;
  std::vector<std::string> failures;  // "LINE 7: ...", the first of them
  std::uint64_t failing = 0;
  std::unique_ptr<SpillFile> entries;  // the rows' entries, when none failed
};

// Reads and checks `file`, spilling into `spillFolder`. WorkError for a file
// without a header row it can use; DosErrors pass; Stopped when the progress
// callback says so.
CheckedRows checkRows(const std::filesystem::path& file, const catalog::FieldLabels& labels,
                      bool secondPage, std::size_t listed, const std::filesystem::path& spillFolder,
                      const Progress& progress);

}  // namespace utility
