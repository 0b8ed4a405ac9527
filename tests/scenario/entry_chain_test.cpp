// The chain of entries across saves that were cut short: a new entry's own
// record is written before any link to it, and the next save mends what a
// cut left, so the chain is whole again in both directions.
#include <gtest/gtest.h>

#include <functional>

#include "base/bytes.h"
#include "support/catalogue_program.h"
#include "support/chain_check.h"
#include "support/entry_records.h"

namespace {

using namespace testing_support;

catalog::MainRecord storedEntry(const TestProgram& p, std::uint32_t n) {
  return catalog::MainRecord{storedMain(p, n)};
}

// Entry `n` as a save leaves it before any link to it: saved, pointing back
// to `previous` and forward to itself.
void storeUnlinked(TestProgram& p, std::uint32_t n, float previous) {
  catalog::MainRecord r{mainRecord({"N" + std::to_string(n), "LAND"})};
  r.setPreviousEntry(previous);
  r.setNextEntry(static_cast<float>(n));
  storeMain(p, n, r.bytes);
}

void pointForward(TestProgram& p, std::uint32_t n, float next) {
  catalog::MainRecord r = storedEntry(p, n);
  r.setNextEntry(next);
  storeMain(p, n, r.bytes);
}

// What each write of a save has left when the next one comes, as a program
// killed there would leave the files: entry 4 joins entries 1 to 3, at the
// Advanced level so that its second page is written too.
TEST(EntryChain, EachWriteOfASaveLeavesTheChainWholeOrMendable) {
  CatalogueProgram p;
  storeEntries(p, numberedEntries(3), 3);
  struct Seen {
    std::string file;
    float headerLast, record3Next;
    std::int16_t record4Status;
    float record4Previous;
    bool secondPage4;
  };
  std::vector<Seen> seen;
  p.faultHook = [&](const platform::FileOp& op) {
    if (op.kind == platform::FileOp::Write)
      seen.push_back({op.dosName, base::getMbfSingle(headerRecord(p, 5), 2),
                      storedEntry(p, 3).nextEntry(), storedEntry(p, 4).status(),
                      storedEntry(p, 4).previousEntry(), storedSecond(p, 4)[166] == 2});
    return 0;
  };
  p.run("1N4<F5>");
  ASSERT_EQ(seen.size(), 4u);
  // Record 4 first, then its second page, then entry 3's link, header last.
  EXPECT_EQ(seen[0].file, "STAMPS.DAT");
  EXPECT_EQ(seen[0].record4Status, 0);
  EXPECT_EQ(seen[1].file, "STAMPS.DA2");
  EXPECT_EQ(seen[1].record4Status, 2);
  EXPECT_EQ(seen[1].record4Previous, 3);
  EXPECT_EQ(seen[1].record3Next, 3);
  EXPECT_FALSE(seen[1].secondPage4);
  EXPECT_EQ(seen[2].file, "STAMPS.DAT");
  EXPECT_TRUE(seen[2].secondPage4);
  EXPECT_EQ(seen[2].record3Next, 3);
  EXPECT_EQ(seen[3].file, "STAMPS.MDR");
  EXPECT_EQ(seen[3].record3Next, 4);
  EXPECT_EQ(seen[3].headerLast, 3);
  EXPECT_EQ(base::getMbfSingle(headerRecord(p, 5), 2), 4);
  EXPECT_TRUE(chainIsWhole(p));
}

// The states a cut can leave (and two an older order of writes left), each
// followed by one save: the chain is whole again and takes the new entry.
TEST(EntryChain, TheNextSaveMendsWhatACutLeft) {
  const struct {
    const char* what;
    std::function<void(TestProgram&)> cut;
    std::uint32_t newEntry;
  } cases[] = {
      {"cut after the last entry's link: the header names the one before",
       [](TestProgram& p) {
         storeUnlinked(p, 4, 3);
         pointForward(p, 3, 4);
       },
       5},
      {"two saves in a row cut after their links",
       [](TestProgram& p) {
         storeUnlinked(p, 4, 3);
         pointForward(p, 3, 4);
         storeUnlinked(p, 5, 4);
         pointForward(p, 4, 5);
       },
       6},
      {"cut after the new record: saved, not linked",
       [](TestProgram& p) { storeUnlinked(p, 4, 3); }, 5},
      {"not linked, and the count stored past it since",
       [](TestProgram& p) {
         storeUnlinked(p, 4, 3);
         storeCountAndLevel(p, 4);
       },
       5},
      {"not linked, after a record the chain does not hold",
       [](TestProgram& p) {
         // Taken, so the new-entry screen passes over it, but not a saved entry.
         storeMain(p, 4, mainRecord({.catalogNumber = "M4", .status = 12}));
         storeUnlinked(p, 5, 3);
       },
       6},
      {"links that turn back",
       [](TestProgram& p) {
         storeUnlinked(p, 4, 3);
         pointForward(p, 3, 4);
         pointForward(p, 4, 2);
       },
       5},
      {"no cut: the last entry emptied since, its links kept",
       [](TestProgram& p) {
         catalog::MainRecord r = storedEntry(p, 3);
         r.setStatus(0);
         storeMain(p, 3, r.bytes);
       },
       4},
      {"header naming a record never written",
       [](TestProgram& p) {
         pointForward(p, 3, 4);
         storeLastEntry(p, 4);
       },
       4},
      {"last entry linked to a record never written", [](TestProgram& p) { pointForward(p, 3, 4); },
       4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CatalogueProgram p;
    storeEntries(p, numberedEntries(3));
    c.cut(p);
    p.run("1NEW<F5><F10>");
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    EXPECT_EQ(storedEntry(p, c.newEntry).get(catalog::mainfield::catalogNumber), "NEW     ");
    EXPECT_TRUE(chainIsWhole(p));
    EXPECT_EQ(base::getMbfSingle(headerRecord(p, 5), 2), c.newEntry);
    EXPECT_EQ(storedEntry(p, c.newEntry).previousEntry(), c.newEntry - 1);
  }
}

// Mending looks at a few records after the last one, so a save costs in a
// large catalogue what it costs in a small one.
TEST(EntryChain, ASaveReadsAsManyRecordsWhateverTheCatalogueSize) {
  std::vector<int> reads;
  for (int size : {3, 300}) {
    CatalogueProgram p;
    storeEntries(p, numberedEntries(size));
    int n = 0;
    p.faultHook = [&n](const platform::FileOp& op) {
      if (op.kind == platform::FileOp::Read && op.dosName == "STAMPS.DAT") ++n;
      return 0;
    };
    p.run("1N<F5>");
    EXPECT_TRUE(chainIsWhole(p));
    reads.push_back(n);
  }
  EXPECT_EQ(reads[0], reads[1]);
  EXPECT_LE(reads[0], 8);
}

}  // namespace
