// checkCatalogue: the check of the catalogue in use, which only reads.
//
// It goes through the entries, the header and the memo links, and (with the
// index switch on) the three index files, and reports everything that
// disagrees (findings.h); it creates no file and takes the lock shared
// (work.h).
#pragma once

#include "platform/file_system.h"
#include "utility/parts/progress.h"
#include "utility/work/work.h"

namespace utility {

// The report lines and the findings in the result; Done even when the
// check found something.
WorkResult checkCatalogue(platform::FileSystem& fs, const WorkOptions& options,
                          const Progress& progress = {});

}  // namespace utility
