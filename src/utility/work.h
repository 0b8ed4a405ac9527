// The work of the utilities program, the same from its menu and from its
// command line: check, repair, rebuild the indexes, turn them on or off,
// the captions, CSV export and import, and the value summary.
//
// Each entry point finds the catalogue in use (the one CATSETUP.SET names),
// does its work and says how it went; none throws of its own (what the
// progress callback throws, such as a terminal that went away, passes
// through, except while a repair mends). Work that writes takes
// the catalogue's lock exclusive and is refused (Busy) while another
// program holds it: the catalogue program with the catalogue open, or
// other work of this program. The check only reads: it creates no file and
// takes the lock shared, so it runs beside the catalogue program but not
// beside work that writes.
//
// Stopping (the progress callback returns false) leaves the files as they
// were: a rebuild removes its unfinished new index files; a repair stops only
// before it changes anything (its backup is kept) or during its second check.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalog/field_labels.h"
#include "platform/file_system.h"
#include "utility/findings.h"
#include "utility/import_choices.h"
#include "utility/index_build.h"
#include "utility/progress.h"
#include "utility/value_summary.h"

namespace utility {

struct WorkOptions {
  // Memory for sorting index keys, in all; more keys than fit are sorted in
  // runs on the disk beside the catalogue and merged.
  std::size_t sortBudget = std::size_t{64} << 20;
  std::size_t findingsListed = DefaultListLimit;
  BuildHooks hooks;
  std::function<std::chrono::system_clock::time_point()> now = [] {
    return std::chrono::system_clock::now();
  };
};

enum class Outcome {
  Done,     // the work is done (a check may still have found something)
  Stopped,  // stopped by the user
  Busy,     // another program holds the catalogue's lock
  Failed,   // a file error or a file that cannot be written; see message
};

struct WorkResult {
  Outcome outcome = Outcome::Done;
  std::string message;              // one line: how it went
  std::vector<std::string> report;  // check and repair: the report, line by line
  Findings findings;                // check, and the repair's second check
  Findings mended;                  // repair: what it found and mended
  std::filesystem::path backupFolder;
  std::array<std::uint64_t, 3> keys{};  // keys written to each index
  std::uint64_t entries = 0;            // export and import: the entries written

  // Done, and the check (or second check) found nothing.
  bool allWell() const { return outcome == Outcome::Done && findings.empty(); }
};

WorkResult checkCatalogue(platform::FileSystem& fs, const WorkOptions& options,
                          const Progress& progress = {});
WorkResult rebuildIndexes(platform::FileSystem& fs, const WorkOptions& options,
                          const Progress& progress = {});
// On: builds the three indexes, then sets the index switch to 1. Off: sets
// it to 0; the index files are kept.
WorkResult switchIndexes(platform::FileSystem& fs, bool on, const WorkOptions& options,
                         const Progress& progress = {});
// Backup, then mends the records, the header and the memo links, rebuilds
// the indexes and checks again.
WorkResult repairCatalogue(platform::FileSystem& fs, const WorkOptions& options,
                           const Progress& progress = {});

// The captions as the catalogue program shows them (defaults where none is
// stored), and storing all ten (each cut to its maximum length).
WorkResult readCaptions(platform::FileSystem& fs, catalog::FieldLabels& out);
WorkResult storeCaptions(platform::FileSystem& fs, const catalog::FieldLabels& labels);

// Every saved entry (and the deleted ones `withDeleted`) to the CSV file
// `file`, one row an entry in record order under the columns of
// entry_columns.h (the second-page ones above the Collector level), as
// entry_csv.h writes them; `entries` counts them. The file is put in place
// only when complete; a stopped or failed export leaves an older one. Reads
// only (the lock shared), so it runs beside the catalogue program.
WorkResult exportEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         bool withDeleted, const WorkOptions& options,
                         const Progress& progress = {});
// The rows of the CSV file `file` appended as new entries, as if typed and
// saved: every row is checked first (import_rows.h), and when one cannot
// be stored the result is Failed, nothing is written, and the report lists
// every such row with its line and reasons. Otherwise the catalogue's files
// are backed up (backup.h) and the entries appended (entry_appender.h)
// without stopping; `entries` counts them. The report names the columns not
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
// The value summary of the saved entries (value_summary.h): its lines are
// the report; `summary`, when given, receives it for a file. Reads only.
WorkResult summariseValues(platform::FileSystem& fs, const WorkOptions& options,
                           const Progress& progress = {}, ValueSummary* summary = nullptr);

}  // namespace utility
