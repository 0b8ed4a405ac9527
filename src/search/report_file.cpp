#include "search/report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/dos_error.h"
#include "platform/fd_io.h"

namespace search {
namespace {

[[noreturn]] void fail(int number) { throw base::DosError(number); }

}  // namespace

void ReportFile::open(platform::FileSystem& fs, std::string_view dosName,
                      platform::TextCharset charset) {
  close();
  fs.check(platform::FileOp::Open, dosName);
  const std::string path = fs.resolve(dosName).string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // With O_CREAT a missing entry can only be a missing directory.
  if (fd < 0) fail(errno == ENOENT ? base::err::PathNotFound : platform::dosErrorOf(errno));
  fs_ = &fs;
  fd_ = fd;
  name_ = std::string(dosName);
  charset_ = charset;
  buffer_.clear();
}

void ReportFile::writeLine(std::string_view text) {
  if (fd_ < 0) fail(base::err::BadFileNumber);
  fs_->check(platform::FileOp::Write, name_);
  platform::appendInCharset(buffer_, text, charset_);
  buffer_.append("\r\n");
  if (buffer_.size() >= BufferBytes) flush();
}

void ReportFile::flush() {
  if (fd_ < 0) return;
  // The lines are given up when the write fails: the failure is reported
  // once. The buffer keeps its room for the lines to come.
  struct Emptied {
    std::string& lines;
    ~Emptied() { lines.clear(); }
  } emptied{buffer_};
  platform::writeAll(fd_, buffer_.data(), buffer_.size());
}

void ReportFile::close() {
  if (fd_ < 0) return;
  fs_->check(platform::FileOp::Close, name_);
  try {
    flush();
  } catch (const base::DosError&) {
    closeQuietly();
    throw;
  }
  const int rc = ::close(fd_);
  const int error = errno;
  fd_ = -1;
  if (rc != 0 && error != EINTR) fail(platform::dosErrorOf(error));
}

void ReportFile::closeQuietly() noexcept {
  try {
    flush();
  } catch (const base::DosError&) {
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
}

}  // namespace search
