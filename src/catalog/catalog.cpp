/*
 * Record files open under the names the file set holds at the time of the call. Locking comes
 * before marking: markInUse() opens the save lock only on a held lock, and lock() closes it before
 * acquiring anew.
 */
#include "catalog/catalog.h"

#include "catalog/header_file.h"
#include "catalog/levels.h"
#include "catalog/memo_block.h"
#include "catalog/records.h"
#include "catalog/settings_file.h"
#include "platform/file_system.h"

namespace catalog {

platform::RecordFile& Catalog::openSettings() {
  header_.close();
  settings_.open(*fs_, settings::FileName, settings::RecordLength);
  return settings_;
}

platform::RecordFile& Catalog::openHeader() {
  settings_.close();
  header_.open(*fs_, fileSet_.headerFile, header::RecordLength);
  return header_;
}

void Catalog::openEntryFiles(std::int16_t levelCode) {
  main_.open(*fs_, fileSet_.mainFile, MainRecordLength);
  if (hasSecondPage(levelCode)) {
    secondPage_.open(*fs_, fileSet_.secondPageFile, SecondPageRecordLength);
  } else {
    // Otherwise secondPage() would still hand out a file opened for an earlier level.
    secondPage_.close();
  }
}

platform::RecordFile& Catalog::openMemo() {
  memo_.open(*fs_, fileSet_.memoFile, memo::RecordLength);
  return memo_;
}

bool Catalog::lock(platform::FileLock::Mode mode, bool wait) {
  const auto path = fs_->resolve(fileSet_.mainFile);
  // Path and mode must both match, so a shared lock never answers an exclusive request, nor an old
  // main file's lock a new file set.
  if (lock_.held() && lock_.mode() == mode && lock_.path() == path) return true;
  saveLock_.close();
  return lock_.acquire(path, mode, wait);
}

void Catalog::markInUse() {
  lock_.markInUse();
  // The path comes from the lock, so a file set changed since locking cannot divert it.
  if (!saveLock_.isOpen() && lock_.held())
    saveLock_.open(lock_.path(), platform::SaveLock::Side::Saving);  // none for a file not written
}

void Catalog::closeAll() noexcept {
  saveLock_.close();
  lock_.release();
  settings_.close();
  header_.close();
  main_.close();
  secondPage_.close();
  memo_.close();
}

}  // namespace catalog
