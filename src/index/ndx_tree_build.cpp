// Bulk loading: entries in key order become full leaves written in runs,
// then each level of interior blocks above them, then the header.
#include <algorithm>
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

// One level's blocks with the greatest key under each.
struct Level {
  std::vector<std::uint32_t> blocks;
  std::vector<std::uint8_t> maxKeys;
};

// The interior blocks over `level`: full ones, but never a last block with
// a single child (it takes one from the block before).
Level levelAbove(const Level& level, const Layout& layout, RunWriter& out) {
  const std::size_t k = layout.keyLength;
  const std::size_t fanout = layout.interiorWriteMax() + 1;
  const std::size_t total = level.blocks.size();
  Level above;
  for (std::size_t at = 0; at < total;) {
    std::size_t take = std::min(fanout, total - at);
    if (total - at - take == 1) --take;
    NodeBuffer inner;
    for (std::size_t c = 0; c + 1 < take; ++c) {
      inner.putSlot(layout, static_cast<std::uint32_t>(c), level.blocks[at + c], 0,
                    &level.maxKeys[(at + c) * k]);
    }
    inner.setChild(layout, static_cast<std::uint32_t>(take - 1), level.blocks[at + take - 1]);
    inner.setCount(static_cast<std::uint32_t>(take - 1));
    inner.finish(layout, false);
    above.blocks.push_back(out.append(inner));
    const std::uint8_t* last = &level.maxKeys[(at + take - 1) * k];
    above.maxKeys.insert(above.maxKeys.end(), last, last + k);
    at += take;
  }
  return above;
}

}  // namespace

std::int16_t IndexTree::bulkLoad(std::size_t count, const EntrySource& source) {
  std::int16_t rc = clear();
  if (rc != code::Ok || count == 0) return rc;
  // Block 1 is the empty root now; the first leaf replaces it, so the file
  // stays a valid (partial) index until the header names the new root.
  RunWriter out(file_, 1);
  Level level;
  const std::size_t k = layout_.keyLength;
  NodeBuffer node;
  std::uint32_t n = 0;
  const std::uint8_t* key;
  std::uint32_t record;
  auto closeLeaf = [&] {
    node.setCount(n);
    node.finish(layout_, true);
    level.blocks.push_back(out.append(node));
    const std::uint8_t* last = keyAt(node.data(), layout_, n - 1);
    level.maxKeys.insert(level.maxKeys.end(), last, last + k);
    n = 0;
  };
  for (std::size_t i = 0; i < count && source(key, record); ++i) {
    node.putSlot(layout_, n++, 0, record, key);
    if (n == layout_.leafMax()) closeLeaf();
  }
  if (n > 0) closeLeaf();
  if (level.blocks.empty()) return out.flush();
  while (level.blocks.size() > 1) level = levelAbove(level, layout_, out);
  if ((rc = out.flush()) != code::Ok) return rc;
  rc = writeHeader(level.blocks.front(), out.next());
  if (rc == code::Ok) rc = file_.truncate(out.next());
  return rc;
}

}  // namespace ndx
