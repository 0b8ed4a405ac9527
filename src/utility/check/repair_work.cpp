// repairCatalogue: backup, mend, rebuild, check again.
//
// The order keeps the catalogue whole at every step: the backup first; then
// a pass that only reads (it finds what to mend and sorts the index keys the
// mended entries call for) and the new index files, both of which may be
// stopped, leaving the files as they were; then the mending pass, which is
// not stopped halfway (part records completed first); then the new index
// files are put in place (no stray bytes in them); and last a second check,
// whose findings the result reports.
#include "utility/check/repair_work.h"

#include "catalog/record_access.h"
#include "utility/check/check_steps.h"
#include "utility/check/entry_walk.h"
#include "utility/check/part_records.h"
#include "utility/work/backup.h"
#include "utility/work/work_steps.h"

namespace utility {
namespace {

// Where copied memo blocks go: the free memo record when it is sound, else
// the first block start past every memo in use.
std::uint64_t copyStart(const CatalogueFiles& files, const WalkTotals& plan) {
  const double stored = files.values.memoNextRecord;
  const std::uint64_t next = nextBlockStart(plan);
  if (stored >= static_cast<double>(plan.memoInUse + 1) && stored <= static_cast<double>(next))
    return catalog::recordNumberOf(files.values.memoNextRecord);
  return next;
}

std::vector<std::string> repairReport(const CatalogueInUse& c, const WorkResult& r,
                                      const std::string& checkOpening) {
  std::vector<std::string> lines{"REPAIR OF CATALOG " + c.displayName,
                                 "BACKUP OF ITS FILES: " + r.backupFolder.string()};
  if (r.mended.empty())
    lines.push_back("NOTHING NEEDED MENDING IN THE ENTRIES OR THE HEADER.");
  else
    lines.push_back("MENDED (" + std::to_string(r.mended.total()) + "):");
  for (const Finding& f : r.mended.listed()) lines.push_back("  " + f.text);
  if (r.mended.unlisted() > 0)
    lines.push_back("  AND " + std::to_string(r.mended.unlisted()) + " MORE");
  if (c.hasIndexNames)
    lines.push_back("INDEXES REBUILT: " + keysText(r) + ".");
  else
    lines.push_back(noIndexNames(c));
  lines.push_back("SECOND " + checkOpening);
  for (const Finding& f : r.findings.listed()) lines.push_back(f.text);
  lines.push_back(findingsTotal(r.findings));
  return lines;
}

}  // namespace

WorkResult repairCatalogue(platform::FileSystem& fs, const WorkOptions& options,
                           const Progress& progress) {
  WorkResult result;
  result.findings = Findings(options.findingsListed);
  result.mended = Findings(options.findingsListed);
  runGuarded(result, "STOPPED BEFORE ANYTHING WAS CHANGED.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    catalog::Catalog holder(fs);
    if (!takeWriteLock(fs, holder, c, result)) return;
    result.backupFolder = backUpCatalogue(fs, c, options.now(), progress);

    CatalogueFiles files;
    files.open(fs, c, Access::ReadWrite);
    EntryWalk plan(files, result.mended, WalkMode::Check);
    KeySorters keys(sortSpace(fs, c, options), 3);
    passOverEntries(files, &plan, c.hasIndexNames ? KeyRule::Mended : KeyRule::None, &keys,
                    progress);
    checkPartRecords(files, result.mended);
    NewIndexFiles built(fs, c, options.hooks);
    if (c.hasIndexNames) buildIndexFiles(built, keys, progress, result);

    completePartRecords(files);
    Findings again(0);
    EntryWalk mend(files, again, WalkMode::Mend, copyStart(files, plan.totals()));
    passOverEntries(files, &mend, KeyRule::None, nullptr, unstoppable(progress), Phase::Mending);
    built.putInPlace();
    files.close();

    std::string opening;
    try {
      opening = runCheck(fs, c, options, progress, result.findings);
    } catch (const Stopped&) {
      result.checkStopped = true;
      result.report = repairReport(c, result, "CHECK STOPPED");
      result.message = "REPAIRED; THE SECOND CHECK WAS STOPPED.";
      return;
    }
    result.report = repairReport(c, result, opening);
    result.message = result.findings.empty()
                         ? "REPAIRED: THE SECOND CHECK FOUND NOTHING."
                         : "REPAIRED, BUT THE SECOND CHECK FOUND " +
                               std::to_string(result.findings.total()) + " MORE.";
  });
  if (result.outcome != Outcome::Done && !result.backupFolder.empty())
    result.message += " THE BACKUP IS KEPT IN " + result.backupFolder.string();
  return result;
}

}  // namespace utility
