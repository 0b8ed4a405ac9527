// Temporary files for work that keeps more than memory should hold (runs of
// sorted keys, the checked rows of an import).
//
// Such a file is made in a folder and removed from it at once: no folder
// lists it, and nothing is left behind, even by a program that is killed;
// its room on the disk is freed when it is closed. Failures raise the
// DosError of their errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace utility {

// A descriptor of such a file, open for reading and writing; the caller
// closes it.
int anonymousFile(const std::filesystem::path& folder);

// SpillFile: bytes written one after another through a buffer, then read
// back in the same order.
class SpillFile {
 public:
  explicit SpillFile(const std::filesystem::path& folder);
  ~SpillFile();
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;

  void write(const void* data, std::size_t size);
  // Ends writing; reading starts at the beginning.
  void startReading();
  // The next `size` bytes; false when fewer are left.
  bool read(void* data, std::size_t size);

 private:
  void flush();
  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t at_ = 0, end_ = 0;  // in the buffer
  std::uint64_t offset_ = 0;      // of the file, where the buffer goes or came from
};

}  // namespace utility
