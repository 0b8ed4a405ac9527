// exportEntries: the catalogue's entries to a CSV file.
#pragma once

#include <filesystem>

#include "platform/file_system.h"
#include "utility/parts/progress.h"
#include "utility/work/work.h"

namespace utility {

// Every saved entry (and the deleted ones `withDeleted`) to the CSV file
// `file`, one row an entry in record order under the columns of
// entry_columns.h (the second-page ones above the Collector level), as
// entry_csv.h writes them; `entries` counts them. The file is put in place
// only when complete; a stopped or failed export leaves an older one. Reads
// only (the lock shared), so it runs beside the catalogue program.
WorkResult exportEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         bool withDeleted, const WorkOptions& options,
                         const Progress& progress = {});

}  // namespace utility
