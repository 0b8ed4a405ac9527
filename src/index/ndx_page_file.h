// PageFile: one open NDX file, read and written in whole 512-byte blocks,
// with a cache of the blocks it has read and written.
//
// Writes go to the file at once (pwrite) and the cache keeps a copy only of
// a write that succeeded, so the cache never holds a change the file lacks
// and closing needs no flush; after a failed write the block is read from
// the file again. The cache holds at most `cachePages` blocks and takes
// memory only as blocks come in, so a file smaller than that is held whole
// at its own size; past it a block not used since the clock hand last
// passed it goes (second chance).
//
// A read that misses its block always reads that block from the file, as
// it stands then. A read made while stepping from leaf to leaf may bring
// the blocks after it (in the step's direction) along in the same call,
// as ReadAhead judges from the stream's earlier misses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "index/ndx_block_map.h"
#include "index/ndx_codes.h"
#include "index/ndx_format.h"
#include "index/ndx_read_ahead.h"

namespace ndx {

// Called before every block write with the block number; tests use it to
// stop a writer at an exact point.
using WriteHook = std::function<void(std::uint32_t block)>;
// Called before every block write with the block number, after the WriteHook:
// 0 lets the write go on; any other code fails it with that code before the
// file is touched, as a failing disk would. Tests use it to fail a chosen write.
using WriteFault = std::function<std::int16_t(std::uint32_t block)>;

// The most blocks an open index caches unless told otherwise: 32 MiB.
inline constexpr std::size_t DefaultCachePages = (std::size_t{32} << 20) / BlockSize;

class PageFile {
 public:
  // Takes ownership of `fd`, closing it when destroyed. A `cachePages`
  // below 4 counts as 4.
  PageFile(int fd, std::size_t cachePages, WriteHook hook, WriteFault fault = {});
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  // Points `data` at the block's 512 bytes, valid until the next call on this
  // object. Returns 0, or the code of a failed or short read.
  std::int16_t read(std::uint32_t block, const std::uint8_t*& data);
  // As read, for a walk stepping in `direction` (+1, -1) through the blocks
  // of one tree level, named by `stream` (0 to MaxDepth - 1): a miss may
  // read a run of blocks with it. Blocks of the run past the end of the
  // file are left out; only the block asked for must be there.
  std::int16_t readStepping(std::uint32_t block, int stream, int direction,
                            const std::uint8_t*& data);
  // Has the processor fetch the block's bytes into its caches, when this
  // cache holds the block, so that a read of it soon does not wait on
  // memory. Reads nothing from the file.
  void prefetch(std::uint32_t block) const;
  // Writes one block to the file and keeps a copy in the cache; 0 or a code.
  std::int16_t write(std::uint32_t block, const std::uint8_t* data);
  // Writes `count` consecutive blocks from `data` in one call, past the
  // cache (which is emptied); 0 or a code. A block the fault hook fails is
  // written with none after it, those before it are.
  std::int16_t writeRun(std::uint32_t first, const std::uint8_t* data, std::size_t count);
  // Reads block 0 straight from the file, bypassing the cache.
  std::int16_t readHeader(Block& out);
  std::int16_t truncate(std::uint32_t blocks);
  // The file size in bytes, or -1 when it cannot be read.
  long long size() const;
  void dropCache();
  // Closes the file; 0 or the code of a failed close. Idempotent.
  std::int16_t close();
  int fd() const { return fd_; }

 private:
  static constexpr std::uint32_t None = BlockMap::NoFrame;
  // Frames live in chunks that never move, so taking a new one leaves the
  // others where they are.
  static constexpr std::uint32_t ChunkFrames = 64;
  struct Frame {
    std::uint32_t block = BlockMap::NoBlock;
    bool used = false;  // read or written since the clock hand passed
  };

  std::uint8_t* frameData(std::uint32_t f) const {
    return chunks_[f / ChunkFrames][f % ChunkFrames].data();
  }
  std::uint32_t frameFor(std::uint32_t block);  // may evict another block
  void forget(std::uint32_t frame);             // the frame holds no block now
  // Asks the processor for every cache line of a block at once.
  static void warm(const std::uint8_t* bytes) {
    for (std::size_t at = 0; at < BlockSize; at += 64) __builtin_prefetch(bytes + at);
  }
  // A cached block, warmed so that a search through it waits on memory
  // once, not once a step.
  std::int16_t found(std::uint32_t frame, const std::uint8_t*& data) {
    frames_[frame].used = true;
    data = frameData(frame);
    warm(data);
    return code::Ok;
  }
  std::int16_t readRun(std::uint32_t block, ReadAhead::Run run, const std::uint8_t*& data);
  std::int16_t writeAll(const std::uint8_t* data, std::size_t bytes, long long offset);

  int fd_;
  std::size_t capacity_;
  WriteHook hook_;
  WriteFault fault_;
  std::vector<std::unique_ptr<Block[]>> chunks_;
  std::vector<Frame> frames_;
  std::size_t hand_ = 0;
  BlockMap frameOf_;
  std::array<ReadAhead, MaxDepth> streams_;
  Block scratch_;  // where a run reads the blocks the cache holds already
};

}  // namespace ndx
