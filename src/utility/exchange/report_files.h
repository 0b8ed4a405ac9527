// Files the user asks for beside the work: a value summary or a report's
// lines as a file.
//
// Each is put in place whole (parts/output_file.h) and refused, with nothing
// written, when the file is one of the catalogue's own files
// (work/own_files.h; a report may be the check's).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "utility/exchange/value_summary.h"
#include "utility/work/work.h"

namespace utility {

// The summary `s` of summariseValues into `file` as `kind` ("-" is standard
// output). `links`: whether the user named the file (a link there is
// written through) or the program formed its name (a link there is
// replaced).
WorkResult writeSummaryFile(platform::FileSystem& fs, const ValueSummary& s,
                            const std::filesystem::path& file, SummaryFile kind,
                            platform::TargetLinks links);
// The lines of a report into the text file `dosName` beside the catalogue,
// each ended by CR LF, as the catalogue's report files.
WorkResult writeReportFile(platform::FileSystem& fs, const std::vector<std::string>& lines,
                           const std::string& dosName);

}  // namespace utility
