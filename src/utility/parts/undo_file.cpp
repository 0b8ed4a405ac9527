/*
 * Saves the old bytes of a file before they are overwritten, and rebuilds the old file from them.
 * The writer works out which parts of a stretch are not yet kept, appends those as chunks and
 * records them in a map of kept stretches. Rebuilding copies the current file up to its old
 * length, then lays the chunks over that copy. This depends on each stretch being kept before it
 * is changed, because the bytes are read from the file as it stands.
 */
#include "utility/parts/undo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "base/dos_error.h"
#include "platform/durable_files.h"
#include "platform/fd_io.h"
#include "platform/replacement_file.h"

namespace utility {
namespace {

void putU64(std::uint8_t* p, std::uint64_t v) {
  base::putU32(p, static_cast<std::uint32_t>(v));
  base::putU32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

std::uint64_t getU64(const std::uint8_t* p) {
  return std::uint64_t{base::getU32(p)} | std::uint64_t{base::getU32(p + 4)} << 32;
}

}  // namespace

UndoWriter::UndoWriter(const std::filesystem::path& kept, const std::filesystem::path& undo)
    : path_(undo) {
  kept_ = ::open(kept.c_str(), O_RDONLY | O_CLOEXEC);
  if (kept_ < 0) platform::failWithErrno();
  struct stat st {};
  if (::fstat(kept_, &st) != 0) {
    ::close(kept_);
    platform::failWithErrno();
  }
  oldLength_ = static_cast<std::uint64_t>(st.st_size);
  undo_ = ::open(undo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (undo_ < 0) {
    ::close(kept_);
    platform::failWithErrno();
  }
}

UndoWriter::~UndoWriter() {
  if (kept_ >= 0) ::close(kept_);
  if (undo_ >= 0) ::close(undo_);
}

void UndoWriter::keep(std::uint64_t offset, std::uint64_t length) {
  std::uint64_t at = std::min(offset, oldLength_);
  const std::uint64_t end = std::min(offset + length, oldLength_);
  // The gaps between the kept stretches that meet [at, end).
  std::vector<std::pair<std::uint64_t, std::uint64_t>> gaps;
  // The stretch starting at or before the position counts only if it reaches past it. With [0, 10)
  // and [20, 30) kept, keeping 20 bytes from 5 steps back to the first, moves to 10 and finds the
  // single gap [10, 20).
  auto it = done_.upper_bound(at);
  if (it != done_.begin() && std::prev(it)->second > at) --it;
  while (at < end) {
    if (it == done_.end() || it->first >= end) {
      gaps.emplace_back(at, end);
      break;
    }
    if (it->first > at) gaps.emplace_back(at, it->first);
    at = std::max(at, it->second);
    ++it;
  }
  // Appending inserts and erases map entries, so it waits until the walk over the map is done.
  for (const auto& [from, to] : gaps) append(from, to - from);
}

// Writes the chunks of [offset, offset + length), each one write of its
// head and bytes, and notes the stretch as kept (joined to its neighbours).
void UndoWriter::append(std::uint64_t offset, std::uint64_t length) {
  for (std::uint64_t done = 0; done < length;) {
    const std::size_t part =
        static_cast<std::size_t>(std::min<std::uint64_t>(length - done, UndoChunkLimit));
    buffer_.resize(UndoHeadBytes + part);
    const std::size_t got =
        platform::readAllAt(kept_, buffer_.data() + UndoHeadBytes, part, offset + done);
    if (got != part) throw base::DosError(base::err::DiskMediaError);  // the file shrank
    putU64(buffer_.data(), offset + done);
    base::putU32(buffer_.data() + 8, static_cast<std::uint32_t>(part));
    platform::writeAllAt(undo_, buffer_.data(), buffer_.size(), end_);
    // The end moves only after the whole chunk is written, so a chunk whose write failed is
    // overwritten by the next one.
    end_ += buffer_.size();
    done += part;
  }
  // Joining keeps the stretches in the map disjoint and never touching. With [0, 10) and [20, 30)
  // kept, adding [10, 20) leaves the single entry 0 to 30.
  std::uint64_t start = offset, stop = offset + length;
  auto next = done_.lower_bound(start);
  if (next != done_.begin() && std::prev(next)->second == start) {
    --next;
    start = next->first;
    next = done_.erase(next);
  }
  if (next != done_.end() && next->first == stop) {
    stop = next->second;
    done_.erase(next);
  }
  done_[start] = stop;
}

void UndoWriter::sync() {
  if (::fsync(undo_) != 0) platform::failWithErrno();
}

bool readUndoChunks(int fd, std::uint64_t oldLength,
                    const std::function<void(std::uint64_t, base::ByteView)>& apply) {
  base::Bytes head(UndoHeadBytes), bytes;
  for (std::uint64_t at = 0;;) {
    // A clean end and a head cut short both stop here, and both count as success.
    if (platform::readAllAt(fd, head.data(), head.size(), at) != head.size()) return true;
    const std::uint64_t offset = getU64(head.data());
    const std::uint32_t length = base::getU32(head.data() + 8);
    // The offset is checked first, so the subtraction cannot wrap, as a sum of offset and length
    // could.
    if (length > UndoChunkLimit || offset > oldLength || length > oldLength - offset) return false;
    bytes.resize(length);
    if (platform::readAllAt(fd, bytes.data(), length, at + UndoHeadBytes) != length)
      return true;  // cut short: its change was never made
    apply(offset, bytes);
    at += UndoHeadBytes + length;
  }
}

OldFile writeOldFile(int current, int undo, std::uint64_t oldLength, platform::ReplacementFile& out,
                     const std::function<bool(std::uint64_t)>& onChunk) {
  // The copy has to come first: it carries the changed bytes, which the chunks then replace.
  if (!platform::copyLeadingBytes(current, out, oldLength, onChunk)) return OldFile::Stopped;
  const bool whole = readUndoChunks(undo, oldLength, [&](std::uint64_t offset, base::ByteView b) {
    out.writeAt(b.data(), b.size(), offset);
  });
  return whole ? OldFile::Written : OldFile::Damaged;
}

}  // namespace utility
