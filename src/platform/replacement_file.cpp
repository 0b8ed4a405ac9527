#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "base/dos_error.h"
#include "platform/durable_files.h"
#include "platform/fd_io.h"

namespace platform {
namespace {

constexpr int FreshTries = 100;

std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

std::string freshTag() {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[6];
  ssize_t got = ::getrandom(bytes, sizeof bytes, 0);
  if (got != static_cast<ssize_t>(sizeof bytes)) {
    std::random_device device;  // a system without getrandom still has a source
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  }
  std::string tag;
  for (unsigned char b : bytes) tag += Alphabet[b % (sizeof Alphabet - 1)];
  return tag;
}

ReplacementFile::ReplacementFile(std::filesystem::path target, TargetLinks links)
    : target_(std::move(target)) {
  struct stat st {};
  if (links == TargetLinks::Follow && ::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    struct stat leads {};
    if (::stat(target_.c_str(), &leads) == 0 && !S_ISREG(leads.st_mode) &&
        !S_ISDIR(leads.st_mode)) {
      openDirect(0);  // a link to a device or a FIFO (/dev/stdout): written through
      return;
    }
    // The user named the link: the file it leads to is replaced as any
    // other (a new file beside it, renamed over it), and the link stays.
    std::error_code ec;
    std::filesystem::path leadsTo = std::filesystem::weakly_canonical(target_, ec);
    if (ec) {
      errno = ec.value();
      failWithErrno();
    }
    target_ = std::move(leadsTo);
  }
  if (::lstat(target_.c_str(), &st) != 0) {
    if (errno != ENOENT) failWithErrno();
    openFresh();
    return;
  }
  if (S_ISDIR(st.st_mode)) throw base::DosError(base::err::PathFileAccessError);
  if (S_ISREG(st.st_mode)) {
    keepMode_ = st.st_mode & 07777;
    hasMode_ = true;
    openFresh();
  } else if (S_ISLNK(st.st_mode)) {
    openFresh();  // a link the program did not make is replaced, not followed
  } else {
    openDirect(O_NOFOLLOW);  // a FIFO or a device under this very name
  }
}

ReplacementFile::ReplacementFile(StandardOutput)
    : target_("-"), fd_(1), ownsFd_(false), direct_(true) {}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::openFresh() {
  const std::filesystem::path folder = folderOf(target_);
  const std::string name = target_.filename().string();
  for (int attempt = 0; attempt < FreshTries; ++attempt) {
    std::filesystem::path fresh = folder / (name + "." + freshTag() + ".PART");
    // O_EXCL with O_CREAT never follows a link: one standing at the name
    // makes the open fail as any existing file does.
    int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = std::move(fresh);
      return;
    }
    if (errno != EEXIST) failWithErrno();
  }
  throw base::DosError(base::err::PathFileAccessError);
}

void ReplacementFile::openDirect(int flags) {
  fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
  if (fd_ < 0) failWithErrno();
  direct_ = true;
}

void ReplacementFile::write(const void* data, std::size_t size) { writeAll(fd_, data, size); }

void ReplacementFile::writeAt(const void* data, std::size_t size, std::uint64_t offset) {
  writeAllAt(fd_, data, size, offset);
}

void ReplacementFile::setLength(std::uint64_t bytes) {
  if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) failWithErrno();
}

void ReplacementFile::commit(bool flush) {
  try {
    if (direct_) {
      if (flush && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) failWithErrno();
      const int fd = fd_;
      fd_ = -1;
      if (ownsFd_ && ::close(fd) != 0) failWithErrno();
      return;
    }
    if (hasMode_ && ::fchmod(fd_, keepMode_) != 0) failWithErrno();
    if (flush && ::fsync(fd_) != 0) failWithErrno();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) failWithErrno();
    replaceFile(temporary_, target_);
    temporary_.clear();
  } catch (...) {
    discard();
    throw;
  }
}

void ReplacementFile::discard() noexcept {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace platform
