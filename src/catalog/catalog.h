// Catalog: the files of the catalogue in use, under the names of its file set.
//
// It owns the record files a run keeps open and the rule that the settings
// file and the header file are never open together: opening either closes
// the other (and an earlier opening of itself). A missing file is created
// empty when opened. The screens reach the catalogue through this object;
// the utilities program's work opens its own record files (it must not
// create missing ones when it only reads) and uses this object for the lock.
//
// It also holds the advisory lock on the catalogue, taken on its main file:
// the catalogue program holds it shared while its files are open, so the
// utilities program, which takes it exclusive for work that writes, refuses
// to start such work meanwhile.
#pragma once

#include <cstdint>
#include <utility>

#include "catalog/file_names.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "platform/save_lock.h"

namespace platform {
class FileSystem;  // platform/file_system.h
}

namespace catalog {

class Catalog {
 public:
  explicit Catalog(platform::FileSystem& fs) : fs_(&fs) {}
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  platform::FileSystem& fs() const { return *fs_; }

  // The names of the catalogue in use; the start-up derives them.
  const CatalogFileSet& fileSet() const { return fileSet_; }
  void setFileSet(CatalogFileSet names) { fileSet_ = std::move(names); }

  // Opens the settings file (closing the header file) and returns it.
  platform::RecordFile& openSettings();
  // Opens the header file again (closing the settings file) and returns it.
  platform::RecordFile& openHeader();
  // Opens the main file and, when the level has a second page, the
  // second-page file (otherwise closes it); each is closed first if open.
  void openEntryFiles(std::int16_t levelCode);
  // Opens the memo file again (closed first if open) and returns it.
  platform::RecordFile& openMemo();

  // The files as they stand (open or not).
  platform::RecordFile& main() { return main_; }
  platform::RecordFile& secondPage() { return secondPage_; }
  platform::RecordFile& memo() { return memo_; }

  // Closes every file and gives up the lock.
  void closeAll() noexcept;

  // Takes the lock on the main file of the file set (creating the file when
  // missing); a lock already held on it in this mode is kept. With `wait` it
  // blocks until granted, else it returns false at once while another
  // program's lock conflicts. A main file that cannot be opened raises its
  // DosError.
  bool lock(platform::FileLock::Mode mode, bool wait);
  void unlock() noexcept {
    saveLock_.close();
    lock_.release();
  }
  bool locked() const { return lock_.held(); }
  // The catalogue program marks the catalogue it holds as open for a user
  // (platform::FileLock::markInUse), so that the utilities' check can tell
  // when a catalogue may change under it, and makes its saves ready to be
  // waited for (saving(), below).
  void markInUse();

  // The writes of one save, as a unit that readers of the catalogue can
  // wait for (platform/save_lock.h): held from the object's making (which
  // may wait for such a reader) until it goes; nothing without the lock.
  class Saving {
   public:
    explicit Saving(Catalog& c) : lock_(c.saveLock_) { lock_.hold(); }
    ~Saving() { lock_.letGo(); }
    Saving(const Saving&) = delete;
    Saving& operator=(const Saving&) = delete;

   private:
    platform::SaveLock& lock_;
  };
  [[nodiscard]] Saving saving() { return Saving(*this); }

 private:
  platform::FileSystem* fs_;
  CatalogFileSet fileSet_;
  platform::RecordFile settings_;
  platform::RecordFile header_;
  platform::RecordFile main_;
  platform::RecordFile secondPage_;
  platform::RecordFile memo_;
  platform::FileLock lock_;
  platform::SaveLock saveLock_;  // open while the lock is held and marked
};

}  // namespace catalog
