// The whole content of a key index, read through the index kit, for tests
// that check what an index file holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "index/key_index.h"

namespace testing_support {

// Key and record number of every entry, in key order.
using IndexEntries = std::vector<std::pair<std::string, std::uint32_t>>;

// Every entry of an open index, by First and Next; fails the test on a code
// other than 123 at the end.
inline IndexEntries indexEntriesOf(ndx::KeyIndex& index, int handle) {
  IndexEntries out;
  std::string key;
  double record = 0;
  std::int16_t rc = index.seek(handle, ndx::op::First, key, record);
  while (rc == 0) {
    out.emplace_back(key, static_cast<std::uint32_t>(record));
    rc = index.seek(handle, ndx::op::Next, key, record);
  }
  EXPECT_EQ(rc, ndx::code::EndOfIndex);
  return out;
}

enum class IndexCheck { None, Required };

// Every entry of the index file `name` in `dir`; nothing when it does not
// open, or with IndexCheck::Required when it fails the index kit's check.
inline std::optional<IndexEntries> readIndexFile(const std::filesystem::path& dir,
                                                 const std::string& name,
                                                 IndexCheck check = IndexCheck::None) {
  ndx::KeyIndex kit([dir](const std::string& n) { return dir / n; });
  int handle = 0;
  if (kit.open(name, 0, handle) != 0) return std::nullopt;
  if (check == IndexCheck::Required) {
    ndx::CheckReport report;
    kit.check(handle, report);
    if (!report.ok) {
      kit.close(handle);
      return std::nullopt;
    }
  }
  IndexEntries out = indexEntriesOf(kit, handle);
  kit.close(handle);
  return out;
}

}  // namespace testing_support
