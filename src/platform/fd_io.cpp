/*
 * Loops over the host's read and write calls until the whole request is done, and turns failures
 * into DosError exceptions. Both writers share failWrite; the reader treats a zero result as the
 * end of the file, not as an error.
 */
#include "platform/fd_io.h"

#include <unistd.h>

#include <cerrno>

#include "base/dos_error.h"
#include "platform/file_system.h"

namespace platform {

void fail(int dosNumber) { throw base::DosError(dosNumber); }

// Call it straight after the failed call, before anything else can change errno.
void failWithErrno() { fail(dosErrorOf(errno)); }

namespace {

// A write that returned 0 for a non-empty buffer: the disk took no more.
[[noreturn]] void failWrite(ssize_t put) {
  // A return of 0 sets no errno, so a stale value would be reported without this.
  if (put == 0) errno = ENOSPC;
  failWithErrno();
}

}  // namespace

void writeAll(int fd, const void* data, std::size_t size) {
  const char* from = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd, from, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) failWrite(put);
    from += put;
    size -= static_cast<std::size_t>(put);
  }
}

void writeAllAt(int fd, const void* data, std::size_t size, std::uint64_t offset) {
  const char* from = static_cast<const char*>(data);
  while (size > 0) {
    // If 60 of 100 bytes go down at offset 500, the next pass writes 40 at 560. The descriptor's
    // own file position does not move.
    const ssize_t put = ::pwrite(fd, from, size, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) failWrite(put);
    from += put;
    size -= static_cast<std::size_t>(put);
    offset += static_cast<std::uint64_t>(put);
  }
}

std::size_t readAllAt(int fd, void* data, std::size_t size, std::uint64_t offset) {
  char* to = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, to + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failWithErrno();
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace platform
