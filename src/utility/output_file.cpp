/*
 * Writes a file under the target's name plus .PART and renames it over the target in commit(), so
 * the target keeps its old content until the new one is complete. An fd_ of 0 or more means not
 * committed, and the destructor then deletes the part file.
 */
#include "utility/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/dos_error.h"
#include "platform/durable_files.h"
#include "platform/file_system.h"

namespace utility {
namespace {

[[noreturn]] void failWithErrno() { throw base::DosError(platform::dosErrorOf(errno)); }

}  // namespace

OutputFile::OutputFile(std::filesystem::path target)
    : target_(std::move(target)), part_(target_.string() + ".PART") {
  std::error_code ec;
  // Refused at once; otherwise only the rename would fail, after all the writing.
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
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWithErrno();
    // No progress without an error would loop forever.
    if (n == 0) throw base::DosError(base::err::DiskFull);
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void OutputFile::commit() {
  flush();
  const int fd = fd_;
  // From here the destructor does nothing, so the catch below must remove the part file itself.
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
