// The old bytes of a file that work is about to change in place, kept in a
// file of their own (STAMPS.DAT.UNDO in a backup folder) so that the file
// can be put back as it was.
//
// An undo file is a run of chunks, each a head of 12 bytes (the offset in
// the kept file, 8 bytes, and the length, 4 bytes, both little-endian) and
// the bytes that stood there. Each byte of the kept file is kept at most
// once, as it stood before its first change, and only below the file's old
// length: what lies past it came later and goes when the file is cut back
// to that length. A chunk is written whole before the change it undoes is
// made, so a program killed at any moment leaves whole chunks for every
// change it made; a chunk cut short at the end belongs to a change never
// made, and reading passes over it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>

#include "base/bytes.h"

namespace platform {
class ReplacementFile;
}

namespace utility {

inline constexpr std::size_t UndoHeadBytes = 12;
inline constexpr std::size_t UndoChunkLimit = std::size_t{1} << 20;  // bytes after a head

class UndoWriter {
 public:
  // Keeps bytes of the existing file `kept` (opened for reading now; its
  // length now is its old length) in the new file `undo`, made exclusively
  // without following a link. DosError when either cannot be opened.
  UndoWriter(const std::filesystem::path& kept, const std::filesystem::path& undo);
  ~UndoWriter();
  UndoWriter(const UndoWriter&) = delete;
  UndoWriter& operator=(const UndoWriter&) = delete;

  // Keeps the bytes of [offset, offset + length) below the old length that
  // are not kept yet, read from the file as it stands. DosError when they
  // cannot be read or written.
  void keep(std::uint64_t offset, std::uint64_t length);
  // Flushes the undo file to the disk; DosError.
  void sync();

  std::uint64_t oldLength() const { return oldLength_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void append(std::uint64_t offset, std::uint64_t length);

  int kept_ = -1, undo_ = -1;
  std::filesystem::path path_;
  std::uint64_t oldLength_ = 0;
  std::uint64_t end_ = 0;                        // of the undo file
  std::map<std::uint64_t, std::uint64_t> done_;  // kept stretches: start -> end
  base::Bytes buffer_;
};

// Hands each whole chunk of the open undo file `fd` to `apply`, in the
// order written. False when a chunk lies past `oldLength` or is longer than
// a chunk can be (not an undo file of this length); DosError when reading
// fails.
bool readUndoChunks(int fd, std::uint64_t oldLength,
                    const std::function<void(std::uint64_t offset, base::ByteView bytes)>& apply);

enum class OldFile {
  Written,
  Stopped,  // the progress callback said so
  Damaged,  // the undo file is not one of this length
};

// Writes into `out` the kept file as it stood: the first `oldLength` bytes
// of the file open as `current` (zero bytes past its end), with every whole
// chunk of the undo file open as `undo` over them. `onChunk` is told how
// far the copy has come and may stop it (platform::copyLeadingBytes).
// DosError when reading or writing fails.
OldFile writeOldFile(int current, int undo, std::uint64_t oldLength, platform::ReplacementFile& out,
                     const std::function<bool(std::uint64_t copied)>& onChunk = {});

}  // namespace utility
