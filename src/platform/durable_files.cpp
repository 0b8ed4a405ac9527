#include "platform/durable_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/dos_error.h"
#include "platform/fd_io.h"
#include "platform/file_system.h"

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

// Copies the whole of `in` to `out`; false when `onChunk` stopped it.
bool copyData(int in, int out, const std::function<bool(std::uint64_t)>& onChunk) {
  std::vector<char> buffer(Chunk);
  std::uint64_t copied = 0;
  while (true) {
    ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failWithErrno();
    if (got == 0) return true;
    writeAll(out, buffer.data(), static_cast<std::size_t>(got));
    copied += static_cast<std::uint64_t>(got);
    if (onChunk && !onChunk(copied)) return false;
  }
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
  bool done = false;
  {
    Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    try {
      done = copyData(in.get(), out.get(), onChunk);
      if (done) out.sync();
    } catch (...) {
      ::unlink(to.c_str());
      throw;
    }
  }
  if (!done) ::unlink(to.c_str());
  return done;
}

}  // namespace platform
