#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "base/dos_error.h"
#include "platform/byte_lock.h"
#include "platform/file_system.h"

namespace platform {

bool FileLock::acquire(const std::filesystem::path& path, Mode mode, bool wait) {
  release();
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw base::DosError(dosErrorOf(errno));
  const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
  int rc;
  do {
    rc = ::flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) {
      // A file system without locks: no program of this system can lock it,
      // so each goes on as if it held the lock, as before there were locks.
      fd_ = fd;
      mode_ = mode;
      path_ = path;
      return true;
    }
    ::close(fd);
    if (error == EWOULDBLOCK) return false;
    throw base::DosError(dosErrorOf(error));
  }
  fd_ = fd;
  mode_ = mode;
  path_ = path;
  return true;
}

namespace {

// The byte that says the catalogue program has the catalogue open.
struct flock firstByte(short type) { return byteRange(type, 0); }

}  // namespace

bool FileLock::markInUse() {
  if (fd_ < 0) return false;
  struct flock range = firstByte(F_RDLCK);
  return ::fcntl(fd_, F_OFD_SETLK, &range) == 0;
}

bool FileLock::inUse(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A write lock would conflict with any read lock: the one a mark holds.
  struct flock range = firstByte(F_WRLCK);
  const bool marked = ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
  ::close(fd);
  return marked;
}

void FileLock::release() noexcept {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor ends the lock
  fd_ = -1;
  path_.clear();
}

}  // namespace platform
