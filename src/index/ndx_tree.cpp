// Opening, creating and emptying an index, and the checked reads and the
// descent that every other operation builds on.
#include "index/ndx_tree.h"

#include <cstring>

#include "index/ndx_codes.h"

namespace ndx {

IndexTree::IndexTree(int fd, NdxHeader header, const TreeOptions& options)
    : header_(std::move(header)),
      layout_(header_),
      file_(fd, options.cachePages, options.beforeWrite, options.failWrite) {}

std::int16_t IndexTree::open(int fd, const TreeOptions& options, std::unique_ptr<IndexTree>& out) {
  std::unique_ptr<IndexTree> tree(new IndexTree(fd, NdxHeader{}, options));
  Block raw;
  std::int16_t rc = tree->file_.readHeader(raw);
  if (rc != code::Ok) return rc;
  if (!NdxHeader::decode(raw, tree->header_).empty()) return code::BadIndex;
  tree->layout_ = Layout(tree->header_);
  long long size = tree->file_.size();
  if (size < static_cast<long long>(tree->header_.blockCount) * 512) return code::BadIndex;
  const std::uint8_t* root;
  if (tree->load(tree->header_.rootBlock, root) != code::Ok) return code::BadIndex;
  out = std::move(tree);
  return code::Ok;
}

std::int16_t IndexTree::create(int fd, NdxHeader header, const TreeOptions& options,
                               std::unique_ptr<IndexTree>& out) {
  header.rootBlock = 1;
  header.blockCount = 2;
  header.encode();
  std::unique_ptr<IndexTree> tree(new IndexTree(fd, std::move(header), options));
  NodeBuffer empty;
  std::int16_t rc = tree->writeNode(1, empty, true);
  if (rc == code::Ok) rc = tree->file_.write(0, tree->header_.raw.data());
  if (rc != code::Ok) return rc;
  out = std::move(tree);
  return code::Ok;
}

std::int16_t IndexTree::clear() {
  where_ = Where::BeforeFirst;
  spare_.clear();
  // Switch to an empty leaf beyond the used blocks first, so the file holds
  // a valid tree after each write, then settle on the usual two blocks.
  std::uint32_t spare = header_.blockCount;
  if (spare == UINT32_MAX) return code::BadIndex;
  NodeBuffer empty;
  std::int16_t rc = writeNode(spare, empty, true);
  if (rc == code::Ok) rc = writeHeader(spare, spare + 1);
  if (rc == code::Ok) rc = writeNode(1, empty, true);
  if (rc == code::Ok) rc = writeHeader(1, 2);
  if (rc == code::Ok) rc = file_.truncate(2);
  file_.dropCache();
  return rc;
}

std::int16_t IndexTree::writeHeader(std::uint32_t root, std::uint32_t blockCount) {
  NdxHeader next = header_;
  next.rootBlock = root;
  next.blockCount = blockCount;
  next.encode();
  std::int16_t rc = file_.write(0, next.raw.data());
  if (rc == code::Ok) header_ = std::move(next);
  return rc;
}

std::int16_t IndexTree::writeNode(std::uint32_t block, NodeBuffer& node, bool leaf) {
  node.finish(layout_, leaf);
  return file_.write(block, node.data());
}

std::int16_t IndexTree::load(std::uint32_t block, const std::uint8_t*& data, int direction,
                             int level) {
  if (block == 0 || block >= header_.blockCount) return code::BadIndex;
  std::int16_t rc =
      direction == 0 ? file_.read(block, data) : file_.readStepping(block, level, direction, data);
  if (rc != code::Ok) return rc;
  return countFits(data, layout_) ? code::Ok : code::BadIndex;
}

// A walk enters each block once and leaves it once; more visits than that
// mean blocks shared between parents.
long long IndexTree::visitBudget() const {
  return 2 * static_cast<long long>(header_.blockCount) + 4 * MaxDepth;
}

// The entry or child index a descent takes in block `b`: binary search for
// the first key at or above (Lower, a prefix compare) or above (Upper) the
// target; the block's end when there is none.
std::uint32_t IndexTree::choose(const std::uint8_t* b, bool leaf, const Target& t) const {
  std::uint32_t n = keyCount(b);
  switch (t.aim) {
    case Aim::Leftmost:
      return 0;
    case Aim::Rightmost:
      return leaf ? (n == 0 ? 0 : n - 1) : n;
    default:
      break;
  }
  std::uint32_t lo = 0, hi = n;
  while (lo < hi) {
    std::uint32_t mid = lo + (hi - lo) / 2;
    int c = compareKeys(keyAt(b, layout_, mid), t.key, t.length, layout_.numeric);
    bool below = t.aim == Aim::Lower ? c < 0 : c <= 0;
    if (below)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

std::int16_t IndexTree::descend(Position& p, std::uint32_t block, const Target& t,
                                long long& budget, int direction) {
  for (;;) {
    if (p.depth >= MaxDepth || --budget < 0) return code::BadIndex;
    for (int d = 0; d < p.depth; ++d) {
      if (p.steps[d].block == block) return code::BadIndex;  // a cycle
    }
    const std::uint8_t* b;
    std::int16_t rc = load(block, b, direction, p.depth);
    if (rc != code::Ok) return rc;
    bool leaf = isLeafBlock(b);
    std::uint32_t i = choose(b, leaf, t);
    p.steps[p.depth++] = Step{block, i};
    if (leaf) {
      std::memcpy(p.leaf.data(), b, BlockSize);
      p.leafCount = keyCount(b);
      return code::Ok;
    }
    block = childAt(b, layout_, i);
  }
}

// Moves `p` to the nearest non-empty leaf in `direction` (+1 or -1),
// positioned on its first (or last) entry; 123 when there is none.
std::int16_t IndexTree::stepLeaf(Position& p, int direction, long long& budget) {
  for (;;) {
    --p.depth;
    while (p.depth > 0) {
      Step& top = p.steps[p.depth - 1];
      const std::uint8_t* b;
      std::int16_t rc = load(top.block, b);
      if (rc != code::Ok) return rc;
      std::uint32_t n = keyCount(b);
      if (isLeafBlock(b) || top.index > n) return code::BadIndex;
      if (direction > 0 ? top.index < n : top.index > 0) {
        top.index = direction > 0 ? top.index + 1 : top.index - 1;
        // A walk wants the block after this one next: start fetching it.
        if (direction > 0 ? top.index < n : top.index > 0)
          file_.prefetch(childAt(b, layout_, direction > 0 ? top.index + 1 : top.index - 1));
        Target aim{direction > 0 ? Aim::Leftmost : Aim::Rightmost};
        rc = descend(p, childAt(b, layout_, top.index), aim, budget, direction);
        if (rc != code::Ok) return rc;
        break;
      }
      if (--budget < 0) return code::BadIndex;
      --p.depth;
    }
    if (p.depth == 0) return code::EndOfIndex;
    if (p.leafCount > 0) return code::Ok;
  }
}

}  // namespace ndx
