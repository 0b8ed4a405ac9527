// IndexTree: the B-tree of one open NDX file.
//
// Finds, steps through, inserts and removes entries, empties the index and
// loads it in bulk. Every change reaches the file before the call returns.
// Inserts and removals are ordered so that after each single block write the
// file holds a sound tree with every entry it held before the call (less the
// one being removed), and a header that matches its blocks:
// - an insert without a split writes its leaf once;
// - a split writes both halves of every block that splits into blocks the
//   tree does not refer to (a leaf growing at the far right end keeps its
//   place: its left half is the block as it stands), then the header's block
//   count when it grows, then the one write that links them in: the parent
//   that takes the new separator, or the header naming a new root;
// - a removal writes its leaf (or the parent that drops an emptied leaf, or
//   the header handing the root to the remaining child), then lowers the
//   bounds above it, which may stay too high without harm.
// Blocks a change unlinks are taken again by later splits of the same handle;
// after close they stay unused until a rebuild (NDX files have no free list).
//
// Each block read is checked (block number in range, key count that fits,
// no block twice on one path, depth and visit limits), so a corrupt file
// gives code 120 instead of a crash or an endless walk.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "index/ndx_codes.h"
#include "index/ndx_format.h"
#include "index/ndx_page_file.h"

namespace ndx {

struct TreeOptions {
  std::size_t cachePages = DefaultCachePages;
  WriteHook beforeWrite;
  WriteFault failWrite = {};
};

// Hands out the entries of a bulk load one at a time, in key order; returns
// false when there are no more.
using EntrySource = std::function<bool(const std::uint8_t*& key, std::uint32_t& record)>;

class IndexTree {
 public:
  // Opens the index in `fd` (taken over, closed on failure too): checks the
  // header, the file size and the root block. 0, 120 or a file error code.
  static std::int16_t open(int fd, const TreeOptions& options, std::unique_ptr<IndexTree>& out);
  // Writes an empty index with `header`'s sizes into `fd` (taken over).
  static std::int16_t create(int fd, NdxHeader header, const TreeOptions& options,
                             std::unique_ptr<IndexTree>& out);

  const NdxHeader& header() const { return header_; }
  int fd() const { return file_.fd(); }
  std::int16_t close() { return file_.close(); }

  // Inserts after all equal keys; 124 for an equal key in a unique index.
  std::int16_t insert(const std::uint8_t* key, std::uint32_t record);
  // Removes the first entry, in key order, with this key and record; 122
  // when there is none.
  std::int16_t erase(const std::uint8_t* key, std::uint32_t record);
  // Leaves an empty index: root block 1, two blocks.
  std::int16_t clear();
  // Empties the index, then writes `count` entries from `source` (in key
  // order, checked by the caller) bottom-up into full blocks. Not kept whole
  // when cut: the file then holds a sound index with the old entries, none,
  // or the first leaf of the new ones.
  std::int16_t bulkLoad(std::size_t count, const EntrySource& source);

  // The cursor. Each sets `key` (key-length bytes) and `record` on success
  // and leaves the position unchanged on codes other than 123.
  std::int16_t first(std::string& key, std::uint32_t& record);
  std::int16_t last(std::string& key, std::uint32_t& record);
  // A step inside the cursor's leaf, the most of any walk, is done here;
  // the others by nextOut and previousOut.
  std::int16_t next(std::string& key, std::uint32_t& record) {
    if (where_ == Where::OnEntry && cursor_.leafStep().index + 1 < cursor_.leafCount) {
      ++cursor_.leafStep().index;
      emit(cursor_, key, record);
      return code::Ok;
    }
    return nextOut(key, record);
  }
  std::int16_t previous(std::string& key, std::uint32_t& record) {
    if (where_ == Where::OnEntry && cursor_.leafStep().index > 0) {
      --cursor_.leafStep().index;
      emit(cursor_, key, record);
      return code::Ok;
    }
    return previousOut(key, record);
  }
  std::int16_t current(std::string& key, std::uint32_t& record);
  // The first entry whose leading `length` bytes equal `key` (1 to the key
  // length bytes): 0, or 122 with the position unchanged.
  std::int16_t find(const std::uint8_t* key, std::size_t length, std::string& outKey,
                    std::uint32_t& record);

 private:
  IndexTree(int fd, NdxHeader header, const TreeOptions& options);

