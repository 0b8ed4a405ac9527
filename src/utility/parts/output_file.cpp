#include "utility/parts/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/dos_error.h"
#include "platform/durable_files.h"
#include "platform/fd_io.h"

namespace utility {
using platform::failWithErrno;

OutputFile::OutputFile(std::filesystem::path target)
    : target_(std::move(target)), part_(target_.string() + ".PART") {
  std::error_code ec;
  if (std::filesystem::is_directory(target_, ec))
    throw base::DosError(base::err::PathFileAccessError);
  fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) failWithErrno();
  buffer_.reserve(FlushBytes + FlushBytes / 4);
}

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  std::error_code ec;
  std::filesystem::remove(part_, ec);
}

void OutputFile::flush() {
  platform::writeAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
}

void OutputFile::commit() {
  flush();
  const int fd = fd_;
  fd_ = -1;
  try {
    if (::close(fd) != 0) failWithErrno();
    platform::replaceFile(part_, target_);
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(part_, ec);
    throw;
  }
}

}  // namespace utility
