// F4: the listing of a whole catalogue in the order of one key index, as a
// user meets it: the choice of the order, the start at a typed criterion,
// the listing headers and totals on every device, the keys during and on a
// listed entry, and the way out when there is no index to list.
#include "scenario/search_fixture.h"

namespace {

using namespace search_test;

// Country index order: AUSTRIA 5, FRANCE 3, GERMANY 2, GERMANY 6, GREECE 4,
// ITALY 1.
const std::vector<MainFields> ListedCountries = {
    {"I1", "ITALY", "100 L", "1961", "", "1"}, {"G2", "GERMANY", "10 PF", "1962", "", "2"},
    {"F3", "FRANCE", "1 F", "1963", "", "3"},  {"G4", "GREECE", "2 D", "1964", "", "4"},
    {"A5", "AUSTRIA", "5 S", "1965", "", "5"}, {"G6", "GERMANY", "20 PF", "1966", "", "6"},
};

class IndexListing : public ::testing::Test {
 protected:
  void use(const std::vector<MainFields>& entries) {
    storeEntries(p, entries);
    indexEntries(p, entries);
  }
  CatalogueProgram p;
};

TEST_F(IndexListing, TheChoiceOfTheOrder) {
  use(ListedCountries);
  p.run("3<F4>");
  EXPECT_EQ(p.text(19, 48, 17), "LIST ALL ENTRIES:");
  EXPECT_EQ(p.text(20, 1, 79), std::string(79, ' '));
  EXPECT_EQ(p.text(21, 48, 23), "F1 - In Order By Cat # ");
  EXPECT_EQ(p.text(22, 48, 28), "F2 - Alphabetical By Country");
  EXPECT_EQ(p.text(23, 48, 29), "F3 - In Order By Denomination");
  EXPECT_EQ(p.text(25, 69, 12), " F10 - EXIT ");  // the range prompts' clean-up
  // Another key asks again; Esc restarts the catalogue (the menu).
  p.run("3<F4>x<F5>");
  EXPECT_EQ(p.text(19, 48, 17), "LIST ALL ENTRIES:");
  p.run("3<F4><Esc>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

// Each order lists every entry on the monitor in its index's order; F1
// steps on, and after the last the closing screen shows the total.
TEST_F(IndexListing, EachOrderOnTheMonitor) {
  use(ListedCountries);
  struct Case {
    std::string key;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"<F1>", {"5", "3", "2", "4", "6", "1"}},  // A5 F3 G2 G4 G6 I1
      {"<F2>", {"5", "3", "2", "6", "4", "1"}},
      {"<F3>", {"3", "2", "1", "4", "6", "5"}},  // "1 F", "10 PF", "100 L", "2 D", "20 PF", "5 S"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string keys = "3<F4>" + c.key;
    for (const std::string& n : c.order) {
      p.run(keys);
      EXPECT_EQ(p.text(1, 60, 18), entryLine(n));
      EXPECT_EQ(p.text(25, 1, 19), " F1 - SEARCH AGAIN ");
      keys += "<F1>";
    }
    p.run(keys);
    EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
    EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       21.00");
  }
}

// A deleted entry listed on the monitor carries " ENTRY DELETED "; the entry
// F1 brings next does not.
TEST_F(IndexListing, TheDeletionMarkOnlyOnTheDeletedEntry) {
  std::vector<MainFields> entries = ListedCountries;
  entries[2].status = 9;  // FRANCE, second in country order
  use(entries);
  struct Step {
    std::string keys;
    std::string entry;
    bool deleted;
  };
  const Step steps[] = {
      {"3<F4><F2>", "5", false}, {"3<F4><F2><F1>", "3", true}, {"3<F4><F2><F1><F1>", "2", false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    p.run(s.keys);
    EXPECT_EQ(p.text(1, 60, 18), entryLine(s.entry));
    EXPECT_EQ(p.text(4, 60, 15), s.deleted ? " ENTRY DELETED " : std::string(15, ' '));
    EXPECT_EQ(p.attribute(4, 74), s.deleted ? Reverse : Normal);
  }
}

// From the first country that begins with GER to the end of the index,
// every entry of that stretch, matching or not; the report file byte for
// byte, with its header and no total line.
TEST_F(IndexListing, FromTheTypedCriterionToTheEndOfTheIndex) {
  use(ListedCountries);
  p.run("3" + country("GER") + device(LineDsk) + "<F4><Enter><F2>");
  EXPECT_EQ(report(p), lines({"ALPHABETICAL LISTING OF ALL STAMPS", "", "",
                              "| G2       | GERMANY         | 10 PF           | 1962  ",
                              "| G6       | GERMANY         | 20 PF           | 1966  ",
                              "| G4       | GREECE          | 2 D             | 1964  ",
                              "| I1       | ITALY           | 100 L           | 1961  "}));
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       13.00");
  // Only the chosen order's criterion places the start.
  p.run("3" + country("GER") + device(LineDsk) + "<F4><Enter><F1>");
  const std::string all = report(p);
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 9);
}

TEST_F(IndexListing, DiskBlocksAndTheTotalLine) {
  use(numberedEntries(3));
  p.run("3" + device(Disk) + "<F4><Enter><F1>");
  std::vector<std::string> expected = {"ALPHABETICAL LISTING OF ALL STAMPS", "", ""};
  for (int n : {1, 2, 3}) {
    for (const auto& line : numberedBlock(n)) expected.push_back(line);
    expected.push_back(Separator);
  }
  expected.push_back("TOTAL VALUE:        6.00");
  EXPECT_EQ(report(p), lines(expected));
}

// The printer's header leaves a page budget of 3: with 5 per block the
// eleventh block ends the first sheet (a search header's 12 would end it at
// the ninth).
TEST_F(IndexListing, ThePrinterHeaderAndItsPageBudget) {
  use(numberedEntries(12));
  p.run("3" + device(Continuous) + "<F4><F2>");
  std::vector<std::string> expected = {"ALPHABETICAL LISTING OF ALL ENTRIES", "", ""};
  std::string out = lines(expected);
  // Country order: LAND1, LAND10, LAND11, LAND12, LAND2, ... LAND9.
  const int order[] = {1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int i = 0; i < 12; ++i) {
    std::vector<std::string> block = numberedBlock(order[i]);
    block.push_back(Separator);
    out += lines(block);
    if (i == 10) out += FormFeed;
  }
  out += lines({"", "TOTAL VALUE:       78.00"}) + FormFeed;
  EXPECT_EQ(printed(p), out);
}

// Esc or F9 waiting when the next entry is due ends the listing; the search
// screen opens again with the total kept. (Typed ahead, the keys go to the
// first entry's step, its display, then the second entry's step.)
TEST_F(IndexListing, EscOrF9DuringTheListing) {
  use(numberedEntries(3));
  for (std::string stop : {"<ahead:Esc>", "<ahead:F9>"}) {
    SCOPED_TRACE(stop);
    p.run("3" + device(LineDsk) + "<F4><Enter><F1><ahead:x><ahead:y>" + stop);
    EXPECT_EQ(report(p), lines({"ALPHABETICAL LISTING OF ALL STAMPS", "", "",
                                "| C1       | LAND1           | D1              | 191   "}));
    EXPECT_EQ(p.text(16, 48, 21), "ENTER THE INFORMATION");
  }
  // The total kept goes on in the next run: 1.00 and then 1 + 2 + 3.
  p.run("3" + device(LineDsk) + "<F4><Enter><F1><ahead:x><ahead:y><ahead:F9>" + device(LineDsk) +
        "<F4><Enter><F1>");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:        7.00");
}

// F5 on a listed entry saves it without touching the indexes and shows it
// again; F1 goes on with the next index entry.
TEST_F(IndexListing, F5SavesWithoutIndexUpkeep) {
  use(ListedCountries);
  const base::Bytes before = p.fileBytes("STAMPS02.NDX");
  p.run("3<F4><F2><Down>BELGIUM<F5>");
  EXPECT_EQ(field(storedMain(p, 5), catalog::mainfield::country), padded("BELGIUM", 15));
  EXPECT_EQ(p.fileBytes("STAMPS02.NDX"), before);
  EXPECT_EQ(p.text(1, 60, 18), entryLine("5"));
  EXPECT_EQ(p.text(6, 10, 7), "BELGIUM");
  CatalogueProgram q;
  storeEntries(q, ListedCountries);
  indexEntries(q, ListedCountries);
  q.run("3<F4><F2><Down>BELGIUM<F5><F1>");
  EXPECT_EQ(q.text(1, 60, 18), entryLine("3"));
}

// An index entry within the count whose record lies past the end of the main
// file is listed as the empty record it reads as, the line F3 writes for it.
TEST_F(IndexListing, ARecordPastTheEndOfTheMainFileIsListedEmpty) {
  use(ListedCountries);
  storeCountAndLevel(p, 7);
  {
    ndx::KeyIndex kit([this](const std::string& name) { return p.dir() / name; });
    int handle = 0;
    ASSERT_EQ(kit.open("STAMPS02", 0, handle), 0);
    ASSERT_EQ(kit.addKey(handle, "BELGIUM   ", 7), 0);
    kit.close(handle);
  }
  ASSERT_EQ(p.fileBytes("STAMPS.DAT").size(), 6u * 136u);
  const std::string blank = "|          |                 |                 |       ";
  p.run("3" + device(LineDsk) + "<F3>7<Enter>7<Enter><Enter>");
  ASSERT_EQ(report(p), lines({blank}));
  p.run("3" + device(LineDsk) + "<F4><Enter><F2>");
  EXPECT_EQ(report(p), lines({"ALPHABETICAL LISTING OF ALL STAMPS", "", "",
                              "| A5       | AUSTRIA         | 5 S             | 1965  ", blank,
                              "| F3       | FRANCE          | 1 F             | 1963  ",
                              "| G2       | GERMANY         | 10 PF           | 1962  ",
                              "| G6       | GERMANY         | 20 PF           | 1966  ",
                              "| G4       | GREECE          | 2 D             | 1964  ",
                              "| I1       | ITALY           | 100 L           | 1961  "}));
  // On the monitor it is shown as such, F1 going on to the next.
  p.run("3<F4><F2><F1>");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("7"));
  EXPECT_EQ(p.text(22, 12, 33), " NO INFORMATION HAS BEEN ENTERED ");
  EXPECT_EQ(p.fileBytes("STAMPS.DAT").size(), 6u * 136u) << "showing it writes nothing";
}

// An index without entries: "NO ENTRY" for its position, then the closing
// screen; nothing is listed but the header.
TEST_F(IndexListing, AnEmptyIndex) {
  storeEntries(p, ListedCountries);
  makeIndexes(p);
  p.run("3<F4><F2>");
  EXPECT_EQ(p.text(1, 60, 18), "NO ENTRY          ");
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:        0.00");
  p.run("3" + device(LineDsk) + "<F4><Enter><F2>");
  EXPECT_EQ(report(p), lines({"ALPHABETICAL LISTING OF ALL STAMPS", "", ""}));
}

// The indexes are closed and opened again at the start of a listing: an
// index file brought up to date since the program opened it is read as it
// now stands.
TEST_F(IndexListing, TheIndexesAreOpenedAgainForTheListing) {
  storeEntries(p, ListedCountries);
  makeIndexes(p);
  p.atSnapshot = [&] {
    ndx::KeyIndex kit([&](const std::string& name) { return p.dir() / name; });
    int handle = 0;
    ASSERT_EQ(kit.open("STAMPS02", 0, handle), 0);
    ASSERT_EQ(kit.addKey(handle, "GREECE    ", 4), 0);
    kit.close(handle);
  };
  p.run("3<snap><F4><F2>");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("4"));
}

