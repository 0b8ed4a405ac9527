// A run of new entries joining the chain together (as an import writes
// them), cut after each of its steps: the catalogue program's next save
// mends the chain, so every entry of the run stays on it.
#include <gtest/gtest.h>

#include "catalog/entry_chain.h"
#include "catalog/header_file.h"
#include "support/catalogue_program.h"
#include "support/chain_check.h"
#include "support/entry_records.h"

namespace {

using namespace testing_support;

enum class CutAfter { WritingTheRun, LinkingTheTail, Nothing };

// Entries 1 to 3 saved; a run of `count` entries from 4 written through its
// steps up to `cut`.
void writeRun(CatalogueProgram& p, std::uint32_t count, CutAfter cut) {
  storeEntries(p, numberedEntries(3), 1);
  platform::FileSystem fs(p.dir(),
                          [](std::string_view) -> std::optional<std::string> { return {}; });
  platform::RecordFile main, header;
  main.open(fs, "STAMPS.DAT", catalog::MainRecordLength);
  header.open(fs, "STAMPS.MDR", catalog::header::RecordLength);
  base::Bytes run;
  for (std::uint32_t i = 0; i < count; ++i) {
    const base::Bytes r = mainRecord({"R" + std::to_string(4 + i), "RUN"});
    run.insert(run.end(), r.begin(), r.end());
  }
  const float tail = catalog::tailForNewEntry(main, 3, 4);
  ASSERT_EQ(tail, 3);
  catalog::writeNewRun(main, tail, 4, run);
  if (cut == CutAfter::WritingTheRun) return;
  if (cut == CutAfter::LinkingTheTail) {
    // Step 2 alone: the tail points on; header record 5 still names it.
    catalog::MainRecord t{storedMain(p, 3)};
    t.setNextEntry(4);
    main.write(3, t.bytes);
    return;
  }
  catalog::linkRunAfterTail(main, header, tail, 4, static_cast<float>(3 + count));
}

TEST(EntryRun, ARunLinkedWholeIsOnTheChain) {
  CatalogueProgram p;
  writeRun(p, 5, CutAfter::Nothing);
  EXPECT_TRUE(chainIsWhole(p));
  EXPECT_EQ(base::getMbfSingle(headerRecord(p, 5), 2), 8);
  EXPECT_EQ(catalog::MainRecord{storedMain(p, 4)}.previousEntry(), 3);
  EXPECT_EQ(catalog::MainRecord{storedMain(p, 8)}.nextEntry(), 8);
}

TEST(EntryRun, TheNextSaveMendsARunCutAfterAnyStep) {
  for (CutAfter cut : {CutAfter::WritingTheRun, CutAfter::LinkingTheTail}) {
    for (std::uint32_t count : {1u, 7u, catalog::MaxRunEntries}) {
      SCOPED_TRACE(std::to_string(count) + " entries, cut " +
                   (cut == CutAfter::WritingTheRun ? "after the run" : "after the tail's link"));
      CatalogueProgram p;
      writeRun(p, count, cut);
      EXPECT_FALSE(chainIsWhole(p));
      // The new-entry screen passes over the run's taken records and saves
      // the next entry after it.
      p.run("1NEXT<F5>");
      const std::uint32_t next = 4 + count;
      EXPECT_EQ(field(storedMain(p, next), catalog::mainfield::catalogNumber), "NEXT    ");
      EXPECT_TRUE(chainIsWhole(p));
      EXPECT_EQ(catalog::MainRecord{storedMain(p, next)}.previousEntry(),
                static_cast<float>(next - 1));
    }
  }
}

}  // namespace
