// repairCatalogue: the repair of the catalogue in use.
#pragma once

#include "platform/file_system.h"
#include "utility/parts/progress.h"
#include "utility/work/work.h"

namespace utility {

// Backup, then mends the records, the header and the memo links, rebuilds
// the indexes and checks again: what was mended in `mended`, what the second
// check found in `findings`, the backup in `backupFolder`.
WorkResult repairCatalogue(platform::FileSystem& fs, const WorkOptions& options,
                           const Progress& progress = {});

}  // namespace utility
