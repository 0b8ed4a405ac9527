#include "index/ndx_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ndx {
namespace {

constexpr std::size_t kRootOffset = 0;
constexpr std::size_t kCountOffset = 4;
constexpr std::size_t kKeyLengthOffset = 12;
constexpr std::size_t kKeysPerBlockOffset = 14;
constexpr std::size_t kKeyTypeOffset = 16;
constexpr std::size_t kEntrySizeOffset = 18;
constexpr std::size_t kUniqueOffset = 23;
constexpr std::size_t kExpressionOffset = 24;

std::string checkSizes(const NdxHeader& h) {
  if (h.keyType != kKeyCharacter && h.keyType != kKeyNumeric)
    return "header: key type " + std::to_string(h.keyType) + " is neither 0 nor 1";
  if (h.keyLength < 1 || h.keyLength > kMaxKeyLength)
    return "header: key length " + std::to_string(h.keyLength) + " is outside 1 to 100";
  if (h.keyType == kKeyNumeric && h.keyLength != 8)
    return "header: numeric key length " + std::to_string(h.keyLength) + " is not 8";
  if (h.entrySize < h.keyLength + 8u || h.entrySize > (kBlockSize - 4) / 3)
    return "header: entry size " + std::to_string(h.entrySize) + " does not fit key length " +
           std::to_string(h.keyLength);
  if (h.keysPerBlock < 3 || 4 + std::size_t{h.keysPerBlock} * h.entrySize > kBlockSize)
    return "header: " + std::to_string(h.keysPerBlock) + " keys per block do not fit a block";
  if (h.blockCount < 2) return "header: block count " + std::to_string(h.blockCount);
  if (h.rootBlock < 1 || h.rootBlock >= h.blockCount)
    return "header: root block " + std::to_string(h.rootBlock) + " outside 1 to " +
           std::to_string(h.blockCount - 1);
  return {};
}

}  // namespace

std::uint16_t entrySizeFor(std::size_t keyLength) {
  return static_cast<std::uint16_t>((keyLength + 8 + 3) / 4 * 4);
}

std::uint16_t keysPerBlockFor(std::uint16_t entrySize) {
  return static_cast<std::uint16_t>((kBlockSize - 4) / entrySize);
}

NdxHeader NdxHeader::fresh(std::size_t keyLength, std::uint16_t keyType, bool unique,
                           const std::string& expression) {
  NdxHeader h;
  h.keyLength = static_cast<std::uint16_t>(keyLength);
  h.keyType = keyType;
  h.entrySize = entrySizeFor(keyLength);
  h.keysPerBlock = keysPerBlockFor(h.entrySize);
  h.unique = unique;
  h.keyExpression = expression.substr(0, kMaxExpression);
  h.raw.fill(0);
  h.encode();
  return h;
}

std::string NdxHeader::decode(const Block& block, NdxHeader& out) {
  NdxHeader h;
  h.raw = block;
  const std::uint8_t* b = block.data();
  h.rootBlock = getU32(b + kRootOffset);
  h.blockCount = getU32(b + kCountOffset);
  h.keyLength = getU16(b + kKeyLengthOffset);
  h.keysPerBlock = getU16(b + kKeysPerBlockOffset);
  h.keyType = getU16(b + kKeyTypeOffset);
  h.entrySize = getU16(b + kEntrySizeOffset);
  h.unique = b[kUniqueOffset] != 0;
  const auto* expr = reinterpret_cast<const char*>(b + kExpressionOffset);
  std::size_t room = kBlockSize - kExpressionOffset;
  h.keyExpression.assign(expr, std::min(strnlen(expr, room), kMaxExpression));
  std::string fault = checkSizes(h);
  if (fault.empty()) out = std::move(h);
  return fault;
}

void NdxHeader::encode() {
  std::uint8_t* b = raw.data();
  putU32(b + kRootOffset, rootBlock);
  putU32(b + kCountOffset, blockCount);
  putU16(b + kKeyLengthOffset, keyLength);
  putU16(b + kKeysPerBlockOffset, keysPerBlock);
  putU16(b + kKeyTypeOffset, keyType);
  putU16(b + kEntrySizeOffset, entrySize);
  b[kUniqueOffset] = unique ? 1 : 0;
  std::size_t n = std::min(keyExpression.size(), kMaxExpression);
  std::memset(b + kExpressionOffset, 0, kBlockSize - kExpressionOffset);
  std::memcpy(b + kExpressionOffset, keyExpression.data(), n);
}

std::uint32_t Layout::interiorReadMax() const {
  return std::min<std::uint32_t>(keysPerBlock, (kBlockSize - 8) / entrySize);
}

std::uint32_t Layout::interiorWriteMax() const {
  return std::min<std::uint32_t>(keysPerBlock - 1u, (kBlockSize - 8) / entrySize);
}

bool countFits(const std::uint8_t* b, const Layout& l) {
  std::uint32_t n = keyCount(b);
  return isLeafBlock(b) ? n <= l.leafMax() : n <= l.interiorReadMax();
}

int compareKeys(const std::uint8_t* a, const std::uint8_t* b, std::size_t n, bool numeric) {
  if (!numeric) return std::memcmp(a, b, n);
  std::uint64_t ua = std::uint64_t{getU32(a)} | std::uint64_t{getU32(a + 4)} << 32;
  std::uint64_t ub = std::uint64_t{getU32(b)} | std::uint64_t{getU32(b + 4)} << 32;
  double da = std::bit_cast<double>(ua);
  double db = std::bit_cast<double>(ub);
  return da < db ? -1 : (db < da ? 1 : 0);
}

void NodeBuffer::assign(const std::uint8_t* block) {
  std::memcpy(bytes_.data(), block, kBlockSize);
  std::memset(bytes_.data() + kBlockSize, 0, kBlockSize);
}

void NodeBuffer::openSlot(const Layout& l, std::uint32_t pos, std::uint32_t used) {
  std::uint8_t* at = bytes_.data() + l.slot(pos);
  std::memmove(at + l.entrySize, at, std::size_t{used - pos} * l.entrySize);
}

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
  std::size_t used = l.slot(count()) + (leaf ? 0 : 4);
  if (used < kBlockSize) std::memset(bytes_.data() + used, 0, kBlockSize - used);
}

}  // namespace ndx
