// PageFile: one open NDX file, read and written in whole 512-byte blocks,
// with a fixed-size cache of recently used blocks.
//
// Writes go to the file at once (pwrite) and the cache keeps a copy, so the
// cache never holds a change the file lacks and closing needs no flush. The
// cache holds at most `cachePages` blocks whatever the size of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "index/ndx_format.h"

namespace ndx {

// Called before every block write with the block number; tests use it to
// stop a writer at an exact point.
using WriteHook = std::function<void(std::uint32_t block)>;
// Called before every block write with the block number, after the WriteHook:
// 0 lets the write go on; any other code fails it with that code before the
// file is touched, as a failing disk would. Tests use it to fail a chosen write.
using WriteFault = std::function<std::int16_t(std::uint32_t block)>;

class PageFile {
 public:
  // Takes ownership of `fd`, closing it when destroyed.
  PageFile(int fd, std::size_t cachePages, WriteHook hook, WriteFault fault = {});
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  // Points `data` at the block's 512 bytes, valid until the next call on this
  // object. Returns 0, or the code of a failed or short read.
  std::int16_t read(std::uint32_t block, const std::uint8_t*& data);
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
  static constexpr std::uint32_t None = 0xFFFFFFFFu;
  std::uint32_t frameFor(std::uint32_t block);  // evicts the least recently used
  void touch(std::uint32_t frame);
  void unlink(std::uint32_t frame);
  void pushFront(std::uint32_t frame);
  std::int16_t writeAll(const std::uint8_t* data, std::size_t bytes, long long offset);

  int fd_;
  std::size_t capacity_;
  WriteHook hook_;
  WriteFault fault_;
  std::vector<Block> frames_;
  std::vector<std::uint32_t> blockOf_, prev_, next_;
  std::uint32_t head_ = None, tail_ = None;
  std::unordered_map<std::uint32_t, std::uint32_t> frameOf_;
};

}  // namespace ndx
