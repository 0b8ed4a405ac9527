#include "utility/parts/spill_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/dos_error.h"
#include "platform/fd_io.h"

namespace utility {
namespace {

constexpr std::size_t SpillBufferBytes = 1 << 20;

}  // namespace

int anonymousFile(const std::filesystem::path& folder) {
  std::string pattern = (folder / "STAMPS-SPILL-XXXXXX").string();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) platform::failWithErrno();
  ::unlink(pattern.c_str());
  return fd;
}

SpillFile::SpillFile(const std::filesystem::path& folder)
    : fd_(anonymousFile(folder)), buffer_(SpillBufferBytes) {}

SpillFile::~SpillFile() {
  if (fd_ >= 0) ::close(fd_);
}

void SpillFile::flush() {
  platform::writeAllAt(fd_, buffer_.data(), end_, offset_);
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
