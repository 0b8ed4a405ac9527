/*
 * Translates between the 512-byte blocks of an index file and the values used in memory, and edits
 * tree blocks before they are written. A header goes through decode, which refuses sizes that
 * would carry slot arithmetic outside a block; a Layout built from it then gives the stride for
 * each slot access. To change a tree block, a caller loads it into a NodeBuffer, shifts and fills
 * slots, sets the count and ends with finish. The slot functions neither check nor update the
 * count, so the caller keeps it in step.
 */
#include "index/ndx_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ndx {
namespace {

constexpr std::size_t RootOffset = 0;
constexpr std::size_t CountOffset = 4;
constexpr std::size_t KeyLengthOffset = 12;
constexpr std::size_t KeysPerBlockOffset = 14;
constexpr std::size_t KeyTypeOffset = 16;
constexpr std::size_t EntrySizeOffset = 18;
constexpr std::size_t UniqueOffset = 23;
constexpr std::size_t ExpressionOffset = 24;

// The order of the tests matters: the key length is bounded before the entry size is measured
// against it, and the entry size is known to be at least 9 before Layout divides by it.
std::string checkSizes(const NdxHeader& h) {
  if (h.keyType != KeyCharacter && h.keyType != KeyNumeric)
    return "header: key type " + std::to_string(h.keyType) + " is neither 0 nor 1";
  if (h.keyLength < 1 || h.keyLength > MaxKeyLength)
    return "header: key length " + std::to_string(h.keyLength) + " is outside 1 to 100";
  if (h.keyType == KeyNumeric && h.keyLength != 8)
    return "header: numeric key length " + std::to_string(h.keyLength) + " is not 8";
  // The upper bound is 508 / 3 = 169, the largest size at which three entries still fit behind the
  // 4-byte count.
  if (h.entrySize < h.keyLength + 8u || h.entrySize > (BlockSize - 4) / 3)
    return "header: entry size " + std::to_string(h.entrySize) + " does not fit key length " +
           std::to_string(h.keyLength);
  if (h.keysPerBlock < 3 || 4 + std::size_t{h.keysPerBlock} * h.entrySize > BlockSize)
    return "header: " + std::to_string(h.keysPerBlock) + " keys per block do not fit a block";
  if (h.blockCount < 2) return "header: block count " + std::to_string(h.blockCount);
  if (h.rootBlock < 1 || h.rootBlock >= h.blockCount)
    return "header: root block " + std::to_string(h.rootBlock) + " outside 1 to " +
           std::to_string(h.blockCount - 1);
  return {};
}

}  // namespace

// Key length 10 gives (10 + 11) / 4 * 4 = 20, for which keysPerBlockFor then gives 508 / 20 = 25.
std::uint16_t entrySizeFor(std::size_t keyLength) {
  return static_cast<std::uint16_t>((keyLength + 8 + 3) / 4 * 4);
}

std::uint16_t keysPerBlockFor(std::uint16_t entrySize) {
  return static_cast<std::uint16_t>((BlockSize - 4) / entrySize);
}

NdxHeader NdxHeader::fresh(std::size_t keyLength, std::uint16_t keyType, bool unique,
                           const std::string& expression) {
  NdxHeader h;
  h.keyLength = static_cast<std::uint16_t>(keyLength);
  h.keyType = keyType;
  h.entrySize = entrySizeFor(keyLength);
  h.keysPerBlock = keysPerBlockFor(h.entrySize);
  h.unique = unique;
  h.keyExpression = expression.substr(0, MaxExpression);
  h.raw.fill(0);
  h.encode();
  return h;
}

std::string NdxHeader::decode(const Block& block, NdxHeader& out) {
  NdxHeader h;
  h.raw = block;
  const std::uint8_t* b = block.data();
  h.rootBlock = getU32(b + RootOffset);
  h.blockCount = getU32(b + CountOffset);
  h.keyLength = getU16(b + KeyLengthOffset);
  h.keysPerBlock = getU16(b + KeysPerBlockOffset);
  h.keyType = getU16(b + KeyTypeOffset);
  h.entrySize = getU16(b + EntrySizeOffset);
  h.unique = b[UniqueOffset] != 0;
  const auto* expr = reinterpret_cast<const char*>(b + ExpressionOffset);
  std::size_t room = BlockSize - ExpressionOffset;
  h.keyExpression.assign(expr, std::min(strnlen(expr, room), MaxExpression));
  std::string fault = checkSizes(h);
  // `out` is assigned only here, so a refused header leaves the caller's copy as it was.
  if (fault.empty()) out = std::move(h);
  return fault;
}

