// A running search as a user meets it: the entry number as it scans, the F8
// pause, stopping with F9 and Esc, the keys on a found entry, F5, and the
// closing screen with the total.
#include "scenario/search_fixture.h"

namespace {

using namespace search_test;

class SearchScan : public ::testing::Test {
 protected:
  CatalogueProgram p;
};

// The scan takes one waiting key for each saved entry. Typed ahead, the first
// key goes to the start of the search (which looks for Esc), the second to
// the first saved entry: here entry 3, after two deleted ones.
TEST_F(SearchScan, F8PausesAtTheEntryBeingExaminedAndLooksAtItAgain) {
  auto entries = numberedEntries(4);
  entries[0].status = entries[1].status = 9;
  storeEntries(p, entries);
  p.run("3" + country("LAND3") + "<F6><ahead:x><ahead:F8><snap>y<snap>");
  ASSERT_EQ(p.snapshots.size(), 2u);
  const std::string paused = p.snapshots[0];
  EXPECT_NE(paused.find(" F8 - PAUSE "), std::string::npos);
  EXPECT_NE(paused.find("SEQUENTIAL SEARCH"), std::string::npos);
  const std::string row1 = paused.substr(0, paused.find('\n'));
  EXPECT_EQ(row1.substr(row1.find("ENTRY:")), "ENTRY:          3   ");
  EXPECT_NE(paused.find("SEARCHING...        "), std::string::npos);  // entries 1 and 2 failed
  EXPECT_NE(paused.find(" F8 - PAUSE             Push any key... "), std::string::npos);
  // After the key the same entry is tested and found: nothing was skipped.
  EXPECT_EQ(p.text(1, 60, 18), entryLine("3"));
  EXPECT_EQ(p.text(4, 12, 8), padded("C3", 8));
  EXPECT_EQ(p.text(25, 27, 19), " F5 - SAVE CHANGES ");
}

// Esc during the scan restarts the program, which clears the display pages;
// Esc waiting when the search starts only shows the menu again.
TEST_F(SearchScan, EscDuringTheScanRestartsEscBeforeItShowsTheMenu) {
  storeEntries(p, numberedEntries(3), 3);
  const std::string secondPage = "3<PgDn><PgUp>" + country("LAND");
  for (std::string stop : {"<ahead:Esc>", "<ahead:F10>"}) {
    SCOPED_TRACE(stop);
    p.run(secondPage + "<F6><ahead:x>" + stop);
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    EXPECT_EQ(p.screen().pageRowText(2, 8), std::string(80, ' '));
  }
  p.run(secondPage + "<F6><ahead:Esc>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_EQ(p.screen().pageRowText(2, 8).substr(0, 8), "TYPE ◄");
}

// F9 during the scan opens the screen again and keeps the total, which the
// next search goes on from.
TEST_F(SearchScan, F9DuringTheScanKeepsTheTotal) {
  storeEntries(
      p,
      {{"A", "X", "", "", "", "10"}, {"B", "X", "", "", "", "20"}, {"C", "X", "", "", "", "30"}});
  p.run("3" + country("X") + "<F6><F1><ahead:F9><snap>" + country("X") + "<F6><F1><F1><F1>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("ENTER THE INFORMATION"), std::string::npos);
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       70.00");  // 10 kept, then 10 + 20 + 30
}

TEST_F(SearchScan, KeysOnAFoundEntry) {
  storeEntries(p, numberedEntries(3));
  const std::string search = "3" + country("LAND") + "<F6>";
  p.run(search);
  EXPECT_EQ(p.text(1, 60, 18), entryLine("1"));
  EXPECT_EQ(p.text(25, 1, 79),
            " F1 - SEARCH AGAIN         F5 - SAVE CHANGES     F9 - END SEARCH  "
            "  F10 - EXIT ");
  EXPECT_EQ(p.screen().row(), 4);
  EXPECT_EQ(p.screen().column(), 12);
  EXPECT_TRUE(p.screen().cursorVisible());
  p.run(search + "<F1>");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
  p.run(search + "<F2>");  // no index walk: as F1
  EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
  p.run(search + "<F9>");
  EXPECT_EQ(p.text(16, 48, 21), "ENTER THE INFORMATION");
  p.run(search + "<F10>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  p.run(search + "<Esc>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

TEST_F(SearchScan, F9OnTheSecondPageEndsTheListing) {
  storeEntries(p, numberedEntries(2), 3);
  p.run("3" + country("LAND") + "<F6><PgDn><F9><snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("END OF LISTING"), std::string::npos);
  EXPECT_NE(p.snapshots[0].find("Push any key to continue... "), std::string::npos);
  EXPECT_EQ(p.text(16, 48, 21), "ENTER THE INFORMATION");
  p.run("3" + country("LAND") + "<F6><PgDn><F1>");  // F1 there searches on
  EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
  EXPECT_EQ(p.screen().visiblePage(), 1);
}

// F5 saves the changes as the edit screen does and shows the entry again;
// the total counts the entry once, with the value it was saved with.
TEST_F(SearchScan, F5SavesAndTheTotalCountsTheEntryOnce) {
  storeEntries(p, {{"A", "X", "", "", "", "10"}, {"B", "X", "", "", "", "20"}});
  p.run("3" + country("X") + "<F6><Down><Down><Down><Down><Down>25   <F5><snap><F5><F1><F1>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("VALUE ◄25      ►"), std::string::npos) << p.snapshots[0];
  EXPECT_NE(p.snapshots[0].find(" F1 - SEARCH AGAIN "), std::string::npos);
  EXPECT_EQ(field(storedMain(p, 1), catalog::mainfield::value), "25      ");
  EXPECT_EQ(base::getWord(storedMain(p, 1), catalog::mainfield::status), 2);
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       45.00");  // 25 + 20, not 10 + 25 + 25 + 20
  // Amounts in other forms are counted once the same way.
  storeEntries(p, {{"A", "X", "", "", "", "12,50"}, {"B", "X", "", "", "", "$1,000"}});
  p.run("3" + country("X") + "<F6><Down><Down><Down><Down><Down>25,75   <F5><F1><F1>");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:    1,025.75");
}

TEST_F(SearchScan, F5OnADeletedEntryStoresItAsSavedAndTheSearchGoesOn) {
  auto entries = numberedEntries(3);
  entries[0].status = entries[2].status = 9;
  storeEntries(p, entries);
  p.run("3<F7><F5><snap><F1><F1>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("ENTRY:          1"), std::string::npos);
  EXPECT_EQ(p.snapshots[0].find("ENTRY DELETED"), std::string::npos);
  EXPECT_EQ(base::getWord(storedMain(p, 1), catalog::mainfield::status), 2);
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:        4.00");  // entries 1 and 3
}

// A save during a search keeps the indexes current, also when the search
// itself does without them (F8, F7).
TEST_F(SearchScan, SavesDuringASearchWithoutTheIndexesStillUpdateThem) {
  storeEntries(p, {{"C1", "FRANCE"}});
  makeIndexes(p);
  p.run(
      "2"
      "1<Enter><F5><F10>");  // the entry's keys into the indexes
  p.run("3" + country("FRANCE") + "<F8><Down>SPAIN <F5><F9><F10>");
  EXPECT_EQ(field(storedMain(p, 1), catalog::mainfield::country), padded("SPAIN", 15));
  ndx::KeyIndex kit([this](const std::string& name) { return p.dir() / name; });
  int handle = 0;
  ASSERT_EQ(kit.open("STAMPS02", 0, handle), 0);
  std::string key;
  double record = 0;
  ASSERT_EQ(kit.seek(handle, ndx::op::First, key, record), 0);
  EXPECT_EQ(key, "SPAIN     ");
  EXPECT_EQ(record, 1);
  EXPECT_NE(kit.seek(handle, ndx::op::Next, key, record), 0);  // FRANCE is gone
  kit.close(handle);
}

// On a display without pages every found entry is drawn on the one page.
TEST_F(SearchScan, OnADisplayWithoutPages) {
  storeEntries(p, numberedEntries(3), 3);
  p.onePageDisplay = true;
  p.run("3" + country("LAND") + "<F6><F1><PgDn>");
  EXPECT_EQ(p.screen().visiblePage(), 0);
  EXPECT_EQ(p.text(8, 1, 6), "TYPE " + OpenMark);
  EXPECT_EQ(p.text(4, 12, 8), padded("C2", 8));  // the reference line of entry 2
  p.run("3" + country("LAND") + "<F6><F1><PgDn><F1><F1>");
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:        6.00");
}

TEST_F(SearchScan, TheClosingScreenAndTheFormatOfTheTotal) {
  const std::string Pound = "\x9c";  // code page 437
  struct Case {
    std::vector<std::string> values;
    std::string total;  // "TOTAL VALUE: " and this
  };
  const Case cases[] = {
      {{"N/A"}, "       0.00"},
      {{"1234.5", "0.25"}, "   1,234.75"},
      {{"999999.9", "0.09"}, " 999,999.99"},
      {{"999999.9", "0.1"}, "%1,000,000.00"},
      {{"-5"}, "      -5.00"},
      {{"12,50", "1,250.00", "$3", Pound + "2.50", "12.5 EUR"}, "   1,280.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    CatalogueProgram q;
    std::vector<MainFields> entries;
    for (const auto& v : c.values) entries.push_back({"C", "X", "", "", "", v});
    storeEntries(q, entries);
    std::string keys = "3" + country("X") + "<F6>";
    for (std::size_t i = 0; i < c.values.size(); ++i) keys += "<F1>";
    q.run(keys);
    EXPECT_EQ(q.text(18, 48, 22), "NO OTHER MATCHES FOUND");
    EXPECT_EQ(q.text(19, 48, static_cast<int>(13 + c.total.size())), "TOTAL VALUE: " + c.total);
    EXPECT_EQ(q.text(20, 48, 30), "Push any key... " + std::string(14, ' '));
    EXPECT_EQ(q.text(1, 68, 11), std::string(11, ' '));
  }
}

}  // namespace
