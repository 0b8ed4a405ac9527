#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "base/dos_error.h"
#include "platform/fd_io.h"
#include "platform/file_system.h"

namespace platform {

namespace {

bool mayNotWrite(int e) { return e == EACCES || e == EPERM || e == EROFS; }

// A file deleted under the running program (no link left), or whose name now
// names another file or nothing, would take records no one reads again: it
// counts as missing.
void checkStillNamed(const struct stat& open, const std::string& path) {
  if (open.st_nlink == 0) fail(base::err::FileNotFound);
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) {
    fail(errno == ENOENT || errno == ENOTDIR ? base::err::FileNotFound : dosErrorOf(errno));
  }
  if (named.st_dev != open.st_dev || named.st_ino != open.st_ino) fail(base::err::FileNotFound);
}

// Reads `length` stored bytes at `offset` (all of them lie inside the file).
base::Bytes readStored(int fd, std::uint64_t offset, std::size_t length) {
  base::Bytes bytes(length, 0);
  readAllAt(fd, bytes.data(), length, offset);
  return bytes;
}

// After a write that stopped part-way: the bytes it replaced go back and the
// file is cut back to its old size, so no partial record stays. Best effort:
// the write's own failure is what gets reported.
void undoPartialWrite(int fd, std::uint64_t offset, std::size_t written,
                      const base::Bytes& replaced, std::uint64_t oldSize) {
  const std::size_t back = written < replaced.size() ? written : replaced.size();
  if (back > 0) {
    [[maybe_unused]] const ssize_t ignored =
        ::pwrite(fd, replaced.data(), back, static_cast<off_t>(offset));
  }
  struct stat now {};
  if (::fstat(fd, &now) == 0 && static_cast<std::uint64_t>(now.st_size) > oldSize) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd, static_cast<off_t>(oldSize));
  }
}

// Counts the record writes of the process. A read-ahead window remembers the
// count at its fill and is used only while the count is unchanged, so a write
// through any descriptor of a file makes every window of it (and of the other
// files) stale at once. Writes are rare next to the reads of a scan.
std::atomic<std::uint64_t> writeGeneration{1};

std::uint64_t currentGeneration() { return writeGeneration.load(std::memory_order_relaxed); }

}  // namespace

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fs_(std::exchange(other.fs_, nullptr)),
      fd_(std::exchange(other.fd_, -1)),
      writable_(std::exchange(other.writable_, false)),
      length_(std::exchange(other.length_, 0)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      window_(std::exchange(other.window_, {})),
      blocks_(std::move(other.blocks_)),
      blocksGeneration_(other.blocksGeneration_) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    close();
    fs_ = std::exchange(other.fs_, nullptr);
    fd_ = std::exchange(other.fd_, -1);
    writable_ = std::exchange(other.writable_, false);
    length_ = std::exchange(other.length_, 0);
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    window_ = std::exchange(other.window_, {});
    blocks_ = std::move(other.blocks_);
    blocksGeneration_ = other.blocksGeneration_;
  }
  return *this;
}

RecordFile::~RecordFile() { close(); }

void RecordFile::open(FileSystem& fs, std::string_view dosName, std::size_t recordLength,
                      OpenMode mode) {
  base::aboutFile(dosName, [&] { openNamed(fs, dosName, recordLength, mode); });
}

void RecordFile::openNamed(FileSystem& fs, std::string_view dosName, std::size_t recordLength,
                           OpenMode mode) {
  if (recordLength == 0) throw std::invalid_argument("record length 0");
  close();
  fs.check(FileOp::Open, dosName);
  const std::string path = fs.resolve(dosName).string();
  if (mode == OpenMode::ReadOnly) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) failWithErrno();
    adopt(fs, fd, false, recordLength, dosName, path);
    return;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  bool writable = true;
  if (fd < 0 && mayNotWrite(errno)) {
    // Readable but not writable: reading goes on, writes raise 70 later.
    const int writeErrno = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) errno = writeErrno;
    writable = false;
  }
  if (fd < 0) {
    // With O_CREAT a missing entry can only be a missing directory.
    fail(errno == ENOENT ? base::err::PathNotFound : dosErrorOf(errno));
  }
  adopt(fs, fd, writable, recordLength, dosName, path);
}

void RecordFile::adopt(FileSystem& fs, int fd, bool writable, std::size_t recordLength,
                       std::string_view dosName, const std::string& path) {
  fs_ = &fs;
  fd_ = fd;
  writable_ = writable;
  length_ = recordLength;
  name_ = std::string(dosName);
  path_ = path;
}

