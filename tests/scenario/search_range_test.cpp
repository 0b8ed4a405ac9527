// F3: the entry-range prompts and their limits, and the listing of a range
// in entry-number order to the monitor, the printer and the report file.
#include "scenario/search_fixture.h"
#include "support/screen_dump.h"

namespace {

using namespace search_test;

class SearchRange : public ::testing::Test {
 protected:
  void SetUp() override {
    auto entries = numberedEntries(5);
    entries[2].status = 9;  // deleted
    storeEntries(p, entries);
  }
  CatalogueProgram p;
};

TEST_F(SearchRange, ThePrompts) {
  p.run("3<F3>");
  EXPECT_EQ(p.text(20, 48, 30), "Entry # to start with:        ");
  EXPECT_EQ(p.screen().column(), 71);
  // Keys above "9" are ignored; any other is the answer's first character.
  p.run("3<F3>x<F1>A2");
  EXPECT_EQ(p.text(20, 48, 25), "Entry # to start with: 2 ");
  p.run("3<F3>2<Enter>");
  EXPECT_EQ(p.text(22, 48, 30), "Entry # to end with:          ");
  EXPECT_EQ(p.screen().column(), 69);
}

// An answer holds up to 22 characters; its echo wraps onto the next row only.
TEST_F(SearchRange, AnswersAreAtMostTwentyTwoCharacters) {
  p.run("3<F3>2" + std::string(30, '0'));
  EXPECT_EQ(p.text(20, 71, 10), "2000000000");
  EXPECT_EQ(p.text(21, 1, 13), std::string(12, '0') + " ");
  EXPECT_EQ(p.screen().bellCount(), 9);
  p.run("3<F3>2" + std::string(30, '0') + "<Enter>");
  EXPECT_EQ(p.text(23, 48, 28), "THERE ARE ONLY  5  ENTRIES. ");
}

TEST_F(SearchRange, NumbersOutsideTheCountAreRefused) {
  struct Case {
    std::string keys;
    int row;  // the prompt asked again
  };
  const Case cases[] = {
      {"0<Enter>", 20},  {"6<Enter>", 20},         {"-1<Enter>", 20},
      {".5<Enter>", 20}, {"3<Enter>2<Enter>", 22}, {"3<Enter>6<Enter>", 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    p.run("3<F3>" + c.keys);
    EXPECT_EQ(p.text(23, 48, 30), "THERE ARE ONLY  5  ENTRIES.   ");
    const std::string prompt = c.row == 20 ? "Entry # to start with: " : "Entry # to end with: ";
    EXPECT_EQ(p.text(c.row, 48, static_cast<int>(prompt.size())), prompt);
    EXPECT_EQ(p.screen().row(), c.row);
  }
  // With no entries every start is refused, until Esc restarts the program.
  CatalogueProgram empty;
  empty.run("3<F3>1<Enter>");
  EXPECT_EQ(empty.text(23, 48, 28), "THERE ARE ONLY  0  ENTRIES. ");
  empty.run("3<F3>1<Enter><Esc>");
  EXPECT_EQ(empty.text(18, 30, 19), "Select a function: ");
  p.run("3<F3>2<Enter><F10>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

TEST_F(SearchRange, ToTheMonitor) {
  p.run("3<F3>2<Enter>4<Enter><snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  const std::string end = p.snapshots[0];
  EXPECT_NE(end.find("LISTING:         4"), std::string::npos);
  EXPECT_NE(end.find("END OF LISTING"), std::string::npos);
  EXPECT_NE(end.find("Push any key to continue... "), std::string::npos);
  EXPECT_NE(end.find("CATALOG # ◄C4      ►"), std::string::npos);
  EXPECT_NE(end.find(" F10 - EXIT "), std::string::npos);
  EXPECT_EQ(end.find(" F1 - HELP "), std::string::npos);   // row 25 cleaned up
  EXPECT_EQ(p.text(16, 48, 21), "ENTER THE INFORMATION");  // the key clears the screen
}

// Entry 3 is deleted; entry 4 after it on the form is shown without its mark.
TEST_F(SearchRange, TheDeletionMarkOnlyOnTheDeletedEntry) {
  for (int last : {3, 4}) {
    SCOPED_TRACE(last);
    p.snapshots.clear();
    p.run("3<F3>3<Enter>" + std::to_string(last) + "<Enter><snap>x");
    ASSERT_EQ(p.snapshots.size(), 1u);
    const std::string row4 = rowsOf(p.snapshots[0])[3];
    EXPECT_NE(row4.find("CATALOG # ◄C" + std::to_string(last)), std::string::npos) << row4;
    EXPECT_EQ(row4.find(" ENTRY DELETED ") != std::string::npos, last == 3) << row4;
  }
}

// Every entry of the range whatever its status, each block as a search
// writes it; no header, no total.
TEST_F(SearchRange, ToTheReportFileAndThePrinter) {
  p.run("3" + device(Disk) + "<F3>2<Enter>4<Enter><Enter>");
  std::vector<std::string> expected;
  for (int n = 2; n <= 4; ++n) {
    auto block = numberedBlock(n);
    expected.insert(expected.end(), block.begin(), block.end());
    expected.push_back(Separator);
  }
  EXPECT_EQ(report(p), lines(expected));
  EXPECT_NE(p.screen().dump().find("END OF LISTING"), std::string::npos);

  p.run("3" + device(LineCp) + "<F3>4.7<Enter>5<Enter>");  // 4.7 lists from entry 4
  EXPECT_EQ(printed(p),
            lines({"| C4       | LAND4           | D4              | DESCRIPTION 4   | 4.00    ",
                   "| C5       | LAND5           | D5              | DESCRIPTION 5   | 5.00    "}));
}

// Ranges at the ends of the catalogue and of one entry list exactly theirs.
TEST_F(SearchRange, TheFirstAndTheLastNumberAreBothListed) {
  auto line = [](int n) {
    const std::string k = std::to_string(n);
    return "| " + padded("C" + k, 8) + " | " + padded("LAND" + k, 15) + " | " +
           padded("D" + k, 15) + " | " + padded("19" + k, 6);
  };
  struct Case {
    int first, last;
  };
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{4, 5}, Case{1, 5}}) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
    p.run("3" + device(LineDsk) + "<F3>" + std::to_string(c.first) + "<Enter>" +
          std::to_string(c.last) + "<Enter><Enter>");
    std::vector<std::string> expected;
    for (int n = c.first; n <= c.last; ++n) expected.push_back(line(n));
    EXPECT_EQ(report(p), lines(expected));
  }
}

TEST_F(SearchRange, EntriesNeverFilledInAreListedEmpty) {
  storeCountAndLevel(p, 7);
  p.run("3" + device(LineDsk) + "<F3>5<Enter>7<Enter><Enter>");
  const std::string blank = "|          |                 |                 |       ";
  EXPECT_EQ(report(p),
            lines({"| C5       | LAND5           | D5              | 195   ", blank, blank}));
}

// The listing takes one waiting key after each entry: Esc ends it keeping the
// total, F9 pauses until a key. (The display of the entry looks at the keys
// first, so the second key typed ahead is the one the listing sees.)
TEST_F(SearchRange, EscEndsTheListingAndF9PausesIt) {
  p.run("3<F3>1<Enter>5<Enter><ahead:x><ahead:Esc>" + country("LAND2") + "<F6><F1>");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:        3.00");  // entry 1 kept, entry 2 found
  p.run("3<F3>1<Enter>5<Enter><ahead:x><ahead:F9><snap>y");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("LISTING:         1"), std::string::npos);
  EXPECT_NE(p.screen().dump().find("LISTING:         5"), std::string::npos);
}

}  // namespace
