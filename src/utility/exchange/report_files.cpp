/*
 * Writes a value summary or a report's lines to a file and tells the outcome in a WorkResult. Both
 * functions work inside runGuarded and compare the target with the catalogue's own files before
 * they make an OutputFile, so a refusal comes ahead of any output.
 */
#include "utility/exchange/report_files.h"

#include <optional>

#include "base/cp437.h"
#include "utility/parts/output_file.h"
#include "utility/parts/work_error.h"
#include "utility/work/own_files.h"
#include "utility/work/work.h"
#include "utility/work/work_steps.h"

namespace utility {

WorkResult writeSummaryFile(platform::FileSystem& fs, const ValueSummary& s,
                            const std::filesystem::path& file, SummaryFile kind,
                            platform::TargetLinks links) {
  WorkResult result;
  runGuarded(result, "", [&] {
    const bool toOutput = isStandardOutput(file);
    // Standard output is no path that could name a catalogue file, so the catalogue is not looked
    // up for it.
    if (!toOutput)
      refuseOwnFile(ownFiles(fs, findCatalogueInUse(fs)), file, "NOTHING WAS WRITTEN.");
    std::optional<OutputFile> out;
    if (toOutput)
      out.emplace(platform::ReplacementFile::StandardOutput{});
    else
      out.emplace(file, links);
    writeSummary(s, *out, kind);
    result.message =
        "SUMMARY WRITTEN TO " +
        (toOutput ? std::string("STANDARD OUTPUT") : shownFileName(file)) +
        ".";
  });
  return result;
}

WorkResult writeReportFile(platform::FileSystem& fs, const std::vector<std::string>& lines,
                           const std::string& dosName) {
  WorkResult result;
  runGuarded(result, "", [&] {
    const std::filesystem::path file = fs.resolve(dosName);
    refuseOwnFile(ownFiles(fs, findCatalogueInUse(fs), CheckReport::Left), file,
                  "NOTHING WAS WRITTEN.");
    OutputFile out(file, platform::TargetLinks::Replace);
    for (const std::string& line : lines) {
      out.append(line);
      out.append("\r\n");
    }
    // An exception from an append leaves before this commit and the message, while an empty list
    // of lines still gets here.
    out.commit();
    result.message = "REPORT WRITTEN TO " + dosName + ".";
  });
  return result;
}

}  // namespace utility
