// BlockCache: a bounded cache of equal-sized blocks of bytes, each named by
// a number, that keeps the blocks used most recently.
//
// It knows nothing of files: its owner (RecordFile) reads a block into the
// place insert() gives and decides when everything held is stale (clear()).
// Memory is taken only as blocks are inserted, up to `capacity` blocks of
// `blockBytes` and a few bytes of bookkeeping each; finding a held block
// costs a hash probe and no system call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class BlockCache {
 public:
  // `blockBytes` and `capacity` at least 1 (std::invalid_argument otherwise).
  BlockCache(std::size_t blockBytes, std::size_t capacity);

  // The bytes of block `number` when it is held (it becomes the most recent
  // one), else nullptr.
  std::uint8_t* find(std::uint32_t number);
  // The same without making it the most recent.
  const std::uint8_t* peek(std::uint32_t number) const;
  // A place of blockBytes() bytes for block `number`, which must not be held:
  // a new one while fewer than `capacity` blocks are held, else the place of
  // the block used least recently, which is dropped. The caller fills it; it
  // is the most recent block from now on.
  std::uint8_t* insert(std::uint32_t number);
  // Forgets every block held (their memory stays taken, for the blocks to come).
  void clear();

  std::size_t blockBytes() const { return blockBytes_; }
  std::size_t size() const { return used_; }

 private:
  static constexpr std::uint32_t None = UINT32_MAX;
  struct Slot {
    std::uint32_t number = 0;
    std::uint32_t newer = None;  // towards the most recent
    std::uint32_t older = None;  // towards the least recent
  };
  std::size_t home(std::uint32_t number) const;
  std::size_t probe(std::uint32_t number) const;  // its table place, or an empty one
  void unlink(std::uint32_t slot);
  void pushNewest(std::uint32_t slot);
  void forget(std::uint32_t number);

  std::size_t blockBytes_;
  std::size_t capacity_;
  std::unique_ptr<std::uint8_t[]> bytes_;  // capacity_ blocks, touched as they are used
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> table_;  // open addressing: slot of a number, None where empty
  std::size_t mask_;
  std::size_t used_ = 0;
  std::uint32_t newest_ = None;
  std::uint32_t oldest_ = None;
};

}  // namespace platform
