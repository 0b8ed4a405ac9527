// The change guard of the index kit sees every block of an existing index
// before it is written, while the file still holds the old bytes, so that
// the blocks it saw put the file back; a code it returns fails the write
// before the file is touched.
#include <map>

#include "ndx_test_support.h"
#include "support/read_all.h"

namespace ndx_test {
namespace {

// An index of 300 keys, built by the kit in a new file (which the guard
// never sees), closed.
void makeIndex(const fs::path& dir, int& guarded) {
  ndx::KeyIndexOptions options;
  options.beforeChange = [&](const fs::path&, std::uint32_t) -> std::int16_t {
    ++guarded;
    return 0;
  };
  ndx::KeyIndex kit(resolverIn(dir), options);
  const ndx::CreateOptions create = characterIndex(10);
  int h = 0;
  ASSERT_EQ(kit.open("G", 1, h, nullptr, &create), 0);
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(kit.addKey(h, pad("K" + std::to_string(i * 7), 10), i), 0);
  kit.close(h);
}

TEST(ChangeGuard, SeesEachBlockBeforeItChangesSoItsOldBytesPutTheFileBack) {
  TempDir dir;
  int guardedNew = 0;
  makeIndex(dir.path(), guardedNew);
  EXPECT_EQ(guardedNew, 0) << "a new file has no old bytes to keep";
  const fs::path file = dir / "G.NDX";
  const std::string old = testing_support::readFile(file);

  std::map<std::uint32_t, std::string> kept;  // the first sight of each block
  ndx::KeyIndexOptions options;
  options.beforeChange = [&](const fs::path& path, std::uint32_t block) -> std::int16_t {
    EXPECT_TRUE(fs::equivalent(path, file));
    const std::string now = testing_support::readFile(file);
    if (!kept.count(block) && std::uint64_t{block} * ndx::BlockSize < now.size())
      kept[block] = now.substr(std::size_t{block} * ndx::BlockSize, ndx::BlockSize);
    return 0;
  };
  {
    ndx::KeyIndex kit(resolverIn(dir.path()), options);
    int h = 0;
    ASSERT_EQ(kit.open("G", 0, h), 0);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(kit.addKey(h, pad("N" + std::to_string(i), 10), i), 0);
    std::string key = pad("K7", 10);
    double record = 1;
    ASSERT_EQ(kit.deleteKey(h, key, record), 0);
    kit.close(h);
  }
  std::string back = testing_support::readFile(file);
  ASSERT_GT(back.size(), old.size()) << "splits appended blocks";
  back.resize(old.size());
  for (const auto& [block, bytes] : kept)
    if (std::size_t{block} * ndx::BlockSize < old.size())
      back.replace(std::size_t{block} * ndx::BlockSize, bytes.size(), bytes);
  EXPECT_TRUE(back == old);
}

TEST(ChangeGuard, ACodeItReturnsFailsTheChangeAndLeavesTheFile) {
  TempDir dir;
  int unused = 0;
  makeIndex(dir.path(), unused);
  const std::string old = testing_support::readFile(dir / "G.NDX");
  ndx::KeyIndexOptions options;
  options.beforeChange = [](const fs::path&, std::uint32_t) -> std::int16_t {
    return ndx::code::DiskFull;
  };
  ndx::KeyIndex kit(resolverIn(dir.path()), options);
  int h = 0;
  ASSERT_EQ(kit.open("G", 0, h), 0);
  EXPECT_EQ(kit.addKey(h, pad("NEW", 10), 1), ndx::code::DiskFull);
  kit.close(h);
  EXPECT_TRUE(testing_support::readFile(dir / "G.NDX") == old);
}

}  // namespace
}  // namespace ndx_test
