// Steps shared by the entry points of work.h: running a work with its
// failures turned into a result, the catalogue's lock, the sorting space,
// the check itself and the lines of its report.
#pragma once

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "utility/check/entry_pass.h"
#include "utility/check/entry_walk.h"
#include "utility/check/index_build.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/work.h"

namespace utility {

// Runs `work`, turning Stopped, WorkError, DosError and a lack of memory
// into the outcome and message of `result`. `stopped` is the message for
// Stopped.
void runGuarded(WorkResult& result, const std::string& stopped, const std::function<void()>& work);

// Takes the catalogue's lock without waiting; false (with the result Busy)
// when another program holds it.
bool takeLock(catalog::Catalog& holder, const CatalogueInUse& c, platform::FileLock::Mode mode,
              WorkResult& result);
// The shared lock of a job that only reads. A catalogue without a main file
// has nothing to lock (and the lock would create the file): true at once.
bool takeReadLock(platform::FileSystem& fs, catalog::Catalog& holder, const CatalogueInUse& c,
                  WorkResult& result);

// Sorting space beside the catalogue's main file.
SortSpace sortSpace(const platform::FileSystem& fs, const CatalogueInUse& c,
                    const WorkOptions& options);

// The whole check: entries, header, memo links, and (when in use) indexes,
// into `findings`; returns the report's opening line. The caller holds the
// lock it needs.
std::string runCheck(platform::FileSystem& fs, const CatalogueInUse& c, const WorkOptions& options,
                     const Progress& progress, Findings& findings);

// The report lines of a check: its opening line, notes, findings and total.
std::vector<std::string> checkReport(const std::string& opening, const Findings& findings);
// The total line alone: "NOTHING FOUND: ..." or "3 FINDINGS."
std::string findingsTotal(const Findings& findings);

// Builds the three index files from the sorted keys beside the old ones
// (their key counts in `result.keys`); putting them in place is the
// caller's.
void buildIndexFiles(NewIndexFiles& built, KeySorters& keys, const Progress& progress,
                     WorkResult& result);
// Builds the three index files from the Saved entries and puts them in
// place (their key counts in `result.keys`). The caller holds the lock
// exclusive.
void rebuildIndexFiles(platform::FileSystem& fs, const CatalogueInUse& c,
                       const WorkOptions& options, const Progress& progress, WorkResult& result);

// The key counts of the three indexes: "12, 12 AND 10 KEYS".
std::string keysText(const WorkResult& r);

// "A DIGIT IN ITS NAME" message for catalogues that can have no indexes.
std::string noIndexNames(const CatalogueInUse& c);

}  // namespace utility
