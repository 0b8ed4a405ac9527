// summariseValues: the value summary of the catalogue in use.
#pragma once

#include "platform/file_system.h"
#include "utility/exchange/value_summary.h"
#include "utility/parts/progress.h"
#include "utility/work/work.h"

namespace utility {

// The value summary of the saved entries (value_summary.h): its lines are
// the report; `summary`, when given, receives it for a file. Reads only.
WorkResult summariseValues(platform::FileSystem& fs, const WorkOptions& options,
                           const Progress& progress = {}, ValueSummary* summary = nullptr);

}  // namespace utility