  struct Step {
    std::uint32_t block;
    std::uint32_t index;  // entry in a leaf, child in an interior block
  };
  // The path from the root to one leaf entry, and a copy of that leaf.
  struct Position {
    std::array<Step, MaxDepth> steps;
    int depth = 0;
    Block leaf;
    std::uint32_t leafCount = 0;
    Step& leafStep() { return steps[depth - 1]; }
  };
  enum class Where { BeforeFirst, OnEntry, AfterLast };
  enum class Aim { Leftmost, Rightmost, Lower, Upper };
  struct Target {
    Aim aim;
    const std::uint8_t* key = nullptr;
    std::size_t length = 0;
  };

  // Reads a tree block and checks its number and key count. `direction`
  // (+1, -1) says that a walk steps in key order through the blocks of
  // level `level`, so that a run of the blocks after it may come along.
  std::int16_t load(std::uint32_t block, const std::uint8_t*& data, int direction = 0,
                    int level = 0);
  std::uint32_t choose(const std::uint8_t* b, bool leaf, const Target& t) const;
  // Goes down from `start` to a leaf along `t`; `direction` as for load,
  // given by a step to the next leaf.
  std::int16_t descend(Position& p, std::uint32_t start, const Target& t, long long& budget,
                       int direction = 0);
  std::int16_t stepLeaf(Position& p, int direction, long long& budget);
  std::int16_t edge(Position& p, bool leftmost);
  std::int16_t lowerBound(Position& p, const std::uint8_t* key, std::size_t length);
  long long visitBudget() const;
  // Sets `key` and `record` from the entry `p` is on.
  void emit(const Position& p, std::string& key, std::uint32_t& record) const {
    const std::uint32_t i = p.steps[p.depth - 1].index;
    const std::uint8_t* bytes = keyAt(p.leaf.data(), layout_, i);
    // A walk hands out key after key of one length: copying over the last
    // one costs far less than a general assign.
    if (key.size() == layout_.keyLength)
      copyKey(reinterpret_cast<std::uint8_t*>(key.data()), bytes, layout_.keyLength);
    else
      key.assign(reinterpret_cast<const char*>(bytes), layout_.keyLength);
    record = recordAt(p.leaf.data(), layout_, i);
  }
  static void copyKey(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
    if (n >= 8 && n <= 16) {  // two fixed copies that may overlap, no call
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else {
      std::memcpy(to, from, n);
    }
  }
  std::int16_t nextOut(std::string& key, std::uint32_t& record);
  std::int16_t previousOut(std::string& key, std::uint32_t& record);
  std::int16_t land(Position& p, Where where, std::string& key, std::uint32_t& record);
  std::int16_t stepCursor(int direction, std::string& key, std::uint32_t& record);

  // Writes the header with this root and block count; header_ follows only
  // when the write succeeded.
  std::int16_t writeHeader(std::uint32_t root, std::uint32_t blockCount);
  std::int16_t writeNode(std::uint32_t block, NodeBuffer& node, bool leaf);
  struct PendingWrite;
  struct SplitPlan;
  bool takeBlock(SplitPlan& plan, std::uint32_t& block) const;
  std::int16_t splitAndWrite(const Position& p, NodeBuffer& leaf);
  std::int16_t commitSplit(SplitPlan& plan);
  void splitNode(NodeBuffer& left, NodeBuffer& right, bool leaf, bool atEnd,
                 std::uint8_t* separator) const;
  std::int16_t rightmost(const Position& p, int level, bool& result);
  std::int16_t removeAt(Position& p);
  std::int16_t removeEmptyLeaf(Position& p, NodeBuffer& emptyLeaf);
  std::int16_t refreshBound(const Position& p, int level, const std::uint8_t* newMax);
  void keepSpare(std::uint32_t block) {
    if (spare_.size() < MaxSpare) spare_.push_back(block);
  }

  NdxHeader header_;
  Layout layout_;
  PageFile file_;
  Position cursor_;
  Where where_ = Where::BeforeFirst;
  // Blocks this handle unlinked from the tree (the old places of split
  // blocks, emptied leaves, a root that fell away), at most MaxSpare so that
  // memory stays bounded. Nothing in the file refers to them, so a split may
  // write into them before it links them in. Lost at close; a rebuild
  // reclaims them.
  static constexpr std::size_t MaxSpare = 1024;
  std::vector<std::uint32_t> spare_;
  // Leaf changes of the cursor since it was last placed, forward minus back.
  // A sound tree has fewer leaves than blocks; more means blocks shared by
  // several parents, which would make a walk endless.
  long long leafDrift_ = 0;
};

}  // namespace ndx
