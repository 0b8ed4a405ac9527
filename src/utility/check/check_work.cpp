// checkCatalogue: the read-only check.
//
// It runs beside the catalogue program, which may save while it reads: a
// finding can then be the trace of a save half done (a key not yet added,
// a link not yet written), true for a moment only. So while the catalogue
// program has the catalogue open (at the check's start or end), findings
// are looked at again by checking anew with the program's saves held off
// (platform/save_lock.h: the look waits for a save in progress, and the
// next save waits for the look); that look's findings are what is there.
// A save that does not end in time (stopped at a message) leaves the looks
// unheld, and only what every look found is reported. A session of the
// program that opens, saves and closes while one check runs leaves no lock
// to see at either end, but it changes the files: a change of any of them
// during the check counts as the program having the catalogue open.
#include "utility/check/check_work.h"

#include <sys/stat.h>

#include <vector>

#include "platform/file_lock.h"
#include "platform/save_lock.h"
#include "utility/check/check_steps.h"
#include "utility/work/own_files.h"
#include "utility/work/work_steps.h"

namespace utility {
namespace {

// Looks in all, the first one included, when saves cannot be held off.
constexpr int MostLooks = 4;

bool catalogueOpen(const platform::FileSystem& fs, const CatalogueInUse& c) {
  return platform::FileLock::inUse(fs.resolve(c.files.mainFile));
}

// Each catalogue file's size and time of last change (of its bytes or its
// inode), as stat gives them; a file not there as -1.
std::vector<long long> fileStamps(const platform::FileSystem& fs, const CatalogueInUse& c) {
  std::vector<long long> stamps;
  for (const OwnFile& f : ownFiles(fs, c, CheckReport::Left)) {
    struct stat st {};
    const bool there = ::stat(f.path.c_str(), &st) == 0;
    stamps.push_back(there ? static_cast<long long>(st.st_size) : -1);
    stamps.push_back(there ? static_cast<long long>(st.st_ctim.tv_sec) : -1);
    stamps.push_back(there ? static_cast<long long>(st.st_ctim.tv_nsec) : -1);
  }
  return stamps;
}

}  // namespace

WorkResult checkCatalogue(platform::FileSystem& fs, const WorkOptions& options,
                          const Progress& progress) {
  WorkResult result;
  result.findings = Findings(options.findingsListed);
  runGuarded(result, "CHECK STOPPED.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    catalog::Catalog holder(fs);
    if (!takeReadLock(fs, holder, c, result)) return;
    const std::vector<long long> before = fileStamps(fs, c);
    bool open = catalogueOpen(fs, c);
    std::string opening = runCheck(fs, c, options, progress, result.findings, open);
    open = open || catalogueOpen(fs, c) || fileStamps(fs, c) != before;
    for (int look = 1; open && look < MostLooks && !result.findings.empty(); ++look) {
      platform::SaveLock saves;
      const bool held =
          saves.open(fs.resolve(c.files.mainFile), platform::SaveLock::Side::Reading) &&
          saves.hold();
      Findings again(options.findingsListed);
      opening = runCheck(fs, c, options, progress, again, open);
      if (held) {
        result.findings = std::move(again);
        break;
      }
      result.findings.keepCommon(again);
    }
    result.report = checkReport(opening, result.findings);
    result.message = findingsTotal(result.findings);
  });
  return result;
}

}  // namespace utility
