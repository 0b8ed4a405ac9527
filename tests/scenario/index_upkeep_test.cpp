// The three indexes kept current by every save, read back the way an
// indexed search reads them; and the messages for missing and unusable
// indexes and failed updates.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "index/key_index.h"
#include "support/catalogue_program.h"
#include "support/index_contents.h"

namespace {

using testing_support::CatalogueProgram;
using Entries = testing_support::IndexEntries;

// Makes the catalogue's index files (key lengths 8, 10, 10 unless given) and
// turns the index switch on in the settings file.
void makeIndexes(CatalogueProgram& p, std::array<int, 3> lengths = {8, 10, 10},
                 std::array<bool, 3> unique = {false, false, false}) {
  ndx::KeyIndex kit([&p](const std::string& name) { return p.dir() / name; });
  const char* names[] = {"STAMPS01", "STAMPS02", "STAMPS03"};
  for (int i = 0; i < 3; ++i) {
    ndx::CreateOptions create;
    create.keyExpression = "KEY" + std::to_string(i + 1);
    create.keyLength = lengths[static_cast<std::size_t>(i)];
    create.unique = unique[static_cast<std::size_t>(i)];
    int handle = 0;
    ASSERT_EQ(kit.open(names[i], 1, handle, nullptr, &create), 0);
    kit.close(handle);
  }
  base::Bytes rec2(22, 0);
  base::putWord(rec2, 0, 1);
  p.writeRecord("CATSETUP.SET", 22, 2, rec2);
}

// Every entry of an index file in key order.
Entries contents(const CatalogueProgram& p, const std::string& file) {
  auto entries = testing_support::readIndexFile(p.dir(), file);
  EXPECT_TRUE(entries) << file << " does not open";
  return entries.value_or(Entries{});
}

// Types one new entry: catalogue number, country, denomination, then F5.
std::string entry(const std::string& cat, const std::string& country, const std::string& denom) {
  return cat + "<Enter>" + country + "<Enter>" + denom + "<Enter><Enter><Enter><Enter><F5>";
}

TEST(IndexUpkeep, NewEntriesAddTheirKeysInSaveOrder) {
  CatalogueProgram p;
  makeIndexes(p);
  p.run("1" + entry("AB12", "FRANCE", "10c") + entry("", "GERMANY", "5pf") +
        entry("C3", "FRANCE", "") + entry("", "", "") + "<F10>");
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ ON  ] ");
  EXPECT_EQ(contents(p, "STAMPS01"), (Entries{{"AB12    ", 1}, {"C3      ", 3}}));
  EXPECT_EQ(contents(p, "STAMPS02"),
            (Entries{{"FRANCE    ", 1}, {"FRANCE    ", 3}, {"GERMANY   ", 2}}));
  EXPECT_EQ(contents(p, "STAMPS03"), (Entries{{"10c       ", 1}, {"5pf       ", 2}}));
  EXPECT_EQ(base::getMbfDouble(p.record("STAMPS.MDR", 17, 1), 2), 4);  // entry 4 saved too
}

TEST(IndexUpkeep, LongFieldsAreIndexedByTheirFirstTenCharacters) {
  CatalogueProgram p;
  makeIndexes(p);
  p.run("1" + entry("ABCDEFGH", "NETHERLANDS ANT", "1 GUILDER") + "<F10>");
  EXPECT_EQ(contents(p, "STAMPS02"), (Entries{{"NETHERLAND", 1}}));
  EXPECT_EQ(contents(p, "STAMPS03"), (Entries{{"1 GUILDER ", 1}}));
}

TEST(IndexUpkeep, ChangedEntriesReplaceTheirOldKeys) {
  CatalogueProgram p;
  makeIndexes(p);
  p.run("1" + entry("A1", "SPAIN", "1p") + entry("B2", "SPAIN", "2p") + "<F10>");
  // Entry 1: same catalogue number, new country; entry 2 saved unchanged.
  p.run("21<Enter><Down><Del><Del><Del><Del><Del>ITALY<F5>2<Enter><F5><Esc>");
  EXPECT_EQ(contents(p, "STAMPS01"), (Entries{{"A1      ", 1}, {"B2      ", 2}}));
  EXPECT_EQ(contents(p, "STAMPS02"), (Entries{{"ITALY     ", 1}, {"SPAIN     ", 2}}));
  // Saving entry 1 with SPAIN again puts it behind entry 2, in the order added.
  p.run("21<Enter><Down><Del><Del><Del><Del><Del>SPAIN<F5><Esc>");
  EXPECT_EQ(contents(p, "STAMPS02"), (Entries{{"SPAIN     ", 2}, {"SPAIN     ", 1}}));
}

TEST(IndexUpkeep, ABlankOldKeyDoesNotStopTheOtherRemovals) {
  CatalogueProgram p;
  makeIndexes(p);
  p.run("1" + entry("", "PERU", "1s") + "<F10>");
  p.run("21<Enter>X9<Down><Del><Del><Del><Del>CHILE<F5><Esc>");
  EXPECT_EQ(contents(p, "STAMPS01"), (Entries{{"X9      ", 1}}));
  EXPECT_EQ(contents(p, "STAMPS02"), (Entries{{"CHILE     ", 1}}));  // PERU is gone
  EXPECT_EQ(contents(p, "STAMPS03"), (Entries{{"1s        ", 1}}));
}

