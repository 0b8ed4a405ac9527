// Temporary files for work that keeps more than memory should hold (runs of
// sorted keys, the checked rows of an import).
//
// Such a file has no name in any folder: it is made unnamed where the file
// system can (O_TMPFILE), so nothing is left behind by a program killed at
// any moment, and its room on the disk is freed when it is closed. Where the
// file system cannot, it is made at a fresh name (STAMPS-SPILL-xxxxxx) and
// removed from the folder at once; one a kill left in that moment is
// removed by the next writing work (leftover_files.h). A folder that may
// not be written leaves the spill to the system's folder for temporary
// files (TMPDIR, else /tmp), so work that only reads needs no write access
// beside the catalogue. A file that cannot
// be made raises the DosError of its errno; a write that fails (a full
// disk) raises a WorkError that names the spill space, not the work's own
// files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace utility {

// The name a spill file has, for the moment it has one: SpillPrefix and six
// letters and digits.
inline constexpr std::string_view SpillPrefix = "STAMPS-SPILL-";

// A descriptor of such a file in `folder`, open for reading and writing;
// the caller closes it. On return `folder` is where it went.
int anonymousFile(std::filesystem::path& folder);
// Writes `size` bytes at `offset` of the spill file `fd` in `folder`; a
// failure is a WorkError naming the spill space.
void writeSpill(int fd, const std::filesystem::path& folder, const void* data, std::size_t size,
                std::uint64_t offset);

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
  std::filesystem::path folder_;  // where the file went
};

}  // namespace utility
