// Removing an entry. Blocks never merge: an emptied leaf leaves its parent
// when the parent keeps at least one key, and a root with two children of
// which one empties hands the root to the other. Otherwise the empty leaf
// stays, so every interior block keeps one key or more and all leaves stay
// at one depth. Each removal takes the entry out in one write; blocks it
// unlinks become spare for later splits.
#include <cstring>

#include "index/ndx_codes.h"
#include "index/ndx_tree.h"

namespace ndx {

std::int16_t IndexTree::erase(const std::uint8_t* key, std::uint32_t record) {
  Position p;
  std::int16_t rc = lowerBound(p, key, layout_.keyLength);
  if (rc == code::EndOfIndex) return code::NotFound;
  if (rc != code::Ok) return rc;
  long long budget = visitBudget();
  for (;;) {
    std::uint32_t i = p.leafStep().index;
    const std::uint8_t* found = keyAt(p.leaf.data(), layout_, i);
    if (compareKeys(found, key, layout_.keyLength, layout_.numeric) != 0) return code::NotFound;
    if (recordAt(p.leaf.data(), layout_, i) == record) return removeAt(p);
    if (i + 1 < p.leafCount) {
      ++p.leafStep().index;
      continue;
    }
    rc = stepLeaf(p, 1, budget);
    if (rc == code::EndOfIndex) return code::NotFound;
    if (rc != code::Ok) return rc;
  }
}

std::int16_t IndexTree::removeAt(Position& p) {
  where_ = Where::BeforeFirst;  // the blocks the cursor copied may change
  NodeBuffer leaf(p.leaf.data());
  std::uint32_t n = p.leafCount, i = p.leafStep().index;
  leaf.closeSlot(layout_, i, n);
  leaf.setCount(n - 1);
  if (n == 1 && p.depth > 1) return removeEmptyLeaf(p, leaf);
  std::int16_t rc = writeNode(p.leafStep().block, leaf, true);
  if (rc != code::Ok || n == 1 || i != n - 1) return rc;
  // The leaf's greatest key went: lower the bound above it to the new one.
  return refreshBound(p, p.depth - 1, keyAt(leaf.data(), layout_, n - 2));
}

std::int16_t IndexTree::removeEmptyLeaf(Position& p, NodeBuffer& emptyLeaf) {
  int level = p.depth - 2;
  const Step& up = p.steps[level];
  const std::uint8_t* b;
  std::int16_t rc = load(up.block, b);
  if (rc != code::Ok) return rc;
  NodeBuffer parent(b);
  std::uint32_t n = parent.count(), i = up.index;
  if (isLeafBlock(b) || i > n) return code::BadIndex;
  if (n >= 2) {
    std::uint8_t newMax[MaxKeyLength];
    bool wasLast = i == n;
    if (wasLast) {
      // Child n goes; child n-1 becomes the last one and its key moves up.
      std::memcpy(newMax, keyAt(b, layout_, n - 1), layout_.keyLength);
    } else {
      parent.closeSlot(layout_, i, n + 1);
    }
    parent.setCount(n - 1);
    rc = writeNode(up.block, parent, false);
    if (rc != code::Ok) return rc;
    keepSpare(p.leafStep().block);
    return wasLast ? refreshBound(p, level, newMax) : code::Ok;
  }
  if (level == 0) {
    std::uint32_t oldRoot = header_.rootBlock;
    rc = writeHeader(childAt(b, layout_, 1 - i), header_.blockCount);
    if (rc != code::Ok) return rc;
    keepSpare(oldRoot);
    keepSpare(p.leafStep().block);
    return code::Ok;
  }
  return writeNode(p.leafStep().block, emptyLeaf, true);
}

// The subtree under p.steps[level] now ends with `newMax`: write it into the
// nearest block above that bounds this subtree with a key.
std::int16_t IndexTree::refreshBound(const Position& p, int level, const std::uint8_t* newMax) {
  for (int a = level - 1; a >= 0; --a) {
    const std::uint8_t* b;
    std::int16_t rc = load(p.steps[a].block, b);
    if (rc != code::Ok) return rc;
    std::uint32_t idx = p.steps[a].index;
    if (isLeafBlock(b) || idx > keyCount(b)) return code::BadIndex;
    if (idx < keyCount(b)) {
      NodeBuffer node(b);
      node.setKey(layout_, idx, newMax);
      return writeNode(p.steps[a].block, node, false);
    }
  }
  return code::Ok;
}

}  // namespace ndx
