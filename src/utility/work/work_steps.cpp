/*
 * Frames a work: its body runs inside a guard that turns known exceptions into an outcome and one
 * message. The lock helpers inside it answer false with the result already filled in when the
 * catalogue is busy, so the body only has to return; a missing catalogue leaves as an exception
 * for the guard to report.
 */
#include "utility/work/work_steps.h"

#include <new>

#include "base/dos_error.h"
#include "utility/parts/work_error.h"
#include "utility/work/leftover_files.h"

namespace utility {

// Only Stopped and success return early; the other handlers set a message and share the Failed
// line at the end. An exception of another type passes through with the result's outcome
// untouched.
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
    result.message = fileErrorText(e);
  } catch (const std::bad_alloc&) {
    result.message = "NOT ENOUGH MEMORY FOR THIS WORK";
  }
  result.outcome = Outcome::Failed;
}

bool takeLock(catalog::Catalog& holder, const CatalogueInUse& c, platform::FileLock::Mode mode,
              WorkResult& result) {
  holder.setFileSet(c.files);
  if (base::aboutFile(c.files.mainFile, [&] { return holder.lock(mode, false); })) return true;
  result.outcome = Outcome::Busy;
  result.message = "THE CATALOG " + c.displayName +
                   " IS IN USE BY ANOTHER PROGRAM. LEAVE IT THERE AND TRY AGAIN.";
  return false;
}

bool takeReadLock(platform::FileSystem& fs, catalog::Catalog& holder, const CatalogueInUse& c,
                  WorkResult& result) {
  requireCatalogue(fs, c);
  return takeLock(holder, c, platform::FileLock::Mode::Shared, result);
}

bool takeWriteLock(platform::FileSystem& fs, catalog::Catalog& holder, const CatalogueInUse& c,
                   WorkResult& result) {
  requireCatalogue(fs, c);
  if (!takeLock(holder, c, platform::FileLock::Mode::Exclusive, result)) return false;
  // This waits for the exclusive lock: without it, the files removed could be the unfinished ones
  // of a work still running.
  removeLeftoverFiles(fs, c);
  return true;
}

std::string entriesText(std::uint64_t n) {
  return std::to_string(n) + (n == 1 ? " ENTRY" : " ENTRIES");
}

std::string keysText(const WorkResult& r) {
  return std::to_string(r.keys[0]) + ", " + std::to_string(r.keys[1]) + " AND " +
         std::to_string(r.keys[2]) + " KEYS";
}

std::string noIndexNames(const CatalogueInUse& c) {
  return "THE CATALOG NAME " + c.displayName + " HOLDS A DIGIT, SO IT CAN HAVE NO INDEXES.";
}

}  // namespace utility
