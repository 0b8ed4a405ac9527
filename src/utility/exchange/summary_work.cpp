/*
 * Runs the value summary as one guarded piece of work: it finds the catalogue, takes the read
 * lock, opens the files for reading, and turns the sums into a report and a message. Without the
 * lock it ends before the files are opened.
 */
#include "utility/exchange/summary_work.h"

#include "utility/work/work_steps.h"

namespace utility {

WorkResult summariseValues(platform::FileSystem& fs, const WorkOptions& options,
                           const Progress& progress, ValueSummary* summary) {
  WorkResult result;
  runGuarded(result, "SUMMARY STOPPED.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    catalog::Catalog holder(fs);
    if (!takeReadLock(fs, holder, c, result)) return;
    CatalogueFiles files;
    files.open(fs, c, Access::Read);
    ValueSummary s = summariseEntries(files, c.displayName, options.findingsListed, progress);
    result.report = summaryLines(s);
    result.message = "SUMMARY OF " + std::to_string(s.total.entries) + " SAVED " +
                     (s.total.entries == 1 ? "ENTRY" : "ENTRIES") + " IN " +
                     std::to_string(s.countries.size()) +
                     (s.countries.size() == 1 ? " COUNTRY." : " COUNTRIES.");
    // Moved out last, since the report and the message are both made from it.
    if (summary) *summary = std::move(s);
  });
  return result;
}

}  // namespace utility