void RecordFile::close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  fs_ = nullptr;
  writable_ = false;
  window_ = {};
  blocks_.reset();
}

void RecordFile::cacheBlocks() {
  if (fd_ < 0 || blocks_) return;
  const std::size_t records = std::max<std::size_t>(1, BlockBytes / length_);
  const std::size_t blockBytes = records * length_;
  blocks_ = std::make_unique<BlockCache>(blockBytes,
                                         std::max<std::size_t>(1, BlockCacheBytes / blockBytes));
  blocksGeneration_ = currentGeneration();
}

void RecordFile::prefetch(std::uint32_t recordNumber) noexcept {
  if (!blocks_ || recordNumber < 1 || blocksGeneration_ != currentGeneration()) return;
  const std::uint64_t offset = static_cast<std::uint64_t>(recordNumber - 1) * length_;
  const std::size_t blockBytes = blocks_->blockBytes();
  const std::uint8_t* held = blocks_->peek(static_cast<std::uint32_t>(offset / blockBytes));
  if (!held) return;
  const std::uint8_t* at = held + offset % blockBytes;
  for (std::size_t line = 0; line < length_; line += 64) __builtin_prefetch(at + line);
  __builtin_prefetch(at + length_ - 1);
}

void RecordFile::stopCachingBlocks() noexcept { blocks_.reset(); }

std::uint64_t RecordFile::offsetOf(std::uint32_t recordNumber) const {
  if (fd_ < 0) fail(base::err::BadFileNumber);
  if (recordNumber < 1) fail(base::err::BadRecordNumber);
  return static_cast<std::uint64_t>(recordNumber - 1) * length_;
}

base::Bytes RecordFile::read(std::uint32_t recordNumber) {
  base::Bytes record(length_, 0);
  read(recordNumber, record);
  return record;
}

void RecordFile::read(std::uint32_t recordNumber, base::MutableBytes into) {
  if (into.size() != length_ && fd_ >= 0)
    throw std::invalid_argument("record buffer of the wrong length");
  const base::ByteView record = view(recordNumber);
  std::memcpy(into.data(), record.data(), length_);
}

base::ByteView RecordFile::view(std::uint32_t recordNumber) {
  return base::aboutFile(name_, [&] { return viewRecord(recordNumber); });
}

base::ByteView RecordFile::viewRecord(std::uint32_t recordNumber) {
  const auto offset = offsetOf(recordNumber);
  fs_->check(FileOp::Read, name_);
  Window& w = window_;
  // The usual step of a scan: the whole record inside the window.
  const base::ByteView record = inWindow(offset)
                                    ? base::ByteView(w.bytes.data() + (offset - w.start), length_)
                                    : viewOutside(offset);
  w.lastReadEnd = offset + length_;
  w.anyRead = true;
  return record;
}

bool RecordFile::inWindow(std::uint64_t offset) const {
  const Window& w = window_;
  return w.filled && w.generation == currentGeneration() && offset >= w.start &&
         offset + length_ <= w.start + w.size;
}

base::ByteView RecordFile::viewOutside(std::uint64_t offset) {
  Window& w = window_;
  // Forward of the previous read and not far from it: a scan, worth a window.
  const bool forward = w.anyRead && offset >= w.lastReadEnd &&
                       offset - w.lastReadEnd < ReadAheadBytes && length_ <= ReadAheadBytes;
  if (forward) {
    fillWindow(offset);
    if (inWindow(offset)) return base::ByteView(w.bytes.data() + (offset - w.start), length_);
  }
  if (blocks_) return fromBlocks(offset);
  w.record.resize(length_);
  if (!fromWindow(offset, w.record)) readAt(offset, w.record);
  return w.record;
}

bool RecordFile::fromWindow(std::uint64_t offset, base::MutableBytes into) const {
  const Window& w = window_;
  if (!w.filled || w.generation != currentGeneration() || offset < w.start) return false;
  const std::uint64_t from = offset - w.start;
  const std::size_t have = from >= w.size ? 0 : std::min(w.size - from, std::uint64_t{length_});
  if (have < length_ && !w.reachesEnd) return false;  // the record runs past the window
  if (have) std::memcpy(into.data(), w.bytes.data() + from, have);
  std::fill(into.begin() + static_cast<std::ptrdiff_t>(have), into.end(), 0);
  return true;
}

