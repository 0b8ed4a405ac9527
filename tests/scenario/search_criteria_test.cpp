// What a search finds: the criteria as the form's cells hold them, matching
// by substring and by value, the status words, second-page criteria, and a
// search without any criterion.
#include "scenario/search_fixture.h"

namespace {

using namespace search_test;

// The entry numbers a monitor search shows, found one after another with F1.
class SearchFinds : public ::testing::Test {
 protected:
  // Runs "3", then `keys`, then <snap><F1> for up to `most` found entries;
  // returns the entry numbers shown (row 1, columns 68-77).
  std::vector<int> found(const std::string& keys, int most = 10) {
    std::string script = "3" + keys;
    for (int i = 0; i < most; ++i) script += "<snap><F1>";
    p.snapshots.clear();
    p.run(script);
    std::vector<int> out;
    for (const std::string& screen : p.snapshots) {
      const std::string row1 = screen.substr(0, screen.find('\n'));
      if (row1.find("ENTRY:") == std::string::npos) break;
      const std::string number = row1.substr(row1.find("ENTRY:") + 6);
      if (number.find_first_not_of(' ') == std::string::npos) break;
      out.push_back(std::stoi(number));
    }
    return out;
  }
  CatalogueProgram p;
};

using Found = std::vector<int>;

TEST_F(SearchFinds, SubstringsAnywhereCaseKept) {
  storeEntries(p, {{"C1", "AUSTRALIA", "", "1901"},
                   {"C2", "australia", "", "2019"},
                   {"C3", "US", "", "1850"},
                   {"C4", "RUSSIA", "", "1919"}});
  EXPECT_EQ(found(country("US") + "<F6>"), (Found{1, 3, 4}));
  EXPECT_EQ(found(criteria({"", "", "", "19"}) + "<F6>"), (Found{1, 2, 4}));
  EXPECT_EQ(found(criteria({"", "US", "", "19"}) + "<F6>"), (Found{1, 4}));
  EXPECT_EQ(found(criteria({"C"}) + "<F6>"), (Found{1, 2, 3, 4}));
  EXPECT_EQ(found(country("SIA") + "<F6>"), (Found{4}));
}

TEST_F(SearchFinds, TheValueCriterionMeansAtLeast) {
  storeEntries(p, {{"A", "", "", "", "", "10"},
                   {"B", "", "", "", "", "10.00"},
                   {"C", "", "", "", "", "250"},
                   {"D", "", "", "", "", "9.99"},
                   {"E", "", "", "", "", "N/A"},
                   {"F", "", "", "", "", "1 000"}});
  EXPECT_EQ(found(criteria({"", "", "", "", "", "10"}) + "<F6>"), (Found{1, 2, 3, 6}));
  EXPECT_EQ(found(criteria({"", "", "", "", "", "0"}) + "<F6>"), (Found{1, 2, 3, 4, 5, 6}));
}

// Criterion and stored values are read as amounts: decimal commas,
// thousands groups and a currency sign before the number.
TEST_F(SearchFinds, TheValueCriterionReadsAmounts) {
  storeEntries(p, {{"A", "", "", "", "", "12,50"},
                   {"B", "", "", "", "", "$15"},
                   {"C", "", "", "", "", "1,250.00"},
                   {"D", "", "", "", "", "12"},
                   {"E", "", "", "", "", "1.250,00"},
                   {"F", "", "", "", "", std::string(1, '\x9c') + "12.49"}});  // a pound sign
  EXPECT_EQ(found(criteria({"", "", "", "", "", "12,5"}) + "<F6>"), (Found{1, 2, 3, 5}));
  EXPECT_EQ(found(criteria({"", "", "", "", "", "1,000"}) + "<F6>"), (Found{3, 5}));
}

// The criterion is what the cells hold: an untyped cell adds nothing, a
// leading blank means "not given", and Del leaves every cell from the cursor
// on holding a character, so the criterion reaches the full field width.
TEST_F(SearchFinds, TheCriterionIsWhatTheCellsHold) {
  storeEntries(p, {{"A", "USA"}, {"B", "US A"}, {"C", "FRANCE"}, {"D", "FRANCEVILLE"}});
  EXPECT_EQ(found("<Down>US<Right>A<Enter><F6>"), (Found{1}));
  EXPECT_EQ(found("<Down>FRANCE<Enter><F6>"), (Found{3, 4}));
  EXPECT_EQ(found("<Down>FRANCEX<Left><Del><Enter><F6>"), (Found{3}));
  // A leading blank: not given; with nothing else given nothing is shown.
  EXPECT_EQ(found("<Down> A<Enter><F6>"), (Found{}));
  EXPECT_EQ(p.text(1, 18, 23), " PRINT / SEARCH SCREEN ");
  EXPECT_EQ(p.text(16, 48, 21), "ENTER THE INFORMATION");
}

TEST_F(SearchFinds, OnlySavedEntriesNormallyOnlyDeletedOnesWithF7) {
  auto entries = numberedEntries(6);
  entries[1].status = 9;
  entries[2].status = 0;
  entries[3].status = 9;
  entries[4].status = 11;  // taken, yet no saved entry
  storeEntries(p, entries);
  EXPECT_EQ(found(country("LAND") + "<F6>"), (Found{1, 6}));
  EXPECT_EQ(found(country("LAND") + "<F8>"), (Found{1, 6}));
  EXPECT_EQ(found("<F7>"), (Found{2, 4}));
  EXPECT_EQ(found(country("LAND4") + "<F7>"), (Found{2, 4}));  // F7 reads no criteria
}

TEST_F(SearchFinds, SecondPageCriteriaAtTheAdvancedLevel) {
  storeEntries(p, numberedEntries(4), 3);
  storeSecond(p, 2, secondPageRecord({"MINT", "", "", "FROM GRANDFATHER"}));
  storeSecond(p, 3, secondPageRecord({"USED", "", "", "GRAND TOUR"}));
  storeSecond(p, 4, secondPageRecord({"MINT"}));
  EXPECT_EQ(found("<PgDn>MINT<F6>"), (Found{2, 4}));
  EXPECT_EQ(found("<PgDn><Down><Down><Down>GRAND<F6>"), (Found{2, 3}));
  EXPECT_EQ(found(country("LAND") + "<PgDn>MINT<Down><Down><Down>GRAND<F6>"), (Found{2}));
  EXPECT_EQ(found(country("LAND3") + "<PgDn>MINT<F6>"), (Found{}));
}

TEST_F(SearchFinds, AtTheCollectorLevelThereAreNoSecondPageCriteria) {
  storeEntries(p, numberedEntries(2));
  storeSecond(p, 1, secondPageRecord({"MINT"}));
  // PgDn does nothing: what follows is typed on the first page.
  EXPECT_EQ(found("<PgDn>C2<F6>"), (Found{2}));
  EXPECT_EQ(p.screen().visiblePage(), 1);
  EXPECT_EQ(found("<PgDn>MINT<F6>"), (Found{}));
}

// Without any criterion the search stops at the first saved entry and shows
// nothing; the screen opens again with both pages empty.
TEST_F(SearchFinds, F6WithoutACriterionShowsNoEntry) {
  storeEntries(p, numberedEntries(3), 3);
  p.run("3<PgDn> X<F6>");
  EXPECT_EQ(p.text(1, 18, 23), " PRINT / SEARCH SCREEN ");
  EXPECT_EQ(p.text(16, 48, 21), "ENTER THE INFORMATION");
  EXPECT_EQ(p.text(4, 12, 8), fillers(8));
  EXPECT_EQ(p.screen().visiblePage(), 1);
  p.run("3<PgDn> X<F6><PgDn>");
  EXPECT_EQ(p.text(8, 7, 10), fillers(10));  // the typed " X" is gone from page 2 too
}

TEST_F(SearchFinds, NothingToFindEndsWithTheTotalAtZero) {
  for (int count : {0, 3}) {
    SCOPED_TRACE(count);
    CatalogueProgram q;
    storeEntries(q, numberedEntries(count));
    q.run("3" + country("ZZZ") + "<F6>");
    EXPECT_EQ(q.text(18, 48, 22), "NO OTHER MATCHES FOUND");
    EXPECT_EQ(q.text(19, 48, 24), "TOTAL VALUE:        0.00");
    EXPECT_EQ(q.text(20, 48, 16), "Push any key... ");
    EXPECT_EQ(q.text(1, 68, 11), std::string(11, ' '));
    q.run("3" + country("ZZZ") + "<F6>x");
    EXPECT_EQ(q.text(16, 48, 21), "ENTER THE INFORMATION");  // the key clears the screen
  }
}

// A damaged header may hold any entry count; records beyond the end of the
// main file read as empty and match nothing, so the scan ends with the file.
TEST_F(SearchFinds, AStoredCountFarBeyondTheFileEndsWithTheFile) {
  storeEntries(p, numberedEntries(3));
  storeCountAndLevel(p, 4e9);
  p.run("3" + country("LAND") + "<F6><F1><F1><F1>");
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:        6.00");
  p.run("3<F7>");
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
}

}  // namespace
