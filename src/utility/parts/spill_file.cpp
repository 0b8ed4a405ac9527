#include "utility/parts/spill_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "base/cp437.h"
#include "base/dos_error.h"
#include "platform/fd_io.h"
#include "utility/parts/work_error.h"

namespace utility {
namespace {

constexpr std::size_t SpillBufferBytes = 1 << 20;

// An unnamed file in `folder`, or one named there only for a moment; -1
// with errno when the folder takes neither.
int spillIn(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // EISDIR, EOPNOTSUPP or EINVAL: a file system (or kernel) without unnamed
  // files; other errors (a missing folder, no room) come again below.
  std::string pattern = folder.string();
  pattern += '/';
  pattern += SpillPrefix;
  pattern += "XXXXXX";
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

bool mayNotWrite(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

int anonymousFile(std::filesystem::path& folder) {
  if (folder.empty()) folder = ".";
  int fd = spillIn(folder);
  // A folder that may not be written (a catalogue only read, on a read-only
  // disk): the system's folder for temporary files takes the spill.
  if (fd < 0 && mayNotWrite(errno)) {
    std::error_code ec;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
    if (!ec) fd = spillIn(temporary);
    if (fd >= 0) folder = temporary;
  }
  if (fd < 0) platform::failWithErrno();
  return fd;
}

void writeSpill(int fd, const std::filesystem::path& folder, const void* data, std::size_t size,
                std::uint64_t offset) {
  try {
    platform::writeAllAt(fd, data, size, offset);
  } catch (const base::DosError& e) {
    throw WorkError("THE WORK'S SPILL SPACE IN " + base::utf8ToCp437(folder.string()) + ": " +
                    fileErrorText(e.number));
  }
}

SpillFile::SpillFile(const std::filesystem::path& folder) : buffer_(SpillBufferBytes), folder_(folder) {
  fd_ = anonymousFile(folder_);
}

SpillFile::~SpillFile() {
  if (fd_ >= 0) ::close(fd_);
}

void SpillFile::flush() {
  writeSpill(fd_, folder_, buffer_.data(), end_, offset_);
  offset_ += end_;
  end_ = 0;
}

void SpillFile::write(const void* data, std::size_t size) {
  const char* from = static_cast<const char*>(data);
  while (size > 0) {
    if (end_ == buffer_.size()) flush();
    const std::size_t take = std::min(size, buffer_.size() - end_);
    std::memcpy(buffer_.data() + end_, from, take);
    end_ += take;
    from += take;
    size -= take;
  }
}

void SpillFile::startReading() {
  flush();
  offset_ = 0;
  at_ = end_ = 0;
}

bool SpillFile::read(void* data, std::size_t size) {
  char* to = static_cast<char*>(data);
  while (size > 0) {
    if (at_ == end_) {
      ssize_t n;
      do {
        n = ::pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(offset_));
      } while (n < 0 && errno == EINTR);
      if (n < 0) platform::failWithErrno();
      if (n == 0) return false;
      offset_ += static_cast<std::uint64_t>(n);
      at_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const std::size_t take = std::min(size, end_ - at_);
    std::memcpy(to, buffer_.data() + at_, take);
    at_ += take;
    to += take;
    size -= take;
  }
  return true;
}

}  // namespace utility
