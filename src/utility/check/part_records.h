// Files that end in part of a record, beside the main file's (entry_walk.h):
// the memo file and the second-page file, and an index file with bytes past
// its last whole block of 512.
//
// The catalogue program reads a part record as if zero bytes followed it,
// and its records after it would lie out of step with their numbers. Each
// is a finding naming the file, the record and its bytes. The repair, after
// its backup, completes a part record with blanks (memo lines and text
// fields are filled with blanks), keeping the bytes it has; the index files
// it builds anew have no stray bytes.
#pragma once

#include "platform/file_system.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/findings.h"

namespace utility {

// Findings for the memo and the second-page file of `files` (as opened).
void checkPartRecords(const CatalogueFiles& files, Findings& findings);
// Completes their part records; the files must be open for writing.
void completePartRecords(CatalogueFiles& files);
// Findings for the index files of `c` that exist and have stray bytes.
void checkIndexTails(const platform::FileSystem& fs, const CatalogueInUse& c, Findings& findings);

}  // namespace utility
