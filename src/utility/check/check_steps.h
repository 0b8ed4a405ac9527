// Steps shared by the check, the repair, the rebuild and the import: the
// sorting space, the whole check and the lines of its report, and the three
// index files built from the entries.
#pragma once

#include <string>
#include <vector>

#include "utility/check/entry_pass.h"
#include "utility/check/index_build.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/work.h"

namespace utility {

// Sorting space beside the catalogue's main file.
SortSpace sortSpace(const platform::FileSystem& fs, const CatalogueInUse& c,
                    const WorkOptions& options);

// The whole check: entries, header, memo links, and (when in use) indexes,
// into `findings`; returns the report's opening line. The caller holds the
// lock it needs. `catalogueOpen`: the catalogue program has the catalogue
// open (an entry count it has yet to store is a note).
std::string runCheck(platform::FileSystem& fs, const CatalogueInUse& c, const WorkOptions& options,
                     const Progress& progress, Findings& findings, bool catalogueOpen = false);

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

}  // namespace utility
