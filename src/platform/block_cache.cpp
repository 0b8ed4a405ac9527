#include "platform/block_cache.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace platform {

BlockCache::BlockCache(std::size_t blockBytes, std::size_t capacity)
    : blockBytes_(blockBytes), capacity_(capacity) {
  if (blockBytes == 0 || capacity == 0 || capacity >= None)
    throw std::invalid_argument("a block cache without room");
  // Not value-initialised: a page of it is taken when a block is first put there.
  bytes_.reset(new std::uint8_t[blockBytes * capacity]);
  slots_.reserve(capacity);
  // At most half full, so that a probe ends after a step or two.
  table_.assign(std::bit_ceil(capacity * 2), None);
  mask_ = table_.size() - 1;
}

std::size_t BlockCache::home(std::uint32_t number) const {
  // Fibonacci hashing: nearby numbers (the blocks of a scan) spread out.
  return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
}

std::size_t BlockCache::probe(std::uint32_t number) const {
  std::size_t at = home(number);
  while (table_[at] != None && slots_[table_[at]].number != number) at = (at + 1) & mask_;
  return at;
}

std::uint8_t* BlockCache::find(std::uint32_t number) {
  const std::uint32_t slot = table_[probe(number)];
  if (slot == None) return nullptr;
  if (slot != newest_) {
    unlink(slot);
    pushNewest(slot);
  }
  return bytes_.get() + slot * blockBytes_;
}

const std::uint8_t* BlockCache::peek(std::uint32_t number) const {
  const std::uint32_t slot = table_[probe(number)];
  return slot == None ? nullptr : bytes_.get() + slot * blockBytes_;
}

std::uint8_t* BlockCache::insert(std::uint32_t number) {
  std::uint32_t slot;
  if (used_ < capacity_) {
    slot = static_cast<std::uint32_t>(used_++);
    if (slot == slots_.size()) slots_.emplace_back();
  } else {
    slot = oldest_;
    forget(slots_[slot].number);
    unlink(slot);
  }
  slots_[slot].number = number;
  table_[probe(number)] = slot;
  pushNewest(slot);
  return bytes_.get() + slot * blockBytes_;
}

void BlockCache::clear() {
  std::fill(table_.begin(), table_.end(), None);
  used_ = 0;
  newest_ = oldest_ = None;
}

void BlockCache::unlink(std::uint32_t slot) {
  Slot& s = slots_[slot];
  if (s.newer != None)
    slots_[s.newer].older = s.older;
  else
    newest_ = s.older;
  if (s.older != None)
    slots_[s.older].newer = s.newer;
  else
    oldest_ = s.newer;
  s.newer = s.older = None;
}

void BlockCache::pushNewest(std::uint32_t slot) {
  Slot& s = slots_[slot];
  s.newer = None;
  s.older = newest_;
  if (newest_ != None) slots_[newest_].newer = slot;
  newest_ = slot;
  if (oldest_ == None) oldest_ = slot;
}

// Takes `number` out of the table, moving back the entries behind it that
// would otherwise no longer be found (linear probing keeps no tombstones).
void BlockCache::forget(std::uint32_t number) {
  std::size_t hole = probe(number);
  table_[hole] = None;
  for (std::size_t at = (hole + 1) & mask_; table_[at] != None; at = (at + 1) & mask_) {
    const std::size_t wanted = home(slots_[table_[at]].number);
    // The entry may fill the hole when its home does not lie after the hole
    // and up to its place (cyclically).
    const bool staysReachable =
        hole <= at ? (hole < wanted && wanted <= at) : (hole < wanted || wanted <= at);
    if (staysReachable) continue;
    table_[hole] = table_[at];
    table_[at] = None;
    hole = at;
  }
}

}  // namespace platform
