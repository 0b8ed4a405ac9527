// The index switch in settings record 2: only a stored 1 turns indexing on.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "index/key_index.h"
#include "support/catalogue_program.h"

namespace {

using testing_support::CatalogueProgram;

// Sound, empty index files for the catalogue STAMPS, so that a switch that
// is on finds them.
void makeIndexFiles(CatalogueProgram& p) {
  ndx::KeyIndex kit([&p](const std::string& name) { return p.dir() / name; });
  const std::pair<const char*, int> files[] = {{"STAMPS01", 8}, {"STAMPS02", 10}, {"STAMPS03", 10}};
  for (const auto& [name, length] : files) {
    ndx::CreateOptions create;
    create.keyLength = length;
    int handle = 0;
    ASSERT_EQ(kit.open(name, 1, handle, nullptr, &create), 0);
    kit.close(handle);
  }
}

TEST(IndexSwitch, OnlyAStoredOneIsOn) {
  // 257 and 256 tell a read of the whole word from a read of one byte.
  const std::pair<int, bool> cases[] = {{1, true},   {0, false},   {2, false},
                                        {-1, false}, {256, false}, {257, false}};
  for (const auto& [word, on] : cases) {
    SCOPED_TRACE(word);
    CatalogueProgram p;
    makeIndexFiles(p);
    base::Bytes record2(22, 0);
    base::putWord(record2, 0, static_cast<std::int16_t>(word));
    p.writeRecord("CATSETUP.SET", 22, 2, record2);
    p.run("1AB<Enter>FRANCE<F5><F10>");
    EXPECT_EQ(p.text(25, 33, 15), on ? " INDEX [ ON  ] " : " INDEX [ OFF ] ");
    // The saved entry reaches the country index only when the switch is on.
    p.closeOpenIndexes();
    ndx::KeyIndex kit([&p](const std::string& name) { return p.dir() / name; });
    int handle = 0;
    ASSERT_EQ(kit.open("STAMPS02", 0, handle), 0);
    std::string key = "FRANCE";
    double record = 0;
    EXPECT_EQ(kit.seek(handle, ndx::op::Find, key, record), on ? 0 : ndx::code::NotFound);
    kit.close(handle);
    EXPECT_EQ(p.record("CATSETUP.SET", 22, 2), record2) << "the stored word is kept";
  }
}

}  // namespace
