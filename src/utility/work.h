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
#include "platform/replacement_file.h"
#include "utility/findings.h"
#include "utility/index_build.h"
#include "utility/progress.h"
#include "utility/value_summary.h"

namespace utility {

struct WorkOptions {
  // Memory for sorting index keys, in all; more keys than fit are sorted in
  // runs on the disk beside the catalogue and merged. Measured on 1,000,000
  // entries, 8 MiB makes an import about a tenth faster than 64 MiB and a
  // rebuild a little faster (runs sorted within the caches cost less than
  // the merge and the spill they call for), a check a little slower, with
  // a sixth of the memory.
  std::size_t sortBudget = std::size_t{8} << 20;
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
  bool checkStopped = false;        // repair: its second check was stopped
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
// every such row with its line and reasons. Otherwise what undoes the
// import is kept in a backup folder (import_backup.h) and the entries appended (entry_appender.h)
// without stopping; `entries` counts them. The report names the columns not
// imported, the backup, the entries' numbers and what became of the
// indexes.
WorkResult importEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         const WorkOptions& options, const Progress& progress = {});
// The catalogue put back as the backup folder `folder` left it: a repair's backup (every file
// copied) or an import's (what undoes the import: import_backup.h), as its manifest says
// (backup_manifest.h). Refused (Failed, nothing written, the message naming the folder) for a
// folder that is not a backup of this catalogue, and for an import's backup when the catalogue
// changed after the import. Each file is put back whole by rename; stopping before the first rename
// leaves every file as it was; after a kill, a restore from the same folder
// again completes it (restore_plan.h).
WorkResult restoreBackup(platform::FileSystem& fs, const std::filesystem::path& folder,
                         const WorkOptions& options, const Progress& progress = {});
// The value summary of the saved entries (value_summary.h): its lines are
// the report; `summary`, when given, receives it for a file. Reads only.
WorkResult summariseValues(platform::FileSystem& fs, const WorkOptions& options,
                           const Progress& progress = {}, ValueSummary* summary = nullptr);

// Files the user asks for beside the work: the summary `s` of
// summariseValues into `file` as `kind` ("-" is standard output), and the
// lines of a report into the text file `dosName` beside the catalogue (each
// ended by CR LF, as the catalogue's report files). Each is put in place
// whole (output_file.h) and refused, with nothing written, when the file is
// one of the catalogue's own files (own_files.h; a report may be the
// check's). `links`: whether the user named the file or the program formed
// its name.
WorkResult writeSummaryFile(platform::FileSystem& fs, const ValueSummary& s,
                            const std::filesystem::path& file, SummaryFile kind,
                            platform::TargetLinks links);
WorkResult writeReportFile(platform::FileSystem& fs, const std::vector<std::string>& lines,
                           const std::string& dosName);

}  // namespace utility
