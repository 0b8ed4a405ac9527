/*
 * Walks an index tree depth first with an explicit stack and stops at the first fault. The header
 * comes first, since its block count, root and key layout steer everything after it. Each stack
 * item carries the key bounds its parent sets; an interior block pushes its children so that they
 * are popped from left to right, and leaves are therefore met in key order. That order lets a leaf
 * be compared with just the last key of the leaf before it, and lets its entries go straight to
 * the visitor.
 */
#include "index/ndx_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "index/ndx_block_runs.h"
#include "index/ndx_format.h"

namespace ndx {
namespace {

std::string blockName(std::uint32_t block) { return "block " + std::to_string(block); }

class Checker {
 public:
  Checker(int fd, const EntryVisitor& each) : fd_(fd), each_(each) {}

  CheckReport run() {
    report_.ok = checkHeader() && walk();
    return report_;
  }

 private:
  // Depth counts from 1 at the root. The bounds are copies of key bytes, because the parent's
  // block may have been overwritten in its buffer by the time the item is popped.
  struct Item {
    std::uint32_t block, depth, parent;
    std::string lower, upper;  // empty: unbounded
  };

  // Returns false so that a check can record its fault and give up in one statement.
  bool fail(std::string text) {
    report_.fault = std::move(text);
    return false;
  }

