// The integrity check of an NDX file: walks the whole tree from the root and
// reports the first fault it finds.
//
// Checked: the header's layout (as open checks it) and that the file holds
// the blocks it counts; every child block number in range; no block reached
// twice; key counts that fit a block; interior blocks with one more child
// than keys; leaf entries without children; keys ascending inside each block,
// within the bounds their parent sets and across the leaves in order (strictly
// in a unique index); all leaves at one depth. Empty leaves and blocks that
// nothing refers to (left by splits, deletes or an interrupted write) are not
// faults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace ndx {

struct CheckReport {
  bool ok = false;
  std::string fault;          // the first fault found, when not ok
  std::uint64_t entries = 0;  // leaf entries reached
  std::uint32_t depth = 0;    // levels of the tree, 1 for a lone leaf
  std::uint32_t blocks = 0;   // tree blocks reached from the root
};

// Given each leaf entry (its key-length bytes and record number) in key
// order, as the check reaches it; when the check then fails, the entries
// given are not all the index holds. It may throw; the check then ends.
using EntryVisitor = std::function<void(std::string_view key, std::uint32_t record)>;

// Checks the file open as `fd` (only read, position unchanged), handing the
// entries of every leaf that passes to `each` when given.
CheckReport checkIndexFd(int fd, const EntryVisitor& each = {});
// Opens `path` for reading and checks it; a file that cannot be opened is a
// fault too.
CheckReport checkIndexFile(const std::filesystem::path& path);

}  // namespace ndx
