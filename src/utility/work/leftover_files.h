// Files that writing work of an earlier run left beside the catalogue when
// it was killed: a spill file caught in the moment it had a name
// (STAMPS-SPILL-xxxxxx, spill_file.h), new index files never put in place
// (STAMPS01-xxxxxx.NEW, index_build.h) and files a restore had yet to put
// in place of the catalogue's own (STAMPS.DAT.xxxxxx.PART, restore_plan.h,
// made by platform/replacement_file.h). Nothing else uses such names,
// so writing work removes them once it holds the catalogue's lock exclusive
// (a link among them is removed, never followed). Files at the fixed names
// of older versions (STAMPS01.NEW) are left alone: another program may have
// put them there.
#pragma once

#include "platform/file_system.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

// Removes them from the folders of the main file and the index files;
// returns how many. Failures are passed over: the work goes on without.
int removeLeftoverFiles(const platform::FileSystem& fs, const CatalogueInUse& c);

}  // namespace utility
