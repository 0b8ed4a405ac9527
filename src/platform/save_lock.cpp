/*
 * Keeps saves and reads apart with an fcntl lock on one byte, owned by the descriptor that open()
 * makes. hold() takes the lock and letGo() drops it but keeps the descriptor, so the two can
 * alternate until close().
 */
#include "platform/save_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/byte_lock.h"

namespace platform {
namespace {

constexpr auto RetryEvery = std::chrono::milliseconds(1);

// The byte held while a save is in progress.
struct flock secondByte(short type) { return byteRange(type, 1); }

}  // namespace

bool SaveLock::open(const std::filesystem::path& path, Side side) {
  close();
  fd_ = ::open(path.c_str(), (side == Side::Saving ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  side_ = side;
  return fd_ >= 0;
}

bool SaveLock::hold(std::chrono::milliseconds patience) {
  if (fd_ < 0) return false;
  if (side_ == Side::Saving) {
    struct flock range = secondByte(F_WRLCK);
    int rc;
    // A caught signal can end the wait with EINTR, so it is taken up again; `patience` plays no
    // part on this side.
    do {
      rc = ::fcntl(fd_, F_OFD_SETLKW, &range);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
  }
  const auto until = std::chrono::steady_clock::now() + patience;
  while (true) {
    struct flock range = secondByte(F_RDLCK);
    if (::fcntl(fd_, F_OFD_SETLK, &range) == 0) return true;
    // EAGAIN and EACCES mean a conflicting lock is held; any other error would not pass by
    // waiting. The deadline is checked after the attempt, so a patience of zero still tries once.
    if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= until)
      return false;
    std::this_thread::sleep_for(RetryEvery);
  }
}

void SaveLock::letGo() noexcept {
  if (fd_ < 0) return;
  struct flock range = secondByte(F_UNLCK);
  ::fcntl(fd_, F_OFD_SETLK, &range);
}

void SaveLock::close() noexcept {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor ends its locks
  fd_ = -1;
}

}  // namespace platform
