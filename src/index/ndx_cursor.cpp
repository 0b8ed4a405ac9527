// The cursor of an open index: First, Last, Next, Previous, Find, Current.
//
// Stepping inside the current leaf works on the cursor's copy of it; only a
// step to another leaf reads blocks, climbing the remembered path.
#include <algorithm>
#include <cstring>

#include "index/ndx_codes.h"
#include "index/ndx_tree.h"

namespace ndx {

std::int16_t IndexTree::land(Position& p, Where where, std::string& key, std::uint32_t& record) {
  cursor_ = p;
  where_ = where;
  leafDrift_ = 0;
  emit(cursor_, key, record);
  return code::Ok;
}

std::int16_t IndexTree::edge(Position& p, bool leftmost) {
  long long budget = visitBudget();
  p.depth = 0;
  Target aim{leftmost ? Aim::Leftmost : Aim::Rightmost};
  std::int16_t rc = descend(p, header_.rootBlock, aim, budget);
  if (rc != code::Ok || p.leafCount > 0) return rc;
  return stepLeaf(p, leftmost ? 1 : -1, budget);
}

std::int16_t IndexTree::lowerBound(Position& p, const std::uint8_t* key, std::size_t length) {
  long long budget = visitBudget();
  p.depth = 0;
  std::int16_t rc = descend(p, header_.rootBlock, Target{Aim::Lower, key, length}, budget);
  if (rc != code::Ok) return rc;
  // A separator may only bound its child from above, so the first key at
  // or above the target can sit at the start of a later leaf.
  if (p.leafStep().index < p.leafCount) return code::Ok;
  return stepLeaf(p, 1, budget);
}

std::int16_t IndexTree::first(std::string& key, std::uint32_t& record) {
  Position p;
  std::int16_t rc = edge(p, true);
  return rc == code::Ok ? land(p, Where::OnEntry, key, record) : rc;
}

std::int16_t IndexTree::last(std::string& key, std::uint32_t& record) {
  Position p;
  std::int16_t rc = edge(p, false);
  return rc == code::Ok ? land(p, Where::OnEntry, key, record) : rc;
}

// Steps the cursor to the next leaf in place; on a failure other than 123
// the path is put back and the leaf read again.
std::int16_t IndexTree::stepCursor(int direction, std::string& key, std::uint32_t& record) {
  long long drift = leafDrift_ + direction;
  if (drift > static_cast<long long>(header_.blockCount) ||
      -drift > static_cast<long long>(header_.blockCount))
    return code::BadIndex;
  const int depth = cursor_.depth;
  std::array<Step, MaxDepth> saved;
  std::copy_n(cursor_.steps.begin(), depth, saved.begin());
  long long budget = visitBudget();
  std::int16_t rc = stepLeaf(cursor_, direction, budget);
  if (rc == code::Ok) {
    leafDrift_ = drift;
    emit(cursor_, key, record);
    return code::Ok;
  }
  if (rc == code::EndOfIndex) {
    where_ = direction > 0 ? Where::AfterLast : Where::BeforeFirst;
    return rc;
  }
  std::copy_n(saved.begin(), depth, cursor_.steps.begin());
  cursor_.depth = depth;
  const std::uint8_t* leaf;
  if (load(cursor_.leafStep().block, leaf) == code::Ok && isLeafBlock(leaf) &&
      keyCount(leaf) == cursor_.leafCount) {
    std::memcpy(cursor_.leaf.data(), leaf, BlockSize);
  } else {
    where_ = Where::BeforeFirst;
  }
  return rc;
}

std::int16_t IndexTree::nextOut(std::string& key, std::uint32_t& record) {
  if (where_ == Where::AfterLast) return code::EndOfIndex;
  if (where_ == Where::BeforeFirst) {
    std::int16_t rc = first(key, record);
    if (rc == code::EndOfIndex) where_ = Where::AfterLast;
    return rc;
  }
  return stepCursor(1, key, record);  // on the leaf's last entry
}

std::int16_t IndexTree::previousOut(std::string& key, std::uint32_t& record) {
  if (where_ == Where::BeforeFirst) return code::EndOfIndex;
  if (where_ == Where::AfterLast) {
    std::int16_t rc = last(key, record);
    if (rc == code::EndOfIndex) where_ = Where::BeforeFirst;
    return rc;
  }
  return stepCursor(-1, key, record);  // on the leaf's first entry
}

std::int16_t IndexTree::current(std::string& key, std::uint32_t& record) {
  if (where_ != Where::OnEntry) return code::EndOfIndex;
  emit(cursor_, key, record);
  return code::Ok;
}

std::int16_t IndexTree::find(const std::uint8_t* key, std::size_t length, std::string& outKey,
                             std::uint32_t& record) {
  Position p;
  std::int16_t rc = lowerBound(p, key, length);
  if (rc == code::EndOfIndex) return code::NotFound;
  if (rc != code::Ok) return rc;
  const std::uint8_t* found = keyAt(p.leaf.data(), layout_, p.leafStep().index);
  if (compareKeys(found, key, length, layout_.numeric) != 0) return code::NotFound;
  return land(p, Where::OnEntry, outKey, record);
}

}  // namespace ndx
