/*
 * Runs the index jobs, a plain rebuild and the turning on or off of the index switch, each as one
 * guarded sequence. Both find the catalogue and take the write lock before they change a file, and
 * a lock that is not granted ends the work with what takeWriteLock left in the result. runGuarded
 * gets the text for a stopped run, and the message for success is set last.
 */
#include "utility/check/index_work.h"

#include "catalog/settings_file.h"
#include "utility/check/check_steps.h"
#include "utility/parts/work_error.h"
#include "utility/work/work_steps.h"

namespace utility {
namespace {

using platform::FileLock;

void storeSwitch(platform::FileSystem& fs, bool on) {
  platform::RecordFile settings;
  settings.open(fs, catalog::settings::FileName, catalog::settings::RecordLength);
  catalog::storeIndexFlag(settings, on);
}

}  // namespace

WorkResult rebuildIndexes(platform::FileSystem& fs, const WorkOptions& options,
                          const Progress& progress) {
  WorkResult result;
  runGuarded(result, "STOPPED: THE INDEX FILES ARE AS THEY WERE.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    if (!c.hasIndexNames) throw WorkError(noIndexNames(c));
    catalog::Catalog holder(fs);
    if (!takeWriteLock(fs, holder, c, result)) return;
    rebuildIndexFiles(fs, c, options, progress, result);
    result.message = "INDEXES REBUILT: " + keysText(result) + ".";
  });
  return result;
}

WorkResult switchIndexes(platform::FileSystem& fs, bool on, const WorkOptions& options,
                         const Progress& progress) {
  WorkResult result;
  runGuarded(result, "STOPPED: THE INDEX FILES ARE AS THEY WERE AND THE INDEX IS OFF.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    // Turning the index off builds nothing, so it needs no index names.
    if (on && !c.hasIndexNames) throw WorkError(noIndexNames(c));
    catalog::Catalog holder(fs);
    if (!takeWriteLock(fs, holder, c, result)) return;
    if (on) rebuildIndexFiles(fs, c, options, progress, result);
    // The switch is stored after the build: if the build throws, this line is not reached and the
    // setting stays as it was.
    storeSwitch(fs, on);
    result.message = on ? "INDEXES BUILT (" + keysText(result) + "). THE INDEX IS ON."
                        : "THE INDEX IS OFF. THE INDEX FILES ARE KEPT.";
  });
  return result;
}

}  // namespace utility
