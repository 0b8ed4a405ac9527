// FileLock: an advisory lock on one file, shared or exclusive.
//
// The lock is held through an open file description of its own (flock), so
// other opens and closes of the same file neither release nor disturb it;
// two FileLocks conflict even inside one process. It ends with release(),
// with the object, at an exec (the descriptor closes on exec) or when the
// process ends, so a lock is never left behind by a program that was killed.
// Programs that do not ask for it are not stopped by it: it only tells the
// programs of this system from each other.
#pragma once

#include <filesystem>

namespace platform {

class FileLock {
 public:
  enum class Mode { Shared, Exclusive };

  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on `path` (a missing file is created empty, as a record
  // file is when opened), giving up one this object held. With `wait` it
  // blocks until the lock is granted; without, it returns false at once while
  // another holder's lock conflicts. On a file system that has no locks it
  // returns true without a lock. A file that cannot be opened raises the
  // DosError of its errno.
  bool acquire(const std::filesystem::path& path, Mode mode, bool wait);
  void release() noexcept;

  // Marks the locked file as open for a user, until the lock ends: readers
  // that hold the lock shared too (a check of the utilities program) can
  // tell the catalogue program from one another by it. The mark is a read
  // lock on the file's first byte through this lock's own descriptor
  // (fcntl, open file description), which flock never sees. False when
  // nothing is held or the file system has no such locks.
  bool markInUse();
  // Whether any FileLock, of this process or another, holds that mark on
  // `path`; false when the file is missing or cannot be asked.
  static bool inUse(const std::filesystem::path& path);

  bool held() const { return fd_ >= 0; }
  Mode mode() const { return mode_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  int fd_ = -1;
  Mode mode_ = Mode::Shared;
  std::filesystem::path path_;
};

}  // namespace platform
