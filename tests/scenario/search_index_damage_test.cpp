// Indexed searches and listings over index files that are damaged, stale or
// missing: every failure message a user can meet, and the stale entries that
// are passed over; none of them crashes or loops.
#include "scenario/search_fixture.h"

namespace {

using namespace search_test;

// The blocks the root of a two-level index file points to, in order.
std::vector<std::uint32_t> rootChildren(const TestProgram& p, const std::string& file) {
  const base::Bytes header = ndxBlock(p, file, 0);
  const std::uint32_t root = base::getU32(header.data());
  const std::uint16_t entrySize = base::getU16(header.data() + 18);
  const base::Bytes block = ndxBlock(p, file, root);
  std::vector<std::uint32_t> out;
  for (std::uint32_t i = 0; i <= base::getU32(block.data()); ++i)
    out.push_back(base::getU32(block.data() + 4 + i * entrySize));
  return out;
}
std::uint32_t rootOf(const TestProgram& p, const std::string& file) {
  return base::getU32(ndxBlock(p, file, 0).data());
}
std::uint32_t keysIn(const TestProgram& p, const std::string& file, std::uint32_t block) {
  return base::getU32(ndxBlock(p, file, block).data());
}

// Sets block n's key count beyond what a block holds.
void breakBlock(TestProgram& p, const std::string& file, std::uint32_t n) {
  base::Bytes b = ndxBlock(p, file, n);
  base::putU32(b.data(), 0xFFFF);
  storeNdxBlock(p, file, n, b);
}

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class DamagedIndex : public ::testing::Test {
 protected:
  // 60 entries, countries LAND1 to LAND60: the country index has leaves
  // under one root.
  void SetUp() override {
    storeEntries(p, numberedEntries(60));
    indexEntries(p, numberedEntries(60));
    leaves = rootChildren(p, Country);
    ASSERT_NE(rootOf(p, Country), leaves[0]);
    ASSERT_GE(leaves.size(), 2u);
    firstLeafKeys = static_cast<int>(keysIn(p, Country, leaves[0]));
  }
  const std::string Country = "STAMPS02.NDX";
  CatalogueProgram p;
  std::vector<std::uint32_t> leaves;
  int firstLeafKeys = 0;
};

// A step into a damaged block: the search stops with the code and a key
// restarts the catalogue; what was found before is in the report.
TEST_F(DamagedIndex, AFailingStepOfTheSearch) {
  breakBlock(p, Country, leaves[1]);
  const std::string search = "3" + country("LAND") + device(LineDsk) + "<F6><Enter>";
  p.run(search);
  EXPECT_EQ(p.text(19, 1, 57), "CAN'T FIND ANY OTHER MATCHING ENTRY IN INDEX.  CODE: 120 ");
  EXPECT_EQ(p.text(20, 1, 25), "Push any key for menu... ");
  EXPECT_EQ(lineCount(report(p)), 8 + firstLeafKeys);
  p.run(search + "x");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

// The same in a listing ends it with the code and the total of what was
// listed.
TEST_F(DamagedIndex, AFailingStepOfTheListing) {
  breakBlock(p, Country, leaves[1]);
  p.run("3" + device(LineDsk) + "<F4><Enter><F2>");
  EXPECT_EQ(p.text(23, 1, 45), "ERROR DETECTED IN READING INDEX - CODE:  120 ");
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(lineCount(report(p)), 3 + firstLeafKeys);
  // The total of the entries listed, those the first leaf names (entry n is
  // worth n).
  const std::uint16_t entrySize = base::getU16(ndxBlock(p, Country, 0).data() + 18);
  const base::Bytes leaf = ndxBlock(p, Country, leaves[0]);
  double total = 0;
  for (int i = 0; i < firstLeafKeys; ++i)
    total += base::getU32(leaf.data() + 4 + i * entrySize + 4);
  char expected[32];
  std::snprintf(expected, sizeof expected, "TOTAL VALUE: %11.2f", total);
  EXPECT_EQ(p.text(19, 48, 24), expected);
}

// The first Find meets the damaged block: the 7660 message, and a key turns
// the search sequential. A listing's First there ends the listing with the
// code.
TEST_F(DamagedIndex, AFailingFind) {
  breakBlock(p, Country, leaves[0]);
  const std::string search = "3" + country("LAND1") + "<F6>";
  p.run(search);
  EXPECT_EQ(p.text(20, 1, 54), "7660 - ERROR DETECTED IN SEARCHING INDEX - CODE:  120 ");
  EXPECT_EQ(p.text(22, 1, 39), "Push any key for non-indexed search... ");
  p.run(search + "x");
  for (int row = 20; row <= 23; ++row) EXPECT_EQ(p.text(row, 1, 79), std::string(79, ' '));
  EXPECT_EQ(p.text(3, 63, 17), "SEQUENTIAL SEARCH");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("1"));
  p.run(search + "x<F1>");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("10"));

