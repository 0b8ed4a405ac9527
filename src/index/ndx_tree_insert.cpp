// Inserting an entry, splitting full blocks from the leaf up.
#include <cstring>
#include <optional>
#include <vector>

#include "index/ndx_codes.h"
#include "index/ndx_tree.h"

namespace ndx {

struct IndexTree::PendingWrite {
  std::uint32_t block;
  NodeBuffer node;
  bool leaf;
};

std::int16_t IndexTree::insert(const std::uint8_t* key, std::uint32_t record) {
  Position p;
  std::int16_t rc;
  if (header_.unique) {
    rc = lowerBound(p, key, layout_.keyLength);
    if (rc == code::Ok) {
      const std::uint8_t* found = keyAt(p.leaf.data(), layout_, p.leafStep().index);
      if (compareKeys(found, key, layout_.keyLength, layout_.numeric) == 0)
        return code::DuplicateKey;
    } else if (rc != code::EndOfIndex) {
      return rc;
    }
  }
  where_ = Where::BeforeFirst;  // the blocks the cursor copied may change
  long long budget = visitBudget();
  p.depth = 0;
  rc = descend(p, header_.rootBlock, Target{Aim::Upper, key, layout_.keyLength}, budget);
  if (rc != code::Ok) return rc;
  NodeBuffer leaf(p.leaf.data());
  std::uint32_t pos = p.leafStep().index;
  leaf.openSlot(layout_, pos, p.leafCount);
  leaf.putSlot(layout_, pos, 0, record, key);
  leaf.setCount(p.leafCount + 1);
  if (leaf.count() <= layout_.leafMax()) return writeNode(p.leafStep().block, leaf, true);
  return splitAndWrite(p, leaf);
}

// Whether every step above `level` takes the last child: the node at `level`
// then holds the greatest keys of the whole index.
std::int16_t IndexTree::rightmost(const Position& p, int level, bool& result) {
  result = true;
  for (int d = 0; d < level && result; ++d) {
    const std::uint8_t* b;
    std::int16_t rc = load(p.steps[d].block, b);
    if (rc != code::Ok) return rc;
    result = p.steps[d].index == keyCount(b);
  }
  return code::Ok;
}

// Splits the over-full `left` in two. A leaf keeps its first half, an
// interior block its first keys with the next key moving up as `separator`.
// Growth at the far right end (keys added in ascending order) leaves the left
// block full, as a rebuild would.
void IndexTree::splitNode(NodeBuffer& left, NodeBuffer& right, bool leaf, bool atEnd,
                          std::uint8_t* separator) const {
  std::uint32_t m = left.count();
  if (leaf) {
    std::uint32_t a = atEnd ? m - 1 : (m + 1) / 2;
    right.copySlots(layout_, left, a, m - a);
    right.setCount(m - a);
    left.setCount(a);
    std::memcpy(separator, keyAt(left.data(), layout_, a - 1), layout_.keyLength);
    return;
  }
  std::uint32_t a = atEnd ? m - 2 : m / 2;
  std::memcpy(separator, keyAt(left.data(), layout_, a), layout_.keyLength);
  right.copySlots(layout_, left, a + 1, m - a);  // keys a+1 .. m-1 and the last child
  right.setCount(m - a - 1);
  left.setCount(a);  // slot a keeps only its child
}

// A split in the making: the blocks it writes before the tree refers to
// them, and the one write that then links them in (the parent, or the
// header when the root changes).
struct IndexTree::SplitPlan {
  std::vector<PendingWrite> fresh;
  std::vector<std::uint32_t> unlinked;  // blocks the tree no longer refers to after the switch
  std::size_t spareLeft;                // spare_ entries not taken
  std::uint32_t blockCount;
  std::uint32_t root;
  std::optional<PendingWrite> parent;
};

// A block no one refers to: a spare one first, else one past the end.
bool IndexTree::takeBlock(SplitPlan& plan, std::uint32_t& block) const {
  if (plan.spareLeft > 0) {
    block = spare_[--plan.spareLeft];
    return true;
  }
  if (plan.blockCount == UINT32_MAX) return false;
  block = plan.blockCount++;
  return true;
}

// Both halves of every block that splits go to blocks the tree does not
// refer to yet, so the tree on disk stays as it was until the one write of
// commitSplit links them in. Only a leaf that grows at the far right end
// stays where it is: its left half is the block as it stands.
std::int16_t IndexTree::splitAndWrite(const Position& p, NodeBuffer& overfull) {
  SplitPlan plan{{}, {}, spare_.size(), header_.blockCount, header_.rootBlock, std::nullopt};
  std::uint8_t separator[MaxKeyLength];
  NodeBuffer cur = overfull;
  bool leaf = true;
  bool atEndOfBlock = p.steps[p.depth - 1].index + 1 == cur.count();
  for (int level = p.depth - 1;; --level) {
    bool atEnd = false;
    std::int16_t rc = rightmost(p, level, atEnd);
    if (rc != code::Ok) return rc;
    const bool growsAtEnd = atEnd && atEndOfBlock;
    NodeBuffer right;
    splitNode(cur, right, leaf, growsAtEnd, separator);
    std::uint32_t oldBlock = p.steps[level].block, leftBlock = oldBlock, rightBlock;
    if (!(leaf && growsAtEnd)) {
      if (!takeBlock(plan, leftBlock)) return code::BadIndex;
      plan.fresh.push_back({leftBlock, cur, leaf});
      plan.unlinked.push_back(oldBlock);
    }
    if (!takeBlock(plan, rightBlock)) return code::BadIndex;
    plan.fresh.push_back({rightBlock, right, leaf});
    if (level == 0) {
      NodeBuffer top;
      top.putSlot(layout_, 0, leftBlock, 0, separator);
      top.setChild(layout_, 1, rightBlock);
      top.setCount(1);
      if (!takeBlock(plan, plan.root)) return code::BadIndex;
      plan.fresh.push_back({plan.root, top, false});
      break;
    }
    const std::uint8_t* b;
    rc = load(p.steps[level - 1].block, b);
    if (rc != code::Ok) return rc;
    NodeBuffer parent(b);
    std::uint32_t n = parent.count(), i = p.steps[level - 1].index;
    if (isLeafBlock(b) || i > n) return code::BadIndex;
    parent.openSlot(layout_, i, n + 1);
    parent.putSlot(layout_, i, leftBlock, 0, separator);
    parent.setChild(layout_, i + 1, rightBlock);
    parent.setCount(n + 1);
    if (n + 1 <= layout_.interiorWriteMax()) {
      plan.parent = PendingWrite{p.steps[level - 1].block, parent, false};
      break;
    }
    cur = parent;
    leaf = false;
    atEndOfBlock = i == n;
  }
  return commitSplit(plan);
}

// The new blocks, then the header's block count when it grows, then the
// switch: the parent, or the header naming the new root. Until the switch
// the tree on disk is the one before the insert; after it, the one after.
std::int16_t IndexTree::commitSplit(SplitPlan& plan) {
  for (PendingWrite& w : plan.fresh) {
    if (std::int16_t rc = writeNode(w.block, w.node, w.leaf); rc != code::Ok) return rc;
  }
  std::int16_t rc;
  if (plan.parent) {
    if (plan.blockCount != header_.blockCount) {
      rc = writeHeader(header_.rootBlock, plan.blockCount);
      if (rc != code::Ok) return rc;
    }
    rc = writeNode(plan.parent->block, plan.parent->node, false);
  } else {
    rc = writeHeader(plan.root, plan.blockCount);
  }
  // After a failed switch the file may refer to the blocks taken; they are
  // never handed out again, and the old ones are kept.
  spare_.resize(plan.spareLeft);
  if (rc != code::Ok) return rc;
  for (std::uint32_t block : plan.unlinked) keepSpare(block);
  return code::Ok;
}

}  // namespace ndx
