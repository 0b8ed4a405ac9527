#include "index/ndx_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "index/ndx_format.h"

namespace ndx {
namespace {

std::string blockName(std::uint32_t block) { return "block " + std::to_string(block); }

class Checker {
 public:
  explicit Checker(int fd) : fd_(fd) {}

  CheckReport run() {
    report_.ok = checkHeader() && walk();
    return report_;
  }

 private:
  struct Item {
    std::uint32_t block, depth, parent;
    std::string lower, upper;  // empty: unbounded
  };

  bool fail(std::string text) {
    report_.fault = std::move(text);
    return false;
  }

  bool readBlock(std::uint32_t block, Block& out) {
    ssize_t got;
    do {
      got = pread(fd_, out.data(), BlockSize, static_cast<off_t>(block) * BlockSize);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(BlockSize)) return true;
    return fail(blockName(block) + ": cannot be read" +
                (got < 0 ? std::string(": ") + std::strerror(errno) : std::string()));
  }

  bool checkHeader() {
    Block raw;
    if (!readBlock(0, raw)) return fail("header: file shorter than one block");
    std::string fault = NdxHeader::decode(raw, header_);
    if (!fault.empty()) return fail(fault);
    layout_ = Layout(header_);
    struct stat st;
    if (fstat(fd_, &st) != 0) return fail("header: file size unknown");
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

  bool checkKeys(const Item& item, const std::uint8_t* b, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint8_t* key = keyAt(b, layout_, i);
      std::string where = blockName(item.block) + " key " + std::to_string(i);
      if (i > 0 &&
          compareKeys(keyAt(b, layout_, i - 1), key, layout_.keyLength, layout_.numeric) > 0)
        return fail(where + ": below the key before it");
      if ((!item.lower.empty() && compare(key, item.lower) < 0) ||
          (!item.upper.empty() && compare(key, item.upper) > 0))
        return fail(where + ": outside the bounds set by " + blockName(item.parent));
    }
    return true;
  }

  bool checkLeaf(const Item& item, const std::uint8_t* b, std::uint32_t n) {
    if (n > layout_.leafMax())
      return fail(blockName(item.block) + ": " + std::to_string(n) + " keys, a leaf holds " +
                  std::to_string(layout_.leafMax()));
    if (leafDepth_ == 0) leafDepth_ = item.depth;
    if (item.depth != leafDepth_)
      return fail(blockName(item.block) + ": a leaf at depth " + std::to_string(item.depth) +
                  ", others at depth " + std::to_string(leafDepth_));
    for (std::uint32_t i = 0; i < n; ++i) {
      if (childAt(b, layout_, i) != 0)
        return fail(blockName(item.block) + " entry " + std::to_string(i) + ": a child in a leaf");
    }
    if (!checkKeys(item, b, n)) return false;
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint8_t* key = keyAt(b, layout_, i);
      int order = havePrevious_ ? compare(key, previous_) : 1;
      if (order < 0 || (order == 0 && header_.unique))
        return fail(blockName(item.block) + " key " + std::to_string(i) +
                    (order < 0 ? ": below the last key of the leaf before it"
                               : ": a duplicate key in a unique index"));
      previous_ = keyText(key);
      havePrevious_ = true;
    }
    report_.entries += n;
    return true;
  }

  bool checkInterior(const Item& item, const std::uint8_t* b, std::uint32_t n,
                     std::vector<Item>& stack) {
    if (n > layout_.interiorReadMax())
      return fail(blockName(item.block) + ": " + std::to_string(n) +
                  " keys, an interior block holds " + std::to_string(layout_.interiorReadMax()));
    for (std::uint32_t i = 0; i <= n; ++i) {
      std::uint32_t child = childAt(b, layout_, i);
      if (child == 0 || child >= header_.blockCount)
        return fail(blockName(item.block) + " child " + std::to_string(i) + ": " +
                    (child == 0 ? std::string("missing")
                                : blockName(child) + " outside 1 to " +
                                      std::to_string(header_.blockCount - 1)));
    }
    if (!checkKeys(item, b, n)) return false;
    for (std::uint32_t i = n + 1; i-- > 0;) {
      std::string lower = i == 0 ? item.lower : keyText(keyAt(b, layout_, i - 1));
      std::string upper = i == n ? item.upper : keyText(keyAt(b, layout_, i));
      stack.push_back(Item{childAt(b, layout_, i), item.depth + 1, item.block, lower, upper});
    }
    return true;
  }

  bool walk() {
    std::vector<Item> stack{Item{header_.rootBlock, 1, 0, {}, {}}};
    Block block;
    while (!stack.empty()) {
      Item item = std::move(stack.back());
      stack.pop_back();
      if (item.depth > static_cast<std::uint32_t>(MaxDepth))
        return fail(blockName(item.block) + ": deeper than " + std::to_string(MaxDepth));
      if (seen_[item.block]) return fail(blockName(item.block) + ": reached twice");
      seen_[item.block] = true;
      ++report_.blocks;
      if (item.depth > report_.depth) report_.depth = item.depth;
      if (!readBlock(item.block, block)) return false;
      std::uint32_t n = keyCount(block.data());
      bool ok = isLeafBlock(block.data()) ? checkLeaf(item, block.data(), n)
                                          : checkInterior(item, block.data(), n, stack);
      if (!ok) return false;
    }
    return true;
  }

  int fd_;
  NdxHeader header_;
  Layout layout_;
  CheckReport report_;
  std::vector<bool> seen_;
  std::uint32_t leafDepth_ = 0;
  std::string previous_;
  bool havePrevious_ = false;
};

}  // namespace

CheckReport checkIndexFd(int fd) { return Checker(fd).run(); }

CheckReport checkIndexFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    CheckReport r;
    r.fault = path.string() + ": " + std::strerror(errno);
    return r;
  }
  CheckReport r = checkIndexFd(fd);
  ::close(fd);
  return r;
}

}  // namespace ndx
