// ReplacementFile: a file written for the user that takes the place of its
// target whole, or not at all, and never writes where it was not pointed.
//
// The new file is made in the target's folder at a fresh name that no one
// can guess (the target's name, a dot, six random capitals and digits,
// ".PART"), created exclusively without following a link: whatever already
// stands at a name, a planted link included, is left alone and another name
// is drawn. commit() renames it over the target, so a reader sees the old
// file or the new one, never a mixture; an existing regular target passes
// its permission bits on. Until then the target is untouched, and without
// commit() the new file is removed again.
//
// A target that exists and is not a regular file (a FIFO, a device,
// /dev/stdout) is written directly, without a new file or a rename, so the
// device stays what it is. A symbolic link at the target is replaced like a
// file when the program formed the name itself (TargetLinks::Replace); when
// the user named it (TargetLinks::Follow) the file it leads to is the target,
// replaced in the same way, and the link stays (a link to a device or FIFO,
// as /dev/stdout, is written through). A folder is refused
// (DosError 75). Other failures raise the DosError of their errno.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

enum class TargetLinks {
  Replace,  // a link at the target is replaced; nothing is written through it
  Follow,   // what a link at the target leads to is replaced, as the user named it
};

// Six capitals and digits from the system's random source: part of a name
// that another program cannot foresee.
std::string freshTag();

class ReplacementFile {
 public:
  struct StandardOutput {};

  ReplacementFile(std::filesystem::path target, TargetLinks links);
  // Standard output (descriptor 1), written directly and left open.
  explicit ReplacementFile(StandardOutput);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Writes all of `data` at the file position, or at `offset`; DosError
  // when it cannot.
  void write(const void* data, std::size_t size);
  void writeAt(const void* data, std::size_t size, std::uint64_t offset);
  // Sets the length of the new file (what lies past the data written reads
  // as zero bytes and takes no room).
  void setLength(std::uint64_t bytes);
  // Puts the file in place: flushed to the disk first when `flush`, then
  // renamed over the target and the folder flushed (a direct target is only
  // closed). On failure the new file is removed and the target stays.
  void commit(bool flush);

  // Whether the target is written directly (no new file, no rename).
  bool direct() const { return direct_; }
  // The file replaced (what a followed link leads to).
  const std::filesystem::path& target() const { return target_; }
  // The new file's name until commit(), empty when direct.
  const std::filesystem::path& temporary() const { return temporary_; }

 private:
  void openFresh();
  void openDirect(int flags);  // never O_TRUNC: only devices and FIFOs
  void discard() noexcept;

  std::filesystem::path target_, temporary_;
  int fd_ = -1;
  bool ownsFd_ = true;
  bool direct_ = false;
  mode_t keepMode_ = 0;
  bool hasMode_ = false;
};

}  // namespace platform
