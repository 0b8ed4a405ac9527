/*
 * Puts the passes over a catalogue's files together into two jobs: checking it and building its
 * indexes anew. runCheck reads the entries in one pass that serves both the entry walk and the
 * tally of expected keys, then looks at the part records and, if in use, the index files.
 * rebuildIndexFiles makes a like pass that fills sorters, from which the new index files are
 * built. What a check finds collects in Findings, which checkReport turns into lines.
 */
#include "utility/check/check_steps.h"

#include "catalog/levels.h"
#include "utility/check/entry_walk.h"
#include "utility/check/index_build.h"
#include "utility/check/index_check.h"
#include "utility/check/part_records.h"
#include "utility/work/work_steps.h"

namespace utility {

SortSpace sortSpace(const platform::FileSystem& fs, const CatalogueInUse& c,
                    const WorkOptions& options) {
  return SortSpace{options.sortBudget, fs.resolve(c.files.mainFile).parent_path()};
}

void rebuildIndexFiles(platform::FileSystem& fs, const CatalogueInUse& c,
                       const WorkOptions& options, const Progress& progress, WorkResult& result) {
  CatalogueFiles files;
  files.open(fs, c, Access::Read);
  KeySorters keys(sortSpace(fs, c, options), 3);
  // Without a walk the pass reports no findings; it only gathers the keys of saved entries, one
  // sorter for each index.
  passOverEntries(files, nullptr, KeyRule::Saved, &keys, progress);
  NewIndexFiles built(fs, c, options.hooks);
  buildIndexFiles(built, keys, progress, result);
  // Reached only when all three files are built. An exception before this point skips the
  // replacement.
  built.putInPlace();
}

void buildIndexFiles(NewIndexFiles& built, KeySorters& keys, const Progress& progress,
                     WorkResult& result) {
  for (catalog::IndexKind k : catalog::allIndexes) {
    const std::size_t slot = catalog::indexSlot(k);
    result.keys[slot] = keys[slot].size();
    built.build(k, keys[slot], progress);
  }
}

std::string runCheck(platform::FileSystem& fs, const CatalogueInUse& c, const WorkOptions& options,
                     const Progress& progress, Findings& findings, bool catalogueOpen) {
  CatalogueFiles files;
  files.open(fs, c, Access::Read);
  // The index files are checked only if their names can be formed and the index switch is on.
  // Otherwise the pass gathers no keys, and a note below tells the user why.
  const bool indexes = c.hasIndexNames && c.settings.indexOn;
  const SortSpace space = sortSpace(fs, c, options);
  KeyTallies expected(space);
  EntryWalk walk(files, findings, WalkMode::Check);
  // Has to be set before the pass, which is where the walk sees the entries.
  if (catalogueOpen) walk.countMayLag();
  passOverEntries(files, &walk, indexes ? KeyRule::Expected : KeyRule::None, expected, progress);
  checkPartRecords(files, findings);
  // Tested before the switch, so a catalogue with no index names and the indexes off gets this
  // note alone.
  if (!c.hasIndexNames) {
    findings.note(noIndexNames(c));
  } else if (!c.settings.indexOn) {
    findings.note("THE INDEXES ARE OFF, SO THEIR FILES ARE NOT CHECKED.");
  } else {
    ndx::KeyIndex kit = makeKeyIndex(fs);
    checkIndexes(kit, c, files, expected, space, findings, progress);
    checkIndexTails(fs, c, findings);
  }
  const WalkTotals& t = walk.totals();
  return "CHECK OF CATALOG " + c.displayName + ": " + std::to_string(t.records) + " RECORDS (" +
         std::to_string(t.saved) + " SAVED, " + std::to_string(t.deleted) + " DELETED), LEVEL " +
         catalog::levelName(files.values.levelCode);
}

std::string findingsTotal(const Findings& findings) {
  if (findings.empty()) return "NOTHING FOUND: THE CATALOG IS IN ORDER.";
  // One finding gives "1 FINDING."; 250 with 100 of them listed give "250 FINDINGS. THE FIRST 100
  // ARE LISTED."
  std::string total =
      std::to_string(findings.total()) + (findings.total() == 1 ? " FINDING." : " FINDINGS.");
  if (findings.unlisted() > 0)
    total += " THE FIRST " + std::to_string(findings.listed().size()) + " ARE LISTED.";
  return total;
}

std::vector<std::string> checkReport(const std::string& opening, const Findings& findings) {
  std::vector<std::string> lines{opening};
  for (const std::string& note : findings.notes()) lines.push_back(note);
  for (const Finding& f : findings.listed()) lines.push_back(f.text);
  lines.push_back(findingsTotal(findings));
  return lines;
}

}  // namespace utility
