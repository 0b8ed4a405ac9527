// The first pass of an import: every row of the CSV file read and checked,
// and the entries of the sound rows kept on the disk for the second pass.
//
// The file's start tells its header row, its separator (csv_dialect.h) and
// its source (import_sources.h); a file that is not UTF-8 when no other
// character set was chosen is refused at once. Rows whose every field is
// blank are passed over (and counted), as is the line that closes a
// Colnect list. A row is sound when the reader found no fault in it and it
// has as many fields as the header row, and its fields can be stored: a row
// of the catalogue's own export by its rules (entry_csv.h: every text as it
// stands, second-page fields empty at the Collector level, whose entries
// have no second page), any other by source_row.h. The rows that are not
// are listed (the first `listed` of them) with their line and reasons.
// While every row so far is sound, its entry goes to a spill file
// (spill_file.h) as the records it becomes: so the file is read once, and
// what is written is what was checked, whatever happens to the file after.
// A dry run keeps no entries and so writes nothing at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "catalog/field_labels.h"
#include "utility/exchange/entry_columns.h"
#include "utility/exchange/import_choices.h"
#include "utility/exchange/import_sources.h"
#include "utility/exchange/import_tally.h"
#include "utility/parts/progress.h"
#include "utility/parts/spill_file.h"

namespace utility {

// One checked entry as it goes into the catalogue: its main record and
// (with a second page) its second-page record, fields and status set on
// zero bytes; its memo lines as 20 line records, or none. On its way
// through the spill, its records are packed and its memo is only the text of
// its lines (`spilledMemo`).
struct CheckedEntry {
  base::Bytes main, second, memoLines;
  std::string spilledMemo;

  // `spilledMemo` for these memo lines (none: no memo).
  void setMemo(const std::vector<std::string>& lines);
  // The records and the memo as the spill holds them, appended to `out`.
  void appendTo(std::string& out) const;
  // False at the end of the spill.
  bool readFrom(SpillFile& spill, bool secondPage);
};

// How the file was read, for the reports.
struct FileLayout {
  char separator = ',';
  TextEncoding encoding = TextEncoding::Utf8;
  std::uint64_t headerLine = 1;    // the line of the header row
  std::uint64_t closingLine = 0;   // the line that closes a list, 0 for none
  std::vector<std::string> names;  // the columns' names (code page 437)
  SourcePlan plan;                 // the source and where each column goes
};

struct CheckedRows {
  FileLayout layout;
  std::vector<std::string> unknownColumns;         // notes on the columns going into the memo
  std::uint64_t rows = 0, memos = 0, deleted = 0;  // rows: all but the empty ones
  std::vector<std::string> failures;               // "LINE 7: ...", the first of them
  std::uint64_t failing = 0;
  bool failingNotUtf8 = false;         // a row failed for bytes that are not UTF-8
  ImportTally tally;                   // of the rows that can be imported
  std::unique_ptr<SpillFile> entries;  // the rows' entries, when none failed and not a dry run
};

// Reads and checks `file`, spilling into `spillFolder` (none: a dry run).
// WorkError for a file without a header row it can use, or not in its
// character set; DosErrors pass; Stopped when the progress callback says so.
CheckedRows checkRows(const std::filesystem::path& file, const catalog::FieldLabels& labels,
                      bool secondPage, std::size_t listed, const ImportChoices& choices,
                      const std::optional<std::filesystem::path>& spillFolder,
                      const Progress& progress);

}  // namespace utility