void NdxHeader::encode() {
  std::uint8_t* b = raw.data();
  putU32(b + RootOffset, rootBlock);
  putU32(b + CountOffset, blockCount);
  putU16(b + KeyLengthOffset, keyLength);
  putU16(b + KeysPerBlockOffset, keysPerBlock);
  putU16(b + KeyTypeOffset, keyType);
  putU16(b + EntrySizeOffset, entrySize);
  b[UniqueOffset] = unique ? 1 : 0;
  std::size_t n = std::min(keyExpression.size(), MaxExpression);
  // Clearing the whole area first removes the tail of a longer earlier expression, and the
  // 100-byte cap keeps a 0 after the text.
  std::memset(b + ExpressionOffset, 0, BlockSize - ExpressionOffset);
  std::memcpy(b + ExpressionOffset, keyExpression.data(), n);
}

// The 8 bytes taken off are the count and the trailing child. With entry size 127 and 4 keys per
// block, a leaf ends exactly at 4 + 4 * 127 = 512, but an interior block has room for only 504 /
// 127 = 3 keys.
std::uint32_t Layout::interiorReadMax() const {
  return std::min<std::uint32_t>(keysPerBlock, (BlockSize - 8) / entrySize);
}

std::uint32_t Layout::interiorWriteMax() const {
  return std::min<std::uint32_t>(keysPerBlock - 1u, (BlockSize - 8) / entrySize);
}

bool countFits(const std::uint8_t* b, const Layout& l) {
  std::uint32_t n = keyCount(b);
  return isLeafBlock(b) ? n <= l.leafMax() : n <= l.interiorReadMax();
}

int compareKeys(const std::uint8_t* a, const std::uint8_t* b, std::size_t n, bool numeric) {
  if (!numeric) return std::memcmp(a, b, n);
  // The double is put together from little-endian halves, so the result does not depend on the
  // host's byte order. A NaN is neither less nor greater and so compares as 0 with every key.
  std::uint64_t ua = std::uint64_t{getU32(a)} | std::uint64_t{getU32(a + 4)} << 32;
  std::uint64_t ub = std::uint64_t{getU32(b)} | std::uint64_t{getU32(b + 4)} << 32;
  double da = std::bit_cast<double>(ua);
  double db = std::bit_cast<double>(ub);
  return da < db ? -1 : (db < da ? 1 : 0);
}

void NodeBuffer::assign(const std::uint8_t* block) {
  std::memcpy(bytes_.data(), block, BlockSize);
  std::memset(bytes_.data() + BlockSize, 0, BlockSize);
}

void NodeBuffer::openSlot(const Layout& l, std::uint32_t pos, std::uint32_t used) {
  std::uint8_t* at = bytes_.data() + l.slot(pos);
  std::memmove(at + l.entrySize, at, std::size_t{used - pos} * l.entrySize);
}

// Needs pos < used, since the unsigned subtraction would wrap otherwise. With pos 2 and used 5,
// slots 3 and 4 move to 2 and 3.
void NodeBuffer::closeSlot(const Layout& l, std::uint32_t pos, std::uint32_t used) {
  std::uint8_t* at = bytes_.data() + l.slot(pos);
  std::memmove(at, at + l.entrySize, std::size_t{used - pos - 1} * l.entrySize);
}

void NodeBuffer::putSlot(const Layout& l, std::uint32_t i, std::uint32_t child,
                         std::uint32_t record, const std::uint8_t* key) {
  std::uint8_t* at = bytes_.data() + l.slot(i);
  putU32(at, child);
  putU32(at + 4, record);
  std::memset(at + 8, 0, l.entrySize - 8u);
  if (key) std::memcpy(at + 8, key, l.keyLength);
}

void NodeBuffer::setKey(const Layout& l, std::uint32_t i, const std::uint8_t* key) {
  std::memcpy(bytes_.data() + l.slot(i) + 8, key, l.keyLength);
}

void NodeBuffer::copySlots(const Layout& l, const NodeBuffer& src, std::uint32_t from,
                           std::uint32_t n) {
  std::memcpy(bytes_.data() + l.slot(0), src.bytes_.data() + l.slot(from),
              std::size_t{n} * l.entrySize);
}

void NodeBuffer::finish(const Layout& l, bool leaf) {
  // Reads the count, so setCount must come first. With entry size 20 and 3 keys, a leaf is cleared
  // from byte 64 and an interior block from 68, which spares its last child.
  std::size_t used = l.slot(count()) + (leaf ? 0 : 4);
  if (used < BlockSize) std::memset(bytes_.data() + used, 0, BlockSize - used);
}

}  // namespace ndx
