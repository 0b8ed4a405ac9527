// importEntries: the rows of a CSV file appended to the catalogue as new
// entries.
#pragma once

#include <filesystem>

#include "platform/file_system.h"
#include "utility/exchange/import_choices.h"
#include "utility/parts/progress.h"
#include "utility/work/work.h"

namespace utility {

// The rows of the CSV file `file` appended as new entries, as if typed and
// saved: every row is checked first (import_rows.h), and when one cannot
// be stored the result is Failed, nothing is written, and the report lists
// every such row with its line and reasons. Otherwise what undoes the
// import is kept in a backup folder (import_backup.h) and the entries
// appended (entry_appender.h) without stopping; `entries` counts them. The report names the columns not
// imported, the backup, the entries' numbers and what became of the
// indexes.
//
// Beside the catalogue's own export it reads other programs' exports and
// spreadsheets (import_sources.h): the separator and the source are found
// from the header row, `choices` may name the separator and the character
// set; columns without a field go into the memo, texts too long for theirs
// are cut with the rest in the memo, amounts are written as the catalogue
// reads them, empty rows are passed over; the report says how much of each.
WorkResult importEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         const ImportChoices& choices, const WorkOptions& options,
                         const Progress& progress = {});
WorkResult importEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         const WorkOptions& options, const Progress& progress = {});
// The import's first pass alone: every row read and checked as the import
// would, and nothing written (no byte, no file, no folder). The report
// tells the source, the separator, where each column goes, the rows to
// import and those passed over or refused (with their lines and reasons),
// and the texts that would be cut or rewritten; `entries` is the number of
// entries the import would add. Failed when a row cannot be stored (or the
// file cannot be read); Busy while other work writes the catalogue.
WorkResult dryRunImport(platform::FileSystem& fs, const std::filesystem::path& file,
                        const ImportChoices& choices, const WorkOptions& options,
                        const Progress& progress = {});

}  // namespace utility
