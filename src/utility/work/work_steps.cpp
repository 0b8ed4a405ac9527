#include "utility/work/work_steps.h"

#include <new>

#include "base/dos_error.h"
#include "base/numbers.h"
#include "catalog/levels.h"
#include "utility/check/index_build.h"
#include "utility/check/index_check.h"
#include "utility/work/work_error.h"

namespace utility {

void runGuarded(WorkResult& result, const std::string& stopped, const std::function<void()>& work) {
  try {
    work();
    return;
  } catch (const Stopped&) {
    result.outcome = Outcome::Stopped;
    result.message = stopped;
    return;
  } catch (const WorkError& e) {
    result.message = e.what();
  } catch (const base::DosError& e) {
    result.message = fileErrorText(e.number);
  } catch (const std::bad_alloc&) {
    result.message = "NOT ENOUGH MEMORY FOR THIS WORK";
  }
  result.outcome = Outcome::Failed;
}

bool takeLock(catalog::Catalog& holder, const CatalogueInUse& c, platform::FileLock::Mode mode,
              WorkResult& result) {
  holder.setFileSet(c.files);
  if (holder.lock(mode, false)) return true;
  result.outcome = Outcome::Busy;
  result.message = "THE CATALOG " + c.displayName +
                   " IS IN USE BY ANOTHER PROGRAM. LEAVE IT THERE AND TRY AGAIN.";
  return false;
}

bool takeReadLock(platform::FileSystem& fs, catalog::Catalog& holder, const CatalogueInUse& c,
                  WorkResult& result) {
  return !fileExists(fs, c.files.mainFile) ||
         takeLock(holder, c, platform::FileLock::Mode::Shared, result);
}

SortSpace sortSpace(const platform::FileSystem& fs, const CatalogueInUse& c,
                    const WorkOptions& options) {
  return SortSpace{options.sortBudget, fs.resolve(c.files.mainFile).parent_path()};
}

void rebuildIndexFiles(platform::FileSystem& fs, const CatalogueInUse& c,
                       const WorkOptions& options, const Progress& progress, WorkResult& result) {
  CatalogueFiles files;
  files.open(fs, c, Access::Read);
  KeySorters keys(sortSpace(fs, c, options), 3);
  passOverEntries(files, nullptr, KeyRule::Saved, &keys, progress);
  NewIndexFiles built(fs, c, options.hooks);
  buildIndexFiles(built, keys, progress, result);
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

std::string keysText(const WorkResult& r) {
  return std::to_string(r.keys[0]) + ", " + std::to_string(r.keys[1]) + " AND " +
         std::to_string(r.keys[2]) + " KEYS";
}

std::string noIndexNames(const CatalogueInUse& c) {
  return "THE CATALOG NAME " + c.displayName + " HOLDS A DIGIT, SO IT CAN HAVE NO INDEXES.";
}

std::string runCheck(platform::FileSystem& fs, const CatalogueInUse& c, const WorkOptions& options,
                     const Progress& progress, Findings& findings) {
  CatalogueFiles files;
  files.open(fs, c, Access::Read);
  const bool indexes = c.hasIndexNames && c.settings.indexOn;
  const SortSpace space = sortSpace(fs, c, options);
  KeySorters expected(space, 4);  // the fourth share reads an index back
  EntryWalk walk(files, findings, WalkMode::Check);
  passOverEntries(files, &walk, indexes ? KeyRule::Expected : KeyRule::None, &expected, progress);
  if (!c.hasIndexNames) {
    findings.note(noIndexNames(c));
  } else if (!c.settings.indexOn) {
    findings.note("THE INDEXES ARE OFF, SO THEIR FILES ARE NOT CHECKED.");
  } else {
    ndx::KeyIndex kit = makeKeyIndex(fs);
    checkIndexes(kit, c, files, expected, space, findings, progress);
  }
  const WalkTotals& t = walk.totals();
  return "CHECK OF CATALOG " + c.displayName + ": " + std::to_string(t.records) + " RECORDS (" +
         std::to_string(t.saved) + " SAVED, " + std::to_string(t.deleted) + " DELETED), LEVEL " +
         catalog::levelName(files.values.levelCode);
}

std::string findingsTotal(const Findings& findings) {
  if (findings.empty()) return "NOTHING FOUND: THE CATALOG IS IN ORDER.";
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
