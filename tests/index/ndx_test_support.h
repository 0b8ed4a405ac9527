// Helpers shared by the index tests: a scratch folder, a KeyIndex rooted in
// it, blank-filled keys and the whole content of an index.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "index/key_index.h"
#include "support/temp_dir.h"

namespace ndx_test {

namespace fs = std::filesystem;

using testing_support::TempDir;

// A resolver that places every index name inside `dir`.
inline ndx::NameResolver resolverIn(const fs::path& dir) {
  return [dir](const std::string& name) { return ndx::resolveHostName((dir / name).string()); };
}

inline std::string pad(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

using Entries = std::vector<std::pair<std::string, std::uint32_t>>;

// Every entry of an open index in key order, by First and Next; fails the
// test on a code other than 123 at the end.
inline Entries contents(ndx::KeyIndex& index, int handle) {
  Entries out;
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

inline ndx::CreateOptions characterIndex(int keyLength, bool unique = false) {
  ndx::CreateOptions c;
  c.keyLength = keyLength;
  c.unique = unique;
  c.keyExpression = "KEY";
  return c;
}

}  // namespace ndx_test
