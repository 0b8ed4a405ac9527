// The print / search screen as a user meets it: what it shows when it opens,
// the help lines, the output devices, the second page and the ways out.
#include "scenario/search_fixture.h"

namespace {

using namespace search_test;

class SearchScreen : public ::testing::Test {
 protected:
  void SetUp() override { storeEntries(p, numberedEntries(3)); }
  CatalogueProgram p;
};

TEST_F(SearchScreen, WhatItShowsWhenItOpens) {
  p.run("3");
  EXPECT_EQ(p.text(1, 1, 17), bars(17));
  EXPECT_EQ(p.text(1, 18, 23), " PRINT / SEARCH SCREEN ");
  EXPECT_EQ(p.text(1, 60, 19), " ENTRY: " + std::string(11, ' '));  // the number removed
  EXPECT_EQ(p.text(4, 1, 20), "CATALOG # " + OpenMark + fillers(8) + CloseMark);
  EXPECT_EQ(p.text(16, 48, 21), "ENTER THE INFORMATION");
  EXPECT_EQ(p.text(17, 48, 28), "TO SEARCH FOR               ");
  EXPECT_EQ(p.text(22, 1, 14), "[ INDEX OFF ] ");
  EXPECT_EQ(p.text(25, 1, 79),
            " F1 - HELP     F2 - MONITOR        F3/4 ALL     F6/7/8 - START      F10 - EXIT ");
  EXPECT_EQ(p.attribute(25, 15), Reverse);
  EXPECT_EQ(p.attribute(25, 14), Normal);
  EXPECT_EQ(p.screen().row(), 4);
  EXPECT_EQ(p.screen().column(), 12);
  EXPECT_EQ(p.text(21, 50, 22), std::string(22, ' '));  // no second page at this level
}

TEST_F(SearchScreen, AtTheAdvancedLevelItOffersTheSecondPage) {
  storeCountAndLevel(p, 3, 3);
  p.run("3");
  EXPECT_EQ(p.text(21, 50, 22), " PgDn - NEXT PAGE     ");
  EXPECT_EQ(p.attribute(21, 50), Reverse);
}

// The label follows the switch as loaded, even when the index files could
// not be opened and the menu shows the indexes off.
TEST_F(SearchScreen, TheIndexLabelFollowsTheSwitchAsLoaded) {
  turnIndexSwitchOn(p);
  p.run("");
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ OFF ] ");
  p.run("3");
  EXPECT_EQ(p.text(22, 1, 13), "[ INDEX ON ] ");
  makeIndexes(p);
  p.run("3");
  EXPECT_EQ(p.text(22, 1, 13), "[ INDEX ON ] ");
}

TEST_F(SearchScreen, F1ShowsTheHelpLinesAndTypingGoesOn) {
  p.run("3AB<F1>C");
  const char* help[] = {
      " F2 - TOGGLE OUTPUT                    :  F3 - LIST ALL ENTRIES SEQUENTIALLY ",
      " F4 - LIST ALL ENTRIES ALPHABETICALLY  :  F6 - START NORMAL SEARCH           ",
      " F7 - FIND DELETED ENTRIES             :  F8 - START NON-INDEXED SEARCH      ",
      " F9 - CLEAR SCREEN                     :  F10 - RETURN TO THE MAIN MENU      "};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.text(20 + i, 1, 78), std::string(help[i]) + " ") << i;
    EXPECT_EQ(p.attribute(20 + i, 1), Reverse);
    EXPECT_EQ(p.attribute(20 + i, 77), Reverse);
  }
  EXPECT_EQ(p.text(4, 12, 4), "ABC" + fillers(1));  // the criterion goes on where it was
  EXPECT_EQ(p.screen().column(), 15);
}

TEST_F(SearchScreen, F2StepsTheDevicesAndComesBackToTheMonitor) {
  const char* names[] = {"MONITOR   ", "CONTINUOUS", "SINGLE    ", "DISK      ",
                         "LINE - CP ", "LINE - DSK", "MONITOR   "};
  for (int presses = 0; presses <= 6; ++presses) {
    SCOPED_TRACE(presses);
    p.run("3" + device(presses));
    EXPECT_EQ(p.text(25, 15, 17), std::string(" F2 - ") + names[presses] + " ");
    EXPECT_EQ(p.attribute(25, 30), Reverse);
  }
  // Opened again, the screen starts at the monitor.
  p.run("3" + device(3) + "<F9>");
  EXPECT_EQ(p.text(25, 21, 10), "MONITOR   ");
  p.run("3" + device(3) + "<F10>3");
  EXPECT_EQ(p.text(25, 21, 10), "MONITOR   ");
}

TEST_F(SearchScreen, F9EmptiesTheCriteriaOfBothPages) {
  storeCountAndLevel(p, 3, 3);
  p.run("3" + country("FR") + "<PgDn>MINT<PgUp><F9>");
  EXPECT_EQ(p.text(6, 10, 15), fillers(15));
  EXPECT_EQ(p.text(16, 48, 21), "ENTER THE INFORMATION");
  p.run("3" + country("FR") + "<PgDn>MINT<PgUp><F9><PgDn>");
  EXPECT_EQ(p.screen().visiblePage(), 2);
  EXPECT_EQ(p.text(8, 7, 10), fillers(10));  // the second page drawn afresh, empty
}

TEST_F(SearchScreen, F10AndEscGoBackToTheMenu) {
  for (std::string leave : {"<F10>", "<Esc>"}) {
    SCOPED_TRACE(leave);
    p.run("3US" + leave);
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    EXPECT_EQ(p.text(5, 28, 22), " <1> Enter New Stamps ");
  }
}

TEST_F(SearchScreen, OnTheSecondPageOnlyTheStartsAndTheWayOutAct) {
  storeCountAndLevel(p, 3, 3);
  p.run("3<PgDn>X");
  const std::string page = p.screen().dump();
  p.run("3<PgDn>X<F1><F2><F3><F4><F9>");
  EXPECT_EQ(p.screen().dump(), page);
  EXPECT_EQ(p.screen().visiblePage(), 2);
  p.run("3<PgDn>X<F6>");  // no entry has the type X
  EXPECT_NE(p.screen().dump().find("NO OTHER MATCHES FOUND"), std::string::npos);
  p.run("3<PgDn>X<F10>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
}

TEST_F(SearchScreen, F1OnTheNewEntryScreenOpensIt) {
  p.run("1C9<F1>");
  EXPECT_EQ(p.text(1, 18, 23), " PRINT / SEARCH SCREEN ");
  EXPECT_EQ(p.text(4, 12, 8), fillers(8));  // the entry being typed is not kept
  EXPECT_EQ(p.record("STAMPS.DAT", 136, 4), base::Bytes(136, 0));
}

}  // namespace
