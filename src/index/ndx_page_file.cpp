/*
 * Keeps recently used blocks of one file in memory frames. A lookup in frameOf_ picks the path: a
 * hit goes to found, a miss to readRun, which claims frames before it reads and gives back those
 * the file did not fill. A single write passes the hooks, then reaches the file, and only then
 * touches its frame. The frames, their chunks, the map and the clock hand describe one state and
 * must change together. Nothing here locks, so calls on one object must not overlap.
 */
#include "index/ndx_page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "index/ndx_codes.h"

namespace ndx {

// frameOf_ is sized from capacity_, which works because capacity_ is declared, and so initialized,
// before it. The test against NoBlock / 2 keeps the doubled number within 32 bits.
PageFile::PageFile(int fd, std::size_t cachePages, WriteHook hook, WriteFault fault)
    : fd_(fd),
      capacity_(cachePages < 4 ? 4 : cachePages),
      hook_(std::move(hook)),
      fault_(std::move(fault)),
      frameOf_(static_cast<std::uint32_t>(
          capacity_ < BlockMap::NoBlock / 2 ? 2 * capacity_ : BlockMap::NoBlock)) {}

PageFile::~PageFile() { close(); }

std::int16_t PageFile::close() {
  if (fd_ < 0) return code::Ok;
  int rc = ::close(fd_);
  // Cleared even when the close failed, so the descriptor number, which the system may hand out
  // again, is not closed twice.
  fd_ = -1;
  return rc == 0 ? code::Ok : codeOfErrno(errno, true);
}

long long PageFile::size() const {
  struct stat st;
  if (fstat(fd_, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

// The block must not be in the cache yet. Its frame is entered in the map before it holds the
// bytes, so the caller has to fill it or call forget.
std::uint32_t PageFile::frameFor(std::uint32_t block) {
  std::uint32_t f;
  if (frames_.size() < capacity_) {
    f = static_cast<std::uint32_t>(frames_.size());
    // Frames 0, 64, 128 and so on each start a new chunk, which keeps frameData's division by
    // ChunkFrames valid.
    if (f % ChunkFrames == 0)
      chunks_.push_back(std::make_unique_for_overwrite<Block[]>(ChunkFrames));
    frames_.emplace_back();
  } else {
    // Frames used since the hand last passed get a second chance; an empty
    // one is taken at once.
    while (frames_[hand_].used && frames_[hand_].block != BlockMap::NoBlock) {
      // Clearing the mark as the hand passes ends the loop after one round at most, even when
      // every frame was in use.
      frames_[hand_].used = false;
      hand_ = (hand_ + 1) % frames_.size();
    }
    f = static_cast<std::uint32_t>(hand_);
    hand_ = (hand_ + 1) % frames_.size();
    if (frames_[f].block != BlockMap::NoBlock) frameOf_.erase(frames_[f].block);
  }
  frames_[f] = Frame{block, true};
  frameOf_.insert(block, f);
  return f;
}

void PageFile::forget(std::uint32_t f) {
  frameOf_.erase(frames_[f].block);
  frames_[f] = Frame{};
}

std::int16_t PageFile::read(std::uint32_t block, const std::uint8_t*& data) {
  if (block == BlockMap::NoBlock) return code::ReadFault;  // beyond any block count
  if (std::uint32_t f = frameOf_.find(block); f != None) return found(f, data);
  return readRun(block, ReadAhead::Run{block, 1}, data);
}

std::int16_t PageFile::readStepping(std::uint32_t block, int stream, int direction,
                                    const std::uint8_t*& data) {
  if (stream < 0 || stream >= MaxDepth || block == 0 || block == BlockMap::NoBlock)
    return read(block, data);
  ReadAhead& ahead = streams_[static_cast<std::size_t>(stream)];
  if (std::uint32_t f = frameOf_.find(block); f != None) {
    ahead.hit(block, direction);
    return found(f, data);
  }
  // A quarter of the cache at most, so that a run never pushes out the
  // blocks it is read with, and no block number past the last there is.
  std::uint32_t limit = static_cast<std::uint32_t>(
      capacity_ / 4 < ReadAhead::MaxRun ? capacity_ / 4 : ReadAhead::MaxRun);
  // Keeps the last block of a forward run below NoBlock, which the map uses to mean no block.
  if (direction > 0 && limit > BlockMap::NoBlock - block) limit = BlockMap::NoBlock - block;
  return readRun(block, ahead.plan(block, direction, limit), data);
}

void PageFile::prefetch(std::uint32_t block) const {
  // Leaves the frame's used mark alone, so a hint does not protect a block from eviction.
  const std::uint32_t f = frameOf_.find(block);
  if (f != None) warm(frameData(f));
}

// Reads the run in one call into frames of its own; blocks the cache holds
// already keep their copy (the run reads them into scratch_). On success
// `data` points at `block`; on failure no block of the run stays cached.
std::int16_t PageFile::readRun(std::uint32_t block, ReadAhead::Run run, const std::uint8_t*& data) {
  std::array<iovec, ReadAhead::MaxRun> parts;
  std::array<std::uint32_t, ReadAhead::MaxRun> taken;
  for (std::uint32_t i = 0; i < run.count; ++i) {
    const std::uint32_t b = run.first + i;
    taken[i] = b == block || frameOf_.find(b) == None ? frameFor(b) : None;
    parts[i].iov_base = taken[i] == None ? scratch_.data() : frameData(taken[i]);
    parts[i].iov_len = BlockSize;
  }
  const long long offset = static_cast<long long>(run.first) * BlockSize;
  ssize_t got;
  do {
    got = preadv(fd_, parts.data(), static_cast<int>(run.count), offset);
  } while (got < 0 && errno == EINTR);
  const int error = got < 0 ? errno : 0;
  // A partly read block does not count. For a run of blocks 10 to 13, 1636 bytes give 3 whole
  // blocks: 10 to 12 stay and 13 is forgotten. If 11 was asked for but only 512 bytes came, the
  // read fails.
  const std::uint32_t whole = got < 0 ? 0 : static_cast<std::uint32_t>(got / BlockSize);
  const std::uint32_t wanted = block - run.first;
  const bool ok = wanted < whole;
  for (std::uint32_t i = 0; i < run.count; ++i) {
    if (taken[i] != None && (!ok || i >= whole)) forget(taken[i]);
  }
  if (!ok) return got < 0 ? codeOfErrno(error, false) : code::ReadFault;
  data = frameData(taken[wanted]);
  return code::Ok;
}

std::int16_t PageFile::readHeader(Block& out) {
  ssize_t got;
  do {
    got = pread(fd_, out.data(), BlockSize, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return codeOfErrno(errno, false);
  // A file shorter than one block is reported as a bad index, not as a read fault.
  return got == static_cast<ssize_t>(BlockSize) ? code::Ok : code::BadIndex;
}

// pwrite may store only part of the data, so the loop goes on from where it stopped; a result of 0
// counts as a fault, which prevents an endless loop.
std::int16_t PageFile::writeAll(const std::uint8_t* data, std::size_t bytes, long long offset) {
  while (bytes > 0) {
    ssize_t put = pwrite(fd_, data, bytes, offset);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? codeOfErrno(errno, true) : code::WriteFault;
    data += put;
    bytes -= static_cast<std::size_t>(put);
    offset += put;
  }
  return code::Ok;
}

std::int16_t PageFile::write(std::uint32_t block, const std::uint8_t* data) {
  if (block == BlockMap::NoBlock) return code::WriteFault;  // beyond any block count
  if (hook_) hook_(block);
  std::int16_t rc = fault_ ? fault_(block) : code::Ok;
  if (rc == code::Ok) rc = writeAll(data, BlockSize, static_cast<long long>(block) * BlockSize);
  std::uint32_t f = frameOf_.find(block);
  if (rc != code::Ok) {
    if (f != None) forget(f);  // the file may now hold either version
    return rc;
  }
  if (f == None) f = frameFor(block);
  frames_[f].used = true;
  std::memcpy(frameData(f), data, BlockSize);
  return code::Ok;
}

std::int16_t PageFile::writeRun(std::uint32_t first, const std::uint8_t* data, std::size_t count) {
  // Emptied before anything is written, so no old copy survives, whatever the outcome.
  dropCache();
  std::size_t allowed = 0;
  std::int16_t failed = code::Ok;
  // The hooks run for the whole run before its first byte is written. If the fault hook refuses
  // the third of five blocks, `allowed` is 2, so 1024 bytes are written and its code is returned,
  // unless the write itself fails.
  for (; allowed < count; ++allowed) {
    const auto block = first + static_cast<std::uint32_t>(allowed);
    if (hook_) hook_(block);
    if (fault_ && (failed = fault_(block)) != code::Ok) break;
  }
  std::int16_t rc =
      writeAll(data, allowed * BlockSize, static_cast<long long>(first) * BlockSize);
  return rc != code::Ok ? rc : failed;
}

std::int16_t PageFile::truncate(std::uint32_t blocks) {
  if (ftruncate(fd_, static_cast<off_t>(blocks) * static_cast<off_t>(BlockSize)) != 0)
    return codeOfErrno(errno, true);
  return code::Ok;
}

// frames_ and chunks_ must be emptied together, because frameFor decides from the number of frames
// when to add a chunk. Pointers handed out by read are invalid afterwards.
void PageFile::dropCache() {
  chunks_.clear();
  frames_.clear();
  hand_ = 0;
  frameOf_.clear();
  streams_ = {};
}

}  // namespace ndx