TEST_F(IndexListing, TheIndexSwitchOff) {
  storeEntries(p, ListedCountries);
  p.run("3<F4>");
  EXPECT_EQ(p.text(5, 10, 39), "INDEXING IS REQUIRED FOR THIS FUNCTION.");
  EXPECT_EQ(p.text(7, 10, 45), "THE INDEX IS OFF OR THERE IS NO INDEX FOR THE");
  EXPECT_EQ(p.text(9, 10, 22), "SELECTED CATALOG FILE.");
  EXPECT_EQ(p.text(12, 10, 25), "Push any key for menu... ");
  p.run("3<F4>x");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

// A missing index file: opening the indexes again at F4 turns them off, and
// the listing's First has no index to read (104).
TEST_F(IndexListing, AMissingIndexFile) {
  use(ListedCountries);
  std::filesystem::remove(p.dir() / "STAMPS02.NDX");
  p.run("3<F4><F1>");
  EXPECT_EQ(p.text(20, 48, 26), "THERE IS NO INDEX FILE FOR");
  EXPECT_EQ(p.text(21, 48, 23), "THE SELECTED DATA FILE.");
  EXPECT_EQ(p.text(22, 48, 25), "Push any key for menu... ");
  p.run("3<F4><F1>x");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_EQ(p.text(25, 42, 3), "OFF");
}

// A start criterion that no key begins with: the message, a key, and the
// search screen cleared.
TEST_F(IndexListing, AStartCriterionNotInTheIndex) {
  use(ListedCountries);
  p.run("3" + country("GERX") + "<F4><F2>");
  EXPECT_EQ(p.text(22, 1, 37), "NOT FOUND IN INDEX.  Push any key... ");
  EXPECT_EQ(p.text(22, 48, 22), "SORTING BY COUNTRY... ");
  EXPECT_EQ(p.text(25, 1, 79), std::string(79, ' '));
  p.run("3" + country("GERX") + "<F4><F2>x");
  EXPECT_EQ(p.text(16, 48, 21), "ENTER THE INFORMATION");
  EXPECT_EQ(p.text(6, 10, 15), fillers(15));
}

}  // namespace
