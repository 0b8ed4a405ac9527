// RecordFile: a random-access file of fixed-length records, numbered from 1.
//
// Record n lies at byte offset (n - 1) * length. Opening a missing file
// creates it empty. A record beyond the end of the file, or never written,
// reads as zero bytes (a partial record at the end is completed with zeros).
// A write replaces the whole record in one positioned write; a failed write
// leaves no partial record behind (a write that failed half-way is undone:
// the file is cut back to its old size and the bytes it replaced are put
// back). A write to a file that is no longer the one its name names (deleted
// under the running program, or its name now naming another file) raises 53
// before anything is written. An existing file that may not be written
// (read-only, write-protected medium) opens for reading, and its writes raise
// 70, as a write-protected disk does. Every failure is a DosError. The file
// system's fault hook is consulted before each open, read and write (a read
// served from the read-ahead window counts as a read too). Each DosError
// names the file (its DOS name, in DosError::file).
//
// Read-ahead: a read that goes forward from the one before it (a scan) fills
// a window of the next ReadAheadBytes of the file with one system call, and
// the following records are served from it. Any write through any RecordFile
// of the process drops every window, so a read never returns bytes older
// than the last write made here. Reads that jump about are served one
// positioned read each, as before.
//
// Cached blocks: work that reads the records in an order of its own and
// comes back near records it read before (a listing in index order) turns
// on cacheBlocks() for its length. Reads that jump about then fill and use
// blocks of BlockBytes of the file (whole records), the blocks used most
// recently kept up to BlockCacheBytes, under the same rule as the window:
// any write of the process drops them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "platform/block_cache.h"

namespace platform {

class FileSystem;  // platform/file_system.h

class RecordFile {
 public:
  enum class OpenMode {
    ReadWrite,  // created when missing; read-only when it may not be written
    ReadOnly,   // only read: never created (missing raises 53), never written (70)
  };

  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  ~RecordFile();

  // Closes the file if open, then opens (or creates) `dosName`; `fs` must
  // outlive the open file. On failure the file stays closed. A directory
  // missing from the path raises 76.
  void open(FileSystem& fs, std::string_view dosName, std::size_t recordLength,
            OpenMode mode = OpenMode::ReadWrite);
  // Closing a closed file does nothing; never throws (writes are never
  // buffered, so there is nothing left to fail).
  void close() noexcept;
  bool isOpen() const { return fd_ >= 0; }

  // Record numbers below 1 raise DosError 63 (bad record number); a closed
  // file raises 52 (bad file number).
  // Returns exactly recordLength() bytes, zeros where the file has none.
  base::Bytes read(std::uint32_t recordNumber);
  // The same into `into`, which must be recordLength() bytes long
  // (std::invalid_argument otherwise); no allocation.
  void read(std::uint32_t recordNumber, base::MutableBytes into);
  // The same without a copy: the record's bytes where the file object holds
  // them, valid until the next call on this file object (a scan's test of
  // each record).
  base::ByteView view(std::uint32_t recordNumber);
  // Replaces the whole record; `record` must be recordLength() bytes long
  // (std::invalid_argument otherwise, a programming error). Disk full or the
  // file-size limit 61, media error 72, the file gone from its name 53.
  void write(std::uint32_t recordNumber, base::ByteView record);

  // Runs of records for bulk work: records first, first + 1, ... in one
  // positioned read or write, with the rules of read and write for each.
  // `into` and `records` hold whole records (std::invalid_argument
  // otherwise); a run read beyond the end of the file is zeros there. A
  // failed run write is undone whole, as a failed record write is.
  void readRun(std::uint32_t first, base::MutableBytes into);
  void writeRun(std::uint32_t first, base::ByteView records);

  // Reads that jump about are served from cached blocks until
  // stopCachingBlocks() or close (see above). Costs nothing until they come.
  void cacheBlocks();
  void stopCachingBlocks() noexcept;
  // A hint that record `recordNumber` is about to be read: where a cached
  // block holds it, its bytes are brought towards the processor. Reads and
  // counts nothing, never fails.
  void prefetch(std::uint32_t recordNumber) noexcept;

  static constexpr std::size_t ReadAheadBytes = 128 * 1024;
  // A block: as many whole records as fit (at least one). The cache holds at
  // most this much: enough for a listing whose records lie a thousand
  // records apart to come back to most blocks while they are still held.
  static constexpr std::size_t BlockBytes = 2048;
  static constexpr std::size_t BlockCacheBytes = 8 * 1024 * 1024;

  std::size_t recordLength() const { return length_; }
  // Records the file holds, a partial last record counted; 0 when closed.
  std::uint32_t recordCount() const;
  const std::string& dosName() const { return name_; }

 private:
  // The bytes of the file from `start` as read by the last fill; valid while
  // no write has been made in the process since (`generation`).
  struct Window {
    base::Bytes bytes;
    std::uint64_t start = 0;
    std::size_t size = 0;
    bool reachesEnd = false;  // the fill met the end of the file
    std::uint64_t generation = 0;
    bool filled = false;
    std::uint64_t lastReadEnd = 0;  // where the previous read ended
    bool anyRead = false;
    base::Bytes record;  // a record read outside the window
  };
  // The work of open, view, readRun and writeRun, which name the file in the
  // DosErrors these raise.
  void openNamed(FileSystem& fs, std::string_view dosName, std::size_t recordLength,
                 OpenMode mode);
  base::ByteView viewRecord(std::uint32_t recordNumber);
  void readRecords(std::uint32_t first, base::MutableBytes into);
  void writeRecords(std::uint32_t first, base::ByteView records);
  void adopt(FileSystem& fs, int fd, bool writable, std::size_t recordLength,
             std::string_view dosName, const std::string& path);
  std::uint64_t offsetOf(std::uint32_t recordNumber) const;
  std::size_t wholeRecords(std::size_t bytes) const;
  bool inWindow(std::uint64_t offset) const;
  base::ByteView viewOutside(std::uint64_t offset);
  bool fromWindow(std::uint64_t offset, base::MutableBytes into) const;
  base::ByteView fromBlocks(std::uint64_t offset);
  void fillWindow(std::uint64_t offset);
  void readAt(std::uint64_t offset, base::MutableBytes into) const;
  FileSystem* fs_ = nullptr;
  int fd_ = -1;
  bool writable_ = false;
  std::size_t length_ = 0;
  std::string name_;
  std::string path_;  // the host path opened, to see that the name still names the file
  Window window_;
  // The cached blocks while cacheBlocks() is on, and the write count they hold.
  std::unique_ptr<BlockCache> blocks_;
  std::uint64_t blocksGeneration_ = 0;
};

// cacheBlocks() on `file` for the life of the object.
class CachedBlocks {
 public:
  explicit CachedBlocks(RecordFile& file) : file_(file) { file_.cacheBlocks(); }
  ~CachedBlocks() { file_.stopCachingBlocks(); }
  CachedBlocks(const CachedBlocks&) = delete;
  CachedBlocks& operator=(const CachedBlocks&) = delete;

 private:
  RecordFile& file_;
};

}  // namespace platform
