// Bulk loading: entries in key order become full leaves written in runs,
// then each level of interior blocks above them, then the header.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "index/ndx_codes.h"
#include "index/ndx_tree.h"

namespace ndx {
namespace {

constexpr std::size_t RunBlocks = 128;

// Appends blocks at consecutive numbers, writing them in runs.
class RunWriter {
 public:
  RunWriter(PageFile& file, std::uint32_t first) : file_(file), next_(first), runStart_(first) {
    run_.reserve(RunBlocks * BlockSize);
  }
  std::uint32_t append(const NodeBuffer& node) {
    run_.insert(run_.end(), node.data(), node.data() + BlockSize);
    std::uint32_t block = next_++;
    if (run_.size() == RunBlocks * BlockSize) flush();
    return block;
  }
  std::int16_t flush() {
    if (rc_ == code::Ok && !run_.empty())
      rc_ = file_.writeRun(runStart_, run_.data(), run_.size() / BlockSize);
    run_.clear();
    runStart_ = next_;
    return rc_;
  }
  std::uint32_t next() const { return next_; }
  std::int16_t status() const { return rc_; }

 private:
  PageFile& file_;
  std::uint32_t next_, runStart_;
  std::vector<std::uint8_t> run_;
  std::int16_t rc_ = code::Ok;
};

// One level's blocks with the greatest key under each, in memory: the
// levels above the leaves, a share of one entry in a block's fanout.
struct Level {
  std::vector<std::uint32_t> blocks;
  std::vector<std::uint8_t> maxKeys;
};

// The children of the level being built over, handed out in order: child
// i's block and the greatest key under it (valid until the next call).
using Children =
    std::function<std::int16_t(std::size_t i, std::uint32_t& block, const std::uint8_t*& maxKey)>;

Children childrenOf(const Level& level, std::size_t keyLength) {
  return [&level, keyLength](std::size_t i, std::uint32_t& block, const std::uint8_t*& maxKey) {
    block = level.blocks[i];
    maxKey = &level.maxKeys[i * keyLength];
    return code::Ok;
  };
}

// The leaves, consecutive blocks from `first`, read back from the file in
// runs for the greatest key of each, so that memory does not grow with the
// number of leaves.
class LeafReader {
 public:
  LeafReader(const PageFile& file, const Layout& layout, std::uint32_t first, std::size_t count)
      : fd_(file.fd()), layout_(layout), first_(first), count_(count) {
    run_.resize(RunBlocks * BlockSize);
  }
  std::int16_t operator()(std::size_t i, std::uint32_t& block, const std::uint8_t*& maxKey) {
    if (i < runFirst_ || i >= runFirst_ + runBlocks_) {
      runFirst_ = i;
      runBlocks_ = std::min(RunBlocks, count_ - i);
      const std::size_t bytes = runBlocks_ * BlockSize;
      const off_t offset = static_cast<off_t>(first_ + i) * static_cast<off_t>(BlockSize);
      std::size_t got = 0;
      while (got < bytes) {
        const ssize_t n =
            ::pread(fd_, run_.data() + got, bytes - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? codeOfErrno(errno, false) : code::ReadFault;
        got += static_cast<std::size_t>(n);
      }
    }
    const std::uint8_t* leaf = run_.data() + (i - runFirst_) * BlockSize;
    block = first_ + static_cast<std::uint32_t>(i);
    maxKey = keyAt(leaf, layout_, keyCount(leaf) - 1);
    return code::Ok;
  }

 private:
  int fd_;
  const Layout& layout_;
  std::uint32_t first_;
  std::size_t count_, runFirst_ = 0, runBlocks_ = 0;
  std::vector<std::uint8_t> run_;
};

// The interior blocks over `total` children: full ones, but never a last
// block with a single child (it takes one from the block before).
std::int16_t levelAbove(const Children& children, std::size_t total, const Layout& layout,
                        RunWriter& out, Level& above) {
  const std::size_t k = layout.keyLength;
  const std::size_t fanout = layout.interiorWriteMax() + 1;
  above = Level{};
  std::uint32_t block = 0;
  const std::uint8_t* maxKey = nullptr;
  for (std::size_t at = 0; at < total;) {
    std::size_t take = std::min(fanout, total - at);
    if (total - at - take == 1) --take;
    NodeBuffer inner;
    for (std::size_t c = 0; c < take; ++c) {
      if (std::int16_t rc = children(at + c, block, maxKey); rc != code::Ok) return rc;
      if (c + 1 < take)
        inner.putSlot(layout, static_cast<std::uint32_t>(c), block, 0, maxKey);
      else
        inner.setChild(layout, static_cast<std::uint32_t>(c), block);
    }
    inner.setCount(static_cast<std::uint32_t>(take - 1));
    inner.finish(layout, false);
    above.blocks.push_back(out.append(inner));
    above.maxKeys.insert(above.maxKeys.end(), maxKey, maxKey + k);
    at += take;
  }
  return code::Ok;
}

}  // namespace

std::int16_t IndexTree::bulkLoad(std::size_t count, const EntrySource& source) {
  std::int16_t rc = clear();
  if (rc != code::Ok || count == 0) return rc;
  // Block 1 is the empty root now; the first leaf replaces it, so the file
  // stays a valid (partial) index until the header names the new root.
  RunWriter out(file_, 1);
  NodeBuffer node;
  std::uint32_t n = 0;
  std::size_t leaves = 0;
  const std::uint8_t* key;
  std::uint32_t record;
  auto closeLeaf = [&] {
    node.setCount(n);
    node.finish(layout_, true);
    out.append(node);
    ++leaves;
    n = 0;
  };
  for (std::size_t i = 0; i < count && source(key, record); ++i) {
    node.putSlot(layout_, n++, 0, record, key);
    if (n == layout_.leafMax()) closeLeaf();
  }
  if (n > 0) closeLeaf();
  if ((rc = out.flush()) != code::Ok || leaves == 0) return rc;
  Level level;
  std::uint32_t root = 1;  // a single leaf
  if (leaves > 1) {
    LeafReader reader(file_, layout_, 1, leaves);
    rc = levelAbove(std::ref(reader), leaves, layout_, out, level);
    while (rc == code::Ok && level.blocks.size() > 1) {
      Level below = std::move(level);
      rc = levelAbove(childrenOf(below, layout_.keyLength), below.blocks.size(), layout_, out,
                      level);
    }
    if (rc != code::Ok) return rc;
    root = level.blocks.front();
  }
  if ((rc = out.flush()) != code::Ok) return rc;
  rc = writeHeader(root, out.next());
  if (rc == code::Ok) rc = file_.truncate(out.next());
  return rc;
}

}  // namespace ndx
