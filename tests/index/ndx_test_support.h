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
#include "support/index_contents.h"
#include "support/temp_dir.h"

namespace ndx_test {

// Keys of 40 bytes fit 10 a block, so a few hundred make a tree of three
// levels (500 keys do) and deep trees come soon.
inline constexpr int KeyLength = 40;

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

using Entries = testing_support::IndexEntries;
// Every entry of an open index in key order.
inline Entries contents(ndx::KeyIndex& index, int handle) {
  return testing_support::indexEntriesOf(index, handle);
}

inline ndx::CreateOptions characterIndex(int keyLength, bool unique = false) {
  ndx::CreateOptions c;
  c.keyLength = keyLength;
  c.unique = unique;
  c.keyExpression = "KEY";
  return c;
}

}  // namespace ndx_test
