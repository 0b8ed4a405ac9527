// importEntries: the rows of a CSV file appended to the catalogue as new
// entries.
#pragma once

#include <filesystem>

#include "platform/file_system.h"
#include "utility/parts/progress.h"
#include "utility/work/work.h"

namespace utility {

// The rows of the CSV file `file` appended as new entries, as if typed and
// saved: every row is checked first (import_rows.h), and when one cannot
// be stored the result is Failed, nothing is written, and the report lists
// every such row with its line and reasons. Otherwise the catalogue's files
// are backed up (backup.h) and the entries appended (entry_appender.h)
// without stopping; `entries` counts them. The report names the columns not
// imported, the backup, the entries' numbers and what became of the
// indexes.
WorkResult importEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         const WorkOptions& options, const Progress& progress = {});

}  // namespace utility