  p.run("3<F4><F2>");
  EXPECT_EQ(p.text(23, 1, 45), "ERROR DETECTED IN READING INDEX - CODE:  120 ");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:        0.00");
}

// A block that names the root as its child: the index kit refuses the
// cycle, so the search and the listing end instead of walking for ever.
TEST_F(DamagedIndex, ACycleInTheTree) {
  const std::uint32_t root = rootOf(p, Country);
  base::Bytes b = ndxBlock(p, Country, root);
  const std::uint16_t entrySize = base::getU16(ndxBlock(p, Country, 0).data() + 18);
  base::putU32(b.data() + 4 + entrySize, root);
  storeNdxBlock(p, Country, root, b);
  p.run("3" + country("LAND") + device(LineDsk) + "<F6><Enter>");
  EXPECT_EQ(p.text(19, 1, 57), "CAN'T FIND ANY OTHER MATCHING ENTRY IN INDEX.  CODE: 120 ");
  EXPECT_EQ(lineCount(report(p)), 8 + firstLeafKeys);
  p.run("3" + device(LineDsk) + "<F4><Enter><F2>");
  EXPECT_EQ(p.text(23, 1, 45), "ERROR DETECTED IN READING INDEX - CODE:  120 ");
  EXPECT_EQ(lineCount(report(p)), 3 + firstLeafKeys);
}

// Indexes that could not be opened at the start, while the search screen
// turns the switch on again: Find has no index (104), the 7660 message, and
// the sequential search.
TEST(UnusableIndexes, TheSearchGoesOnWithoutThem) {
  struct Case {
    std::string name;
    std::function<void(CatalogueProgram&)> spoil;
    std::string startKeys;  // the key the start-up message waits for
  };
  const Case cases[] = {
      {"missing", [](CatalogueProgram& p) { std::filesystem::remove(p.dir() / "STAMPS02.NDX"); },
       ""},
      {"unusable",
       [](CatalogueProgram& p) {
         base::Bytes header = ndxBlock(p, "STAMPS02.NDX", 0);
         base::putU16(header.data() + 12, 0);  // key length 0
         storeNdxBlock(p, "STAMPS02.NDX", 0, header);
       },
       "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogueProgram p;
    storeEntries(p, numberedEntries(3));
    indexEntries(p, numberedEntries(3));
    c.spoil(p);
    const std::string search = c.startKeys + "3" + country("LAND2") + "<F6>";
    p.run(search);
    EXPECT_EQ(p.text(20, 1, 54), "7660 - ERROR DETECTED IN SEARCHING INDEX - CODE:  104 ");
    p.run(search + "x");
    EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
    EXPECT_EQ(p.text(3, 63, 17), "SEQUENTIAL SEARCH");
  }
}

// Stale entries: record numbers 0, beyond the main file and beyond the
// entry count are passed over, and so is a key left over from a record's
// old contents (entry 1 was FRANCE once), which does not end the range.
TEST(StaleIndex, EntriesThatNameNoEntryOrAnotherKeyArePassedOver) {
  const std::vector<MainFields> entries = {
      {"G1", "GERMANY", "", "1951", "", "1"},
      {"F2", "FRENCH GUIANA", "", "1952", "", "20"},
      {"F3", "FINLAND", "", "1953", "", "300"},
      {"F4", "FRANCE", "", "1954", "", "4000"},
  };
  CatalogueProgram p;
  storeEntries(p, entries);
  storeMain(p, 5, mainRecord({"F5", "FRANCE", "", "1955", "", "5"}));  // beyond the count
  indexEntries(p, entries);
  {
    ndx::KeyIndex kit([&](const std::string& name) { return p.dir() / name; });
    int handle = 0;
    ASSERT_EQ(kit.open("STAMPS02", 0, handle), 0);
    for (double record : {0.0, 99.0, 5.0, 1.0})
      ASSERT_EQ(kit.addKey(handle, "FRANCE    ", record), 0);
    kit.close(handle);
  }
  const std::string search = "3" + country("FR") + "<F6>";
  p.run(search);
  EXPECT_EQ(p.text(1, 60, 18), entryLine("4"));
  p.run(search + "<F1>");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
  p.run(search + "<F1><F1>");
  EXPECT_EQ(p.text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
  // Backwards over them too, to the entry shown before.
  p.run(search + "<F1><F2>");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("4"));

  // The listing lists every entry that names one of the entries, the stale
  // one included, and counts each entry once.
  p.run("3" + device(LineDsk) + "<F4><Enter><F2>");
  EXPECT_EQ(report(p), lines({"ALPHABETICAL LISTING OF ALL STAMPS", "", "",
                              "| F3       | FINLAND         |                 | 1953  ",
                              "| F4       | FRANCE          |                 | 1954  ",
                              "| G1       | GERMANY         |                 | 1951  ",
                              "| F2       | FRENCH GUIANA   |                 | 1952  ",
                              "| G1       | GERMANY         |                 | 1951  "}));
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:    4,321.00");
}

}  // namespace