TEST(IndexUpkeep, WithTheSwitchOffNoIndexFileIsTouched) {
  CatalogueProgram p;
  makeIndexes(p);
  p.writeRecord("CATSETUP.SET", 22, 2, base::Bytes(22, 0));
  auto before = p.fileBytes("STAMPS02.NDX");
  p.run("1" + entry("AB12", "FRANCE", "10c") + "<F10>");
  EXPECT_EQ(p.fileBytes("STAMPS02.NDX"), before);
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ OFF ] ");
}

TEST(IndexUpkeep, MissingIndexFilesTurnTheSwitchOff) {
  CatalogueProgram p;
  makeIndexes(p);
  std::filesystem::remove(p.dir() / "STAMPS03.NDX");
  p.faultHook = [&p](const platform::FileOp& op) {
    // Row 25 when the header file is opened, right after the indexes.
    if (op.kind == platform::FileOp::Open && op.dosName == "STAMPS.MDR")
      p.snapshots.push_back(p.screen().pageRowText(p.screen().activePage(), 25));
    return 0;
  };
  p.run("1" + entry("AB12", "FRANCE", "10c") + "<F10>");
  ASSERT_FALSE(p.snapshots.empty());
  EXPECT_EQ(p.snapshots[0].substr(0, 21), " THE INDEX IS OFF... ");
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ OFF ] ");
  EXPECT_TRUE(contents(p, "STAMPS01").empty());  // the opened ones were closed again, unchanged
}

TEST(IndexUpkeep, AnUnusableIndexIsReportedAndPassedOver) {
  CatalogueProgram p;
  makeIndexes(p);
  {
    std::ofstream bad(p.dir() / "STAMPS02.NDX", std::ios::binary | std::ios::trunc);
    bad << std::string(1024, '\x7f');
  }
  // The screen comes at every start; the restart after F10 shows it again.
  p.run("<snap>x1" + entry("AB12", "FRANCE", "10c") + "<F10>x");
  ASSERT_FALSE(p.snapshots.empty());
  const std::string& shown = p.snapshots[0];
  for (const char* line :
       {"CAN'T USE and/or FIND THE INDEXES", "GO TO THE UTILITIES AND EITHER TURN ON",
        "THE INDEX FEATURE OR REBUILD YOUR INDEXES.", "Push any key to continue... "})
    EXPECT_NE(shown.find(line), std::string::npos) << line;
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ ON  ] ");
  // The catalogue-number index opened before the bad one is still kept current.
  EXPECT_EQ(contents(p, "STAMPS01"), (Entries{{"AB12    ", 1}}));
  EXPECT_EQ(p.record("STAMPS.DAT", 136, 1)[134], 2);
}

TEST(IndexUpkeep, AnAddFailureLeavesTheEntrySavedAndReturnsToTheMenu) {
  CatalogueProgram p;
  makeIndexes(p, {8, 10, 10}, {false, true, false});
  p.run("1" + entry("A1", "FRANCE", "1f") + entry("A2", "FRANCE", "2f") + "<snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  std::istringstream in(p.snapshots[0]);
  std::vector<std::string> rows;
  for (std::string l; std::getline(in, l);) rows.push_back(l);
  EXPECT_EQ(rows[0].substr(0, 71),
            "7470 - INDEXING PROBLEM - ENTRY WAS SAVED IN CATALOG, BUT NOT IN INDEX.");
  EXPECT_EQ(rows[2].substr(0, 25), "INDEXING ERROR CODE  124 ");
  EXPECT_EQ(rows[4].substr(0, 25), "Push any key for menu... ");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_EQ(p.record("STAMPS.DAT", 136, 2)[134], 2);  // saved in the catalogue
  EXPECT_EQ(contents(p, "STAMPS01"), (Entries{{"A1      ", 1}, {"A2      ", 2}}));
  EXPECT_EQ(contents(p, "STAMPS03"), (Entries{{"1f        ", 1}}));  // after the failing one
}

TEST(IndexUpkeep, ARemovalFailureIsShownAndTheSaveGoesOn) {
  CatalogueProgram p;
  makeIndexes(p, {7, 10, 10});
  base::Bytes r(136, ' ');
  base::putText(r, 126, 8, "A1");
  base::putText(r, 0, 15, "FRANCE");
  base::putText(r, 15, 15, "1f");
  base::putWord(r, 134, 2);
  p.writeRecord("STAMPS.DAT", 136, 1, r);
  base::Bytes h(17, 0);
  base::putMbfDouble(h, 2, 1);
  p.writeRecord("STAMPS.MDR", 17, 1, h);
  p.run("21<Enter><F5><snap>x<snap>x");
  ASSERT_EQ(p.snapshots.size(), 2u);
  std::istringstream in(p.snapshots[0]);
  std::vector<std::string> rows;
  for (std::string l; std::getline(in, l);) rows.push_back(l);
  EXPECT_EQ(rows[18].substr(0, 62),
            "7270 - INDEXING PROBLEM - CAN NOT DELETE EXISTING INDEX ENTRY.");
  EXPECT_EQ(rows[19].substr(0, 25), "INDEXING ERROR CODE  125 ");
  EXPECT_EQ(rows[21].substr(0, 44), "Push any key to complete catalog changes... ");
  EXPECT_NE(p.snapshots[1].find("INDEXING ERROR CODE  125 "), std::string::npos);  // the add
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

}  // namespace
