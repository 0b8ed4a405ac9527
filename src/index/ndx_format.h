// The NDX index file layout: header block, tree blocks and their encodings.
//
// An NDX file is a sequence of 512-byte blocks; block n lies at offset
// n * 512 and is always read and written whole. All numbers little-endian.
//
// Header, block 0:
//   offset  width  meaning
//   0       4      root block number
//   4       4      block count: blocks 0 to count-1 are in use, a new one is `count`
//   8       4      reserved (kept as found; 0 in new files)
//   12      2      key length in bytes (1 to 100)
//   14      2      keys per block: the most entries a leaf holds
//   16      2      key type: 0 character, 1 numeric (an 8-byte IEEE double)
//   18      2      entry size: key length + 8 rounded up to a multiple of 4
//   20      3      reserved
//   23      1      unique flag: non-zero refuses equal keys
//   24      488    key expression, ended by a 0 byte (at most 100 characters)
//
// Tree block, blocks 1 to count-1:
//   0       4      n: the number of keys in the block
//   4       ...    slots of `entry size` bytes:
//                    +0  4  child block number (0 in a leaf)
//                    +4  4  record number (0 in an interior block)
//                    +8  .. key bytes, then 0 padding to the entry size
// A leaf holds n entries. An interior block holds n keys and n+1 children:
// slot i < n carries child i and key i, the greatest key of child i's subtree
// (an upper bound after some deletes); slot n carries only child n (4 bytes),
// for the keys above key n-1. Keys ascend as unsigned bytes (numeric keys by
// value); equal keys keep the order in which they were added.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/bytes.h"

namespace ndx {

inline constexpr std::size_t BlockSize = 512;
inline constexpr std::size_t MaxKeyLength = 100;
inline constexpr std::size_t MaxExpression = 100;
// Deeper than any tree of 2^32 blocks can be; guards walks over hostile files.
inline constexpr int MaxDepth = 40;
// The `kind` reported by open: a dBASE III NDX file, the only kind handled.
inline constexpr int KindNdx = 1;
inline constexpr std::uint16_t KeyCharacter = 0;
inline constexpr std::uint16_t KeyNumeric = 1;

using Block = std::array<std::uint8_t, BlockSize>;

// The little-endian helpers of every stored format.
using base::getU16;
using base::getU32;
using base::putU16;
using base::putU32;

// The entry size and keys per block a new index of this key length gets.
std::uint16_t entrySizeFor(std::size_t keyLength);
std::uint16_t keysPerBlockFor(std::uint16_t entrySize);

struct NdxHeader {
  std::uint32_t rootBlock = 1;
  std::uint32_t blockCount = 2;
  std::uint16_t keyLength = 0;
  std::uint16_t keysPerBlock = 0;
  std::uint16_t keyType = KeyCharacter;
  std::uint16_t entrySize = 0;
  bool unique = false;
  std::string keyExpression;
  Block raw{};  // the block as last read or written; bytes not named above are kept

  // A header for a new, empty index (root block 1, two blocks).
  static NdxHeader fresh(std::size_t keyLength, std::uint16_t keyType, bool unique,
                         const std::string& expression);
  // Decodes block 0. Returns "" when the layout checks pass (sizes that fit a
  // block, root inside the blocks), else the first fault as text.
  static std::string decode(const Block& block, NdxHeader& out);
  // Writes the fields into `raw`.
  void encode();
};

// The sizes of one index, as its header states them.
struct Layout {
  std::uint16_t keyLength = 0;
  std::uint16_t entrySize = 0;
  std::uint16_t keysPerBlock = 0;
  bool numeric = false;

  Layout() = default;
  explicit Layout(const NdxHeader& h)
      : keyLength(h.keyLength),
        entrySize(h.entrySize),
        keysPerBlock(h.keysPerBlock),
        numeric(h.keyType == KeyNumeric) {}

  std::size_t slot(std::uint32_t i) const { return 4 + std::size_t{i} * entrySize; }
  std::uint32_t leafMax() const { return keysPerBlock; }
  // Interior blocks need room for the trailing child; files from elsewhere
  // may fill them up to the leaf count, ours stop one key short.
  std::uint32_t interiorReadMax() const;
  std::uint32_t interiorWriteMax() const;
};

// Read access to a block that passed the count check of its kind.
inline std::uint32_t keyCount(const std::uint8_t* b) { return getU32(b); }
inline bool isLeafBlock(const std::uint8_t* b) { return getU32(b) == 0 || getU32(b + 4) == 0; }
inline std::uint32_t childAt(const std::uint8_t* b, const Layout& l, std::uint32_t i) {
  return getU32(b + l.slot(i));
}
inline std::uint32_t recordAt(const std::uint8_t* b, const Layout& l, std::uint32_t i) {
  return getU32(b + l.slot(i) + 4);
}
inline const std::uint8_t* keyAt(const std::uint8_t* b, const Layout& l, std::uint32_t i) {
  return b + l.slot(i) + 8;
}
// Whether the block's key count fits a block of its kind.
bool countFits(const std::uint8_t* b, const Layout& l);

// Orders two keys: negative, 0 or positive. Character keys compare their
// first `n` bytes unsigned; numeric keys (n is 8) compare as doubles.
int compareKeys(const std::uint8_t* a, const std::uint8_t* b, std::size_t n, bool numeric);

// A block being changed: room for one slot beyond a full block, so an entry
// can be inserted before the block is split.
class NodeBuffer {
 public:
  NodeBuffer() { bytes_.fill(0); }
  explicit NodeBuffer(const std::uint8_t* block) { assign(block); }
  void assign(const std::uint8_t* block);

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint32_t count() const { return getU32(bytes_.data()); }
  void setCount(std::uint32_t n) { putU32(bytes_.data(), n); }

  // Shifts slots [pos, used) one slot right, or [pos+1, used) one slot left.
  void openSlot(const Layout& l, std::uint32_t pos, std::uint32_t used);
  void closeSlot(const Layout& l, std::uint32_t pos, std::uint32_t used);
  // Fills slot i; a null key writes zero key bytes.
  void putSlot(const Layout& l, std::uint32_t i, std::uint32_t child, std::uint32_t record,
               const std::uint8_t* key);
  void setChild(const Layout& l, std::uint32_t i, std::uint32_t child) {
    putU32(bytes_.data() + l.slot(i), child);
  }
  void setKey(const Layout& l, std::uint32_t i, const std::uint8_t* key);
  // Copies `n` slots starting at `from` of `src` into slots 0.. of this buffer.
  void copySlots(const Layout& l, const NodeBuffer& src, std::uint32_t from, std::uint32_t n);
  // Zeroes every byte after the used part of the first 512, so no stale
  // record number or key is left where another reader might look.
  void finish(const Layout& l, bool leaf);

 private:
  std::array<std::uint8_t, 2 * BlockSize> bytes_;
};

}  // namespace ndx
