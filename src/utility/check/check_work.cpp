#include "utility/check/check_work.h"

#include "utility/check/check_steps.h"
#include "utility/work/work_steps.h"

namespace utility {

WorkResult checkCatalogue(platform::FileSystem& fs, const WorkOptions& options,
                          const Progress& progress) {
  WorkResult result;
  result.findings = Findings(options.findingsListed);
  runGuarded(result, "CHECK STOPPED.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    catalog::Catalog holder(fs);
    if (!takeReadLock(fs, holder, c, result)) return;
    const std::string opening = runCheck(fs, c, options, progress, result.findings);
    result.report = checkReport(opening, result.findings);
    result.message = findingsTotal(result.findings);
  });
  return result;
}

}  // namespace utility