base::ByteView RecordFile::fromBlocks(std::uint64_t offset) {
  BlockCache& cache = *blocks_;
  if (blocksGeneration_ != currentGeneration()) {
    cache.clear();
    blocksGeneration_ = currentGeneration();
  }
  const std::size_t blockBytes = cache.blockBytes();
  const auto number = static_cast<std::uint32_t>(offset / blockBytes);
  const std::size_t within = static_cast<std::size_t>(offset % blockBytes);
  if (const std::uint8_t* held = cache.find(number)) return base::ByteView(held + within, length_);
  std::uint8_t* block = cache.insert(number);
  std::size_t done = 0;
  try {
    done = readAllAt(fd_, block, blockBytes, static_cast<std::uint64_t>(number) * blockBytes);
  } catch (...) {
    cache.clear();  // the place holds no block now
    throw;
  }
  // Past the end of the file the rest is zero, as for a single read.
  std::fill(block + done, block + blockBytes, std::uint8_t{0});
  return base::ByteView(block + within, length_);
}

void RecordFile::fillWindow(std::uint64_t offset) {
  Window& w = window_;
  w.filled = false;
  w.bytes.resize(ReadAheadBytes);
  const std::size_t done = readAllAt(fd_, w.bytes.data(), ReadAheadBytes, offset);
  w.start = offset;
  w.size = done;
  w.reachesEnd = done < ReadAheadBytes;
  w.generation = currentGeneration();
  w.filled = true;
}

void RecordFile::readAt(std::uint64_t offset, base::MutableBytes into) const {
  // Past the end of the file the rest is zero.
  const std::size_t done = readAllAt(fd_, into.data(), length_, offset);
  std::fill(into.begin() + static_cast<std::ptrdiff_t>(done), into.end(), 0);
}

void RecordFile::write(std::uint32_t recordNumber, base::ByteView record) {
  if (record.size() != length_) throw std::invalid_argument("record of the wrong length");
  writeRun(recordNumber, record);
}

std::size_t RecordFile::wholeRecords(std::size_t bytes) const {
  if (length_ == 0 || bytes == 0 || bytes % length_ != 0)
    throw std::invalid_argument("a run of records of the wrong length");
  return bytes / length_;
}

void RecordFile::readRun(std::uint32_t first, base::MutableBytes into) {
  base::aboutFile(name_, [&] { readRecords(first, into); });
}

void RecordFile::readRecords(std::uint32_t first, base::MutableBytes into) {
  const auto offset = offsetOf(first);
  wholeRecords(into.size());
  fs_->check(FileOp::Read, name_);
  // Past the end of the file the rest is zeros.
  const std::size_t done = readAllAt(fd_, into.data(), into.size(), offset);
  std::fill(into.begin() + static_cast<std::ptrdiff_t>(done), into.end(), std::uint8_t{0});
}

void RecordFile::writeRun(std::uint32_t first, base::ByteView records) {
  base::aboutFile(name_, [&] { writeRecords(first, records); });
}

void RecordFile::writeRecords(std::uint32_t first, base::ByteView records) {
  const auto offset = offsetOf(first);
  wholeRecords(records.size());
  fs_->check(FileOp::Write, name_);
  if (!writable_) fail(base::err::PermissionDenied);
  writeGeneration.fetch_add(1, std::memory_order_relaxed);
  struct stat before {};
  if (::fstat(fd_, &before) != 0) fail(dosErrorOf(errno));
  checkStillNamed(before, path_);
  const auto oldSize = static_cast<std::uint64_t>(before.st_size);
  const std::size_t size = records.size();
  base::Bytes replaced;
  if (offset < oldSize) {
    replaced = readStored(
        fd_, offset, static_cast<std::size_t>(std::min<std::uint64_t>(size, oldSize - offset)));
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pwrite(fd_, records.data() + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Nothing more fits (disk full, file-size limit) or the medium failed.
      const int number = n < 0 ? dosErrorOf(errno) : base::err::DiskFull;
      undoPartialWrite(fd_, offset, done, replaced, oldSize);
      fail(number);
    }
    done += static_cast<std::size_t>(n);
  }
}

std::uint32_t RecordFile::recordCount() const {
  if (fd_ < 0) return 0;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail(dosErrorOf(errno));
  const auto size = static_cast<std::uint64_t>(st.st_size);
  return static_cast<std::uint32_t>((size + length_ - 1) / length_);
}

}  // namespace platform
