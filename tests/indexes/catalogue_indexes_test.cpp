// The catalogue's indexes as one piece: opening the three files under the
// catalogue's DOS names, the keys of an entry added and removed across them,
// and which index a failure came from.
#include "indexes/catalogue_indexes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "support/temp_dir.h"

namespace indexes {
namespace {

using catalog::IndexKind;
using Names = std::array<std::string, catalog::IndexCount>;

// Drives CatalogueIndexes on real index files in a temporary folder. A test builds a Folder, fills
// it through makeIndex, and only then opens the three names through the folder's file system.
// Adding and removing visit the indexes in the order catalogue number, country, denomination, and
// the failure tests depend on that order to tell which files have changed. Finding and stepping
// share a position in each index, so a step continues from the find or step before it.
const Names stamps = {"STAMPS01", "STAMPS02", "STAMPS03"};

// An empty index file at `path` (over any file there) with keys of `length` bytes.
void makeIndex(const std::filesystem::path& path, int length) {
  // The lookup returns the given path whatever name is asked for, so the name "X" below has no
  // effect on which file is made.
  ndx::KeyIndex kit([&path](const std::string&) { return path; });
  ndx::CreateOptions create;
  create.keyLength = length;
  int handle = 0;
  // A failed assertion leaves this function only; the calling test is marked failed but goes on.
  ASSERT_EQ(kit.open("X", 2, handle, nullptr, &create), 0);
  kit.close(handle);
}

// The lambda in fs captures this, so a Folder must stay where it was built and not be copied or
// moved. The folder and env are declared before fs because fs is built from the one and reads the
// other. Names missing from env count as unset, whatever the real environment holds.
struct Folder {
  testing_support::TempDir dir;
  std::map<std::string, std::string> env;
  platform::FileSystem fs{dir.path(), [this](std::string_view name) -> std::optional<std::string> {
                            auto it = env.find(std::string(name));
                            if (it == env.end()) return std::nullopt;
                            return it->second;
                          }};
  // The three files of STAMPS with the key lengths of the catalogue's keys.
  void makeStamps() {
    makeIndex(dir / "STAMPS01.NDX", 8);
    makeIndex(dir / "STAMPS02.NDX", 10);
    makeIndex(dir / "STAMPS03.NDX", 10);
  }
};

TEST(CatalogueIndexes, OpenStopsAtTheFirstFailureAndNamesIt) {
  // With code 0 the failing field is not compared, and the successful rows just fill it with
  // CatalogNumber. The open array is indexed by slot.
  struct Case {
    const char* what;
    std::function<void(Folder&)> prepare;
    Names names;
    std::int16_t code;
    IndexKind failing;
    std::array<bool, 3> open;
  };
  const Case cases[] = {
      {"all three",
       [](Folder& f) { f.makeStamps(); },
       stamps,
       0,
       IndexKind::CatalogNumber,
       {true, true, true}},
      {"names found ignoring case",
       [](Folder& f) {
         f.makeStamps();
         std::filesystem::rename(f.dir / "STAMPS02.NDX", f.dir / "stamps02.ndx");
       },
       stamps,
       0,
       IndexKind::CatalogNumber,
       {true, true, true}},
      {"a drive letter maps to its folder",
       [](Folder& f) {
         std::filesystem::create_directory(f.dir / "floppy");
         // STAMPS01 gets keys of 10 here, not 8, and still opens: opening does not compare key
         // lengths with the catalogue's.
         for (const char* n : {"STAMPS01.NDX", "STAMPS02.NDX", "STAMPS03.NDX"})
           makeIndex(f.dir / "floppy" / n, 10);
         f.env["STAMPS_DRIVE_A"] = (f.dir / "floppy").string();
       },
       {"A:STAMPS01", "A:STAMPS02", "A:STAMPS03"},
       0,
       IndexKind::CatalogNumber,
       {true, true, true}},
      {"a missing file closes the others again",
       [](Folder& f) {
         f.makeStamps();
         // STAMPS01 is good and comes first, yet it ends up closed. Compare the damaged file
         // below, which leaves the earlier ones open.
         std::filesystem::remove(f.dir / "STAMPS02.NDX");
       },
       stamps,
       ndx::code::FileNotFound,
       IndexKind::Country,
       {false, false, false}},
      {"a damaged file leaves those before it open",
       [](Folder& f) {
         f.makeStamps();
         // The file is found but its content is no index, so the failure comes from reading it and
         // not from looking it up.
         std::ofstream(f.dir / "STAMPS03.NDX", std::ios::trunc) << std::string(1024, '\x7f');
       },
       stamps,
       ndx::code::BadIndex,
       IndexKind::Denomination,
       {true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder, prepared before the indexes are opened on it.
    Folder f;
    c.prepare(f);
    CatalogueIndexes indexes(f.fs);
    const IndexResult r = indexes.open(c.names);
    EXPECT_EQ(r.code, c.code);
    if (c.code != 0) {
      EXPECT_EQ(r.index, c.failing);
    }
    for (IndexKind k : catalog::allIndexes)
      EXPECT_EQ(indexes.isOpen(k), c.open[catalog::indexSlot(k)]) << catalog::indexSlot(k);
  }
}

TEST(CatalogueIndexes, AnEntrysKeysAcrossTheThreeIndexes) {
  Folder f;
  f.makeStamps();
  CatalogueIndexes indexes(f.fs);
  ASSERT_TRUE(indexes.open(stamps).ok());
  // The denomination is all blanks, so this entry has keys in two indexes only.
  const catalog::EntryKeys blankDenomination{"C1", "FRANCE", std::string(15, ' ')};
  ASSERT_TRUE(indexes.addEntryKeys(blankDenomination, 7).ok());
  ASSERT_TRUE(indexes.addEntryKeys({"C2", "FRANCE", "5 CENTS"}, 8).ok());

  // The key comes back as stored, with FRANCE filled to 10 characters. The find also sets the
  // position: Next gives record 8, and one more Next reaches the end.
  IndexEntry e = indexes.find(IndexKind::Country, "FRANCE");
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.key, "FRANCE    ");
  EXPECT_EQ(e.record, 7);
  EXPECT_EQ(indexes.step(IndexKind::Country, ndx::op::Next).record, 8);
  EXPECT_EQ(indexes.step(IndexKind::Country, ndx::op::Next).code, ndx::code::EndOfIndex);
  e = indexes.step(IndexKind::Denomination, ndx::op::First);
  EXPECT_EQ(e.record, 8) << "a blank key is not added";
  EXPECT_EQ(indexes.step(IndexKind::Denomination, ndx::op::Next).code, ndx::code::EndOfIndex);

  // The blank key is not in its index: passed over, and the other keys go.
  const KeysRemoved removed = indexes.removeEntryKeys(blankDenomination, 7);
  // A key that is not there sets keyMissing but is no failure, so the removal goes on through the
  // other indexes.
  EXPECT_TRUE(removed.failure.ok());
  EXPECT_TRUE(removed.keyMissing);
  EXPECT_EQ(indexes.find(IndexKind::CatalogNumber, "C1").code, ndx::code::NotFound);
  // Both entries have the country FRANCE; removal goes by key and record together, so record 8
  // stays.
  EXPECT_EQ(indexes.find(IndexKind::Country, "FRANCE").record, 8);

  indexes.close();
  EXPECT_FALSE(indexes.anyOpen());
  e = indexes.find(IndexKind::Country, "FRANCE");
  EXPECT_EQ(e.code, ndx::code::NotOpen);
  EXPECT_EQ(e.key, "FRANCE") << "the key asked for stays";
  EXPECT_EQ(indexes.addEntryKeys({"C3", "X", "Y"}, 9).code, 0) << "closed indexes are passed over";
}

// A failing index stops the work there and is named: the indexes before it
// have the change, those after it do not.
TEST(CatalogueIndexes, AFailureStopsAtTheIndexThatGaveIt) {
  Folder f;
  f.makeStamps();
  makeIndex(f.dir / "STAMPS02.NDX", 8);  // keys of another length: 125 for country keys
  CatalogueIndexes indexes(f.fs);
  ASSERT_TRUE(indexes.open(stamps).ok());

  const catalog::EntryKeys keys{"C1", "FRANCE", "5 CENTS"};
  // There is no undoing: the catalogue number stays in with record 3 after the country index
  // refuses its key.
  const IndexResult added = indexes.addEntryKeys(keys, 3);
  EXPECT_EQ(added.code, ndx::code::KeyLength);
  EXPECT_EQ(added.index, IndexKind::Country);
  EXPECT_EQ(indexes.find(IndexKind::CatalogNumber, "C1").record, 3);
  EXPECT_EQ(indexes.step(IndexKind::Denomination, ndx::op::First).code, ndx::code::EndOfIndex);

  // Removal stops at the same index. The denomination key was never added, so a visit there would
  // have set keyMissing.
  const KeysRemoved removed = indexes.removeEntryKeys(keys, 3);
  EXPECT_EQ(removed.failure.code, ndx::code::KeyLength);
  EXPECT_EQ(removed.failure.index, IndexKind::Country);
  EXPECT_FALSE(removed.keyMissing) << "the denomination index is not visited";
  EXPECT_EQ(indexes.find(IndexKind::CatalogNumber, "C1").code, ndx::code::NotFound);
}

}  // namespace
}  // namespace indexes
