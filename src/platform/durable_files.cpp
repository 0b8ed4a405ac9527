#include "platform/durable_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/dos_error.h"
#include "platform/fd_io.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"

namespace platform {
namespace {

// A descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {
    if (fd_ < 0) failWithErrno();
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void sync() const {
    if (::fsync(fd_) != 0) failWithErrno();
  }

 private:
  int fd_;
};

constexpr std::size_t Chunk = 1 << 20;

// The next stretch of `in` at or after `at` that holds data: [start, end).
// False when only a hole (or nothing) follows. A file system that cannot
// tell holes from data shows the whole file as data.
bool nextData(int in, off_t at, off_t size, off_t& start, off_t& end) {
  start = ::lseek(in, at, SEEK_DATA);
  if (start < 0) {
    if (errno == ENXIO) return false;
    start = at;
    end = size;
    return at < size;
  }
  end = ::lseek(in, start, SEEK_HOLE);
  if (end < 0) end = size;
  return true;
}

}  // namespace

bool copyLeadingBytes(int in, ReplacementFile& out, std::uint64_t length,
                      const std::function<bool(std::uint64_t)>& onChunk) {
  struct stat st {};
  if (::fstat(in, &st) != 0) failWithErrno();
  const off_t size = std::min<off_t>(st.st_size, static_cast<off_t>(length));
  std::vector<char> buffer(Chunk);
  off_t at = 0, start = 0, end = 0;
  while (at < size && nextData(in, at, size, start, end)) {
    end = std::min(end, size);
    for (at = start; at < end;) {
      const std::size_t want = static_cast<std::size_t>(std::min<off_t>(end - at, Chunk));
      const std::size_t got = readAllAt(in, buffer.data(), want, static_cast<std::uint64_t>(at));
      if (got == 0) break;  // the file ended early
      out.writeAt(buffer.data(), got, static_cast<std::uint64_t>(at));
      at += static_cast<off_t>(got);
      if (onChunk && !onChunk(static_cast<std::uint64_t>(at))) return false;
    }
    at = std::max(at, end);
  }
  out.setLength(length);
  if (onChunk && !onChunk(length)) return false;
  return true;
}

namespace {

// Copies the whole of `in` into `out` (copyLeadingBytes); false when
// `onChunk` stopped it.
bool copyData(int in, ReplacementFile& out, const std::function<bool(std::uint64_t)>& onChunk) {
  struct stat st {};
  if (::fstat(in, &st) != 0) failWithErrno();
  return copyLeadingBytes(in, out, static_cast<std::uint64_t>(st.st_size), onChunk);
}

}  // namespace

void syncFile(const std::filesystem::path& file) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  fd.sync();
}

void syncFolder(const std::filesystem::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  fd.sync();
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) failWithErrno();
  syncFolder(to.parent_path().empty() ? std::filesystem::path(".") : to.parent_path());
}

bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              const std::function<bool(std::uint64_t)>& onChunk) {
  Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) throw base::DosError(base::err::PathFileAccessError);
  ReplacementFile out(to, TargetLinks::Replace);
  if (!copyData(in.get(), out, onChunk)) return false;  // the new file goes with `out`
  out.commit(true);
  return true;
}

}  // namespace platform
