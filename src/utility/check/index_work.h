// rebuildIndexes and switchIndexes: the three index files built anew from
// the saved entries, and the index switch of the settings file.
#pragma once

#include "platform/file_system.h"
#include "utility/parts/progress.h"
#include "utility/work/work.h"

namespace utility {

// The key counts of the new files in `keys`; a stopped rebuild leaves the
// old files as they were.
WorkResult rebuildIndexes(platform::FileSystem& fs, const WorkOptions& options,
                          const Progress& progress = {});
// On: builds the three indexes, then sets the index switch to 1. Off: sets
// it to 0; the index files are kept.
WorkResult switchIndexes(platform::FileSystem& fs, bool on, const WorkOptions& options,
                         const Progress& progress = {});

}  // namespace utility