  bool cannotRead(std::uint32_t block, int error) {
    return fail(blockName(block) + ": cannot be read" +
                (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
  }

  bool readHeader(Block& out) {
    ssize_t got;
    do {
      got = pread(fd_, out.data(), BlockSize, 0);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(BlockSize) || cannotRead(0, got < 0 ? errno : 0);
  }

  bool checkHeader() {
    Block raw;
    if (!readHeader(raw)) return fail("header: file shorter than one block");
    std::string fault = NdxHeader::decode(raw, header_);
    if (!fault.empty()) return fail(fault);
    layout_ = Layout(header_);
    struct stat st;
    if (fstat(fd_, &st) != 0) return fail("header: file size unknown");
    // Only a file too short is a fault; bytes after the counted blocks are accepted. The cast
    // widens the count before the multiplication.
    if (st.st_size < static_cast<off_t>(header_.blockCount) * 512)
      return fail("header: " + std::to_string(header_.blockCount) + " blocks counted, file holds " +
                  std::to_string(st.st_size / 512));
    seen_.assign(header_.blockCount, false);
    return true;
  }

  std::string keyText(const std::uint8_t* key) const {
    return std::string(reinterpret_cast<const char*>(key), layout_.keyLength);
  }
  int compare(const std::uint8_t* a, const std::string& b) const {
    return compareKeys(a, reinterpret_cast<const std::uint8_t*>(b.data()), layout_.keyLength,
                       layout_.numeric);
  }

  std::string keyPlace(const Item& item, std::uint32_t i) const {
    return blockName(item.block) + " key " + std::to_string(i);
  }
  // Key i against the key before it in the block.
  int compareAt(const std::uint8_t* b, std::uint32_t i) const {
    return compareKeys(keyAt(b, layout_, i), keyAt(b, layout_, i - 1), layout_.keyLength,
                       layout_.numeric);
  }

  // Both bounds are inclusive, so keys equal to a separator may stand on either side of it.
  bool within(const Item& item, const std::uint8_t* b, std::uint32_t i) const {
    const std::uint8_t* key = keyAt(b, layout_, i);
    return (item.lower.empty() || compare(key, item.lower) >= 0) &&
           (item.upper.empty() || compare(key, item.upper) <= 0);
  }

  // Keys ascend inside the block and lie within the bounds its parent sets;
  // the first key that breaks either is reported, its order before its
  // bounds. Character keys are wholly ordered, so when the first and last
  // of the ascending keys lie within the bounds, all between them do;
  // numeric ones may hold NaN, which compares equal to anything.
  bool checkKeys(const Item& item, const std::uint8_t* b, std::uint32_t n) {
    // An empty block has no key 0 for the bounds tests below to read.
    if (n == 0) return true;
    std::uint32_t sorted = 1;  // keys 0 to sorted - 1 ascend
    while (sorted < n && compareAt(b, sorted) >= 0) ++sorted;
    // Only the ascending keys are tested against the bounds. With 5 keys where key 3 is below key
    // 2, sorted is 3: a key among 0 to 2 that is out of bounds is reported first, otherwise key 3
    // is.
    std::uint32_t outside = sorted;  // the first of those outside the bounds
    if (layout_.numeric || !within(item, b, 0) || !within(item, b, sorted - 1)) {
      outside = 0;
      while (outside < sorted && within(item, b, outside)) ++outside;
    }
    if (outside < sorted)
      return fail(keyPlace(item, outside) + ": outside the bounds set by " +
                  blockName(item.parent));
    if (sorted < n) return fail(keyPlace(item, sorted) + ": below the key before it");
    return true;
  }

  bool checkLeaf(const Item& item, const std::uint8_t* b, std::uint32_t n) {
    if (n > layout_.leafMax())
      return fail(blockName(item.block) + ": " + std::to_string(n) + " keys, a leaf holds " +
                  std::to_string(layout_.leafMax()));
    // The first leaf reached sets the depth for the others; 0 can mean "none yet" because depths
    // start at 1.
    if (leafDepth_ == 0) leafDepth_ = item.depth;
    if (item.depth != leafDepth_)
      return fail(blockName(item.block) + ": a leaf at depth " + std::to_string(item.depth) +
                  ", others at depth " + std::to_string(leafDepth_));
    for (std::uint32_t i = 0; i < n; ++i) {
      if (childAt(b, layout_, i) != 0)
        return fail(blockName(item.block) + " entry " + std::to_string(i) + ": a child in a leaf");
    }
    if (!checkKeys(item, b, n)) return false;
    // An empty leaf leaves previous_ alone, so the next leaf is compared with the last one that
    // had keys.
    if (n == 0) return true;
    // The keys ascend inside the leaf now; what is left is the step from the
    // leaf before, and equal neighbours in a unique index.
    const int order = havePrevious_ ? compare(keyAt(b, layout_, 0), previous_) : 1;
    if (order < 0) return fail(keyPlace(item, 0) + ": below the last key of the leaf before it");
    // Key 0 has no neighbour in this block, so its result against the previous leaf stands in; for
    // the very first key that is 1, which is never a duplicate.
    for (std::uint32_t i = 0; header_.unique && i < n; ++i) {
      if (i == 0 ? order == 0 : compareAt(b, i) == 0)
        return fail(keyPlace(item, i) + ": a duplicate key in a unique index");
    }
    // The next leaf may be read into the same buffer, so the key is copied out of it.
    previous_ = keyText(keyAt(b, layout_, n - 1));
    havePrevious_ = true;
    report_.entries += n;
    // Reached only after the whole leaf has passed, so the visitor gets no entry of a faulty leaf.
    for (std::uint32_t i = 0; each_ && i < n; ++i)
      each_(
          std::string_view(reinterpret_cast<const char*>(keyAt(b, layout_, i)), layout_.keyLength),
          recordAt(b, layout_, i));
    return true;
  }

  bool checkInterior(const Item& item, const std::uint8_t* b, std::uint32_t n,
                     std::vector<Item>& stack) {
    if (n > layout_.interiorReadMax())
      return fail(blockName(item.block) + ": " + std::to_string(n) +
                  " keys, an interior block holds " + std::to_string(layout_.interiorReadMax()));
    // n keys separate n + 1 children, hence the inclusive end. A child in this range is also a
    // valid index into seen_.
    for (std::uint32_t i = 0; i <= n; ++i) {
      std::uint32_t child = childAt(b, layout_, i);
      if (child == 0 || child >= header_.blockCount)
        return fail(blockName(item.block) + " child " + std::to_string(i) + ": " +
                    (child == 0 ? std::string("missing")
                                : blockName(child) + " outside 1 to " +
                                      std::to_string(header_.blockCount - 1)));
    }
    if (!checkKeys(item, b, n)) return false;
    // Pushed from right to left, so child 0 is popped first. With 2 keys, child 1 lies between key
    // 0 and key 1, while children 0 and 2 take their outer bound from this block's own. Counting
    // down inside the condition keeps the unsigned i from wrapping before the loop ends.
    for (std::uint32_t i = n + 1; i-- > 0;) {
      std::string lower = i == 0 ? item.lower : keyText(keyAt(b, layout_, i - 1));
      std::string upper = i == n ? item.upper : keyText(keyAt(b, layout_, i));
      stack.push_back(Item{childAt(b, layout_, i), item.depth + 1, item.block, lower, upper});
    }
    return true;
  }

  bool walk() {
    // The root has no bounds, so its parent number 0 never appears in a message.
    std::vector<Item> stack{Item{header_.rootBlock, 1, 0, {}, {}}};
    // Each level of the tree is met in key order, so runs are read per level.
    BlockRuns blocks(fd_, header_.blockCount);
    while (!stack.empty()) {
      Item item = std::move(stack.back());
      stack.pop_back();
      if (item.depth > static_cast<std::uint32_t>(MaxDepth))
        return fail(blockName(item.block) + ": deeper than " + std::to_string(MaxDepth));
      // Marking blocks as they are reached also ends the walk on a tree whose child numbers form a
      // loop.
      if (seen_[item.block]) return fail(blockName(item.block) + ": reached twice");
      seen_[item.block] = true;
      ++report_.blocks;
      if (item.depth > report_.depth) report_.depth = item.depth;
      const std::uint8_t* b;
      int error = 0;
      // The pointer stays good until the next read at this level, and both checks are done with
      // the block before then.
      if (!blocks.read(item.block, item.depth - 1, b, error)) return cannotRead(item.block, error);
      std::uint32_t n = keyCount(b);
      bool ok = isLeafBlock(b) ? checkLeaf(item, b, n) : checkInterior(item, b, n, stack);
      if (!ok) return false;
    }
    return true;
  }

  int fd_;
  const EntryVisitor& each_;
  NdxHeader header_;
  Layout layout_;
  CheckReport report_;
  std::vector<bool> seen_;
  std::uint32_t leafDepth_ = 0;
  std::string previous_;
  bool havePrevious_ = false;
};

}  // namespace

CheckReport checkIndexFd(int fd, const EntryVisitor& each) { return Checker(fd, each).run(); }

// A failed open gives a report with ok false and zero counts, with the system's error text after
// the path.
CheckReport checkIndexFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    CheckReport r;
    r.fault = path.string() + ": " + std::strerror(errno);
    return r;
  }
  CheckReport r = checkIndexFd(fd);  // gives no entries, so nothing throws past the close
  ::close(fd);
  return r;
}

}  // namespace ndx
