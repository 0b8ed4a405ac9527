// The main menu as a user meets it: first start, highlight, colour toggle,
// page mode, the way out and the items whose functions are missing.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "support/screen_dump.h"
#include "support/test_program.h"

namespace {

using testing_support::Normal;
using testing_support::Reverse;
using testing_support::TestProgram;

// The empty script presses no key, so what is checked is the menu as it stands after start-up,
// waiting for input.
TEST(MainMenu, FirstStartInAnEmptyDirectory) {
  TestProgram p;
  // The result of run() says whether the program ended by itself: false here because the keys ran
  // out at the menu, true after Esc or F10.
  EXPECT_FALSE(p.run(""));
  std::string bar;
  // 18 blocks on each side, the 41-character title and 3 blanks fill the 80 columns of the row.
  for (int i = 0; i < 18; ++i) bar += "▓";
  EXPECT_EQ(p.row(1), bar + " F O R   S T A M P   C O L L E C T O R S " + bar + "   ");
  EXPECT_EQ(p.text(5, 28, 22), " <1> Enter New Stamps ");
  EXPECT_EQ(p.text(7, 28, 25), " <2> Edit Existing Entry ");
  EXPECT_EQ(p.text(9, 28, 30), " <3> Search / Printed Reports ");
  EXPECT_EQ(p.text(11, 28, 23), " <4> Catalog Utilities ");
  EXPECT_EQ(p.text(13, 28, 29), " <5> File Name [ STAMPS    ] ");
  EXPECT_EQ(p.text(15, 28, 28), " <6> Level [ COLLECTOR    ] ");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_EQ(p.text(25, 1, 19), " F1 - TOGGLE COLOR ");
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ OFF ] ");
  EXPECT_EQ(p.text(25, 69, 11), " F10 - DOS ");
  EXPECT_EQ(p.text(25, 80, 1), " ");  // nothing past column 79 of row 25

  EXPECT_EQ(p.attribute(5, 28), Reverse);  // item 1 highlighted
  EXPECT_EQ(p.attribute(7, 28), Normal);
  EXPECT_EQ(p.attribute(18, 30), Normal);
  EXPECT_EQ(p.attribute(25, 1), Reverse);
  EXPECT_EQ(p.screen().row(), 18);
  // The prompt starts at column 30 and is 19 characters long, so the cursor rests on its last
  // blank, column 48.
  EXPECT_EQ(p.screen().column(), 48);

  EXPECT_TRUE(p.exists("CATSETUP.SET"));
  EXPECT_TRUE(p.exists("STAMPS.DAT"));
  EXPECT_TRUE(p.exists("STAMPS.MDR"));
  EXPECT_FALSE(p.exists("STAMPS.DA2"));
  EXPECT_TRUE(p.fileBytes("STAMPS.MDR").empty());  // header record 1 not written yet
  EXPECT_TRUE(p.fileBytes("CATSETUP.SET").empty());
}

TEST(MainMenu, CursorKeysWrapAndRedrawTheItemLeft) {
  struct Case {
    std::string keys;
    int selected;
  };
  // A fresh program starts on item 1. For the fourth case, Up wraps to 6, Up goes to 5 and Down
  // returns to 6.
  const Case cases[] = {
      {"<Up>", 6},
      {"<Down><Down>", 3},
      {"<Down><Down><Down><Down><Down><Down>", 1},
      {"<Up><Up><Down>", 6},
      {"<Right><Left><PgDn>", 1},  // other extended keys are ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    TestProgram p;
    p.run(c.keys);
    // Item n stands on row 5 + 2 * (n - 1), so item 6 is on row 15. Checking all six rows also
    // catches a highlight left behind on an item the cursor has passed.
    for (int item = 1; item <= 6; ++item)
      EXPECT_EQ(p.attribute(5 + 2 * (item - 1), 28), item == c.selected ? Reverse : Normal)
          << "item " << item;
    EXPECT_EQ(p.state().menuSelection, c.selected);
  }
}

TEST(MainMenu, ColourToggleRewritesOnlyTheColourWords) {
  TestProgram p;
  base::Bytes rec1(22, 0);
  base::putWord(rec1, 0, 7);
  base::putText(rec1, 4, 14, "STAMPS.DAT");
  // Bytes 18-21 become 0xB2 to 0xB5, values that would show up as changed if the toggle rebuilt
  // the record instead of replacing only its first two words.
  for (int i = 18; i < 22; ++i) rec1[i] = static_cast<std::uint8_t>(0xA0 + i);
  p.writeRecord("CATSETUP.SET", 22, 1, rec1);

  p.run("<F1>");
  base::Bytes after = p.record("CATSETUP.SET", 22, 1);
  EXPECT_EQ(base::getWord(after, 0), 15);
  EXPECT_EQ(base::getWord(after, 2), 1);
  EXPECT_TRUE(std::equal(after.begin() + 4, after.end(), rec1.begin() + 4));
  EXPECT_EQ(p.attribute(18, 30), 0x1F);  // bright white on blue
  EXPECT_EQ(p.attribute(5, 28), 0x71);   // reverse: blue on light grey

  // Each run starts the program anew, so this press can only toggle back if the pair 15, 1 was
  // read from the settings file.
  p.run("<F1>");
  after = p.record("CATSETUP.SET", 22, 1);
  EXPECT_EQ(base::getWord(after, 0), 7);
  EXPECT_EQ(base::getWord(after, 2), 0);
  EXPECT_EQ(p.attribute(18, 30), Normal);
}

TEST(MainMenu, AnOddStoredPairBecomesGreyOnBlackAtTheFirstPress) {
  TestProgram p;
  base::Bytes rec1(22, 0);
  base::putWord(rec1, 0, 3);
  // Word 0 is the foreground and word 2 the background: 5 * 16 + 3 gives the 0x53 expected below.
  base::putWord(rec1, 2, 5);
  p.writeRecord("CATSETUP.SET", 22, 1, rec1);
  p.run("");
  EXPECT_EQ(p.attribute(18, 30), 0x53);  // cyan on magenta, as stored
  p.run("<F1>");
  base::Bytes after = p.record("CATSETUP.SET", 22, 1);
  EXPECT_EQ(base::getWord(after, 0), 7);
  EXPECT_EQ(base::getWord(after, 2), 0);
}

TEST(MainMenu, PageModeToggleShowsAndRemovesTheMarks) {
  TestProgram p;
  p.run("<F6>");
  EXPECT_EQ(p.text(1, 2, 1), "\xB0");
  EXPECT_EQ(p.text(1, 78, 1), "\xB0");
  EXPECT_EQ(p.state().pageMode, shell::PageMode::OnePage);
  // The page mode is not carried over between runs: two presses from the starting mode lead back
  // to it. Had the first run's mode persisted, they would end in one-page mode with the 0xB0
  // marks.
  p.run("<F6><F6>");
  EXPECT_EQ(p.text(1, 2, 1), "\xB2");
  EXPECT_EQ(p.text(1, 78, 1), " ");
}

TEST(MainMenu, EscAndF10EndWithTheClosingLineOnPageZero) {
  for (std::string keys : {"<Esc>", "<F10>"}) {
    SCOPED_TRACE(keys);
    TestProgram p;
    EXPECT_TRUE(p.run(keys));
    EXPECT_EQ(p.screen().visiblePage(), 0);
    EXPECT_EQ(p.text(1, 1, 50), "F O R   S T A M P   C O L L E C T O R S   Finished");
  }
}

TEST(MainMenu, OtherKeysFlashTheLoadingNoticeAndLeaveTheMenu) {
  TestProgram p;
  p.run("x<Down>Q");
  // The notice is written from column 48, over the prompt's last blank; these 30 blanks show that
  // it was wiped again.
  EXPECT_EQ(p.text(18, 48, 30), std::string(30, ' '));
  EXPECT_EQ(p.attribute(7, 28), Reverse);  // the highlight is where the cursor put it
  EXPECT_EQ(p.text(5, 28, 22), " <1> Enter New Stamps ");
}

TEST(MainMenu, MissingFunctionsLeaveTheLoadingNoticeAndTheMenu) {
  // The last case reaches item 2 through the highlight and Enter instead of its digit.
  for (std::string keys : {"1", "2", "3", "<Down><Enter>"}) {
    SCOPED_TRACE(keys);
    TestProgram p;
    p.run(keys);
    EXPECT_EQ(p.text(18, 48, 18), " FUNCTION LOADING ");
    EXPECT_EQ(p.text(13, 28, 29), " <5> File Name [ STAMPS    ] ");
  }
}

TEST(MainMenu, MissingUtilitiesProgramIsReportedAndTheNameKept) {
  TestProgram p;
  // PATH is narrowed to the test's own directory, so a utilities program installed on the machine
  // cannot be found and started.
  p.env["PATH"] = p.dir().string();
  p.run("4");
  EXPECT_NE(p.row(20).find("stamps-utility NOT FOUND"), std::string::npos) << p.row(20);
  EXPECT_EQ(p.text(5, 28, 22), " <1> Enter New Stamps ");
  EXPECT_TRUE(p.fileBytes("CATSETUP.SET").empty());  // no name correction was written
  p.run("4<Esc>");
  EXPECT_EQ(p.text(1, 1, 50), "F O R   S T A M P   C O L L E C T O R S   Finished");
}

TEST(MainMenu, DisplayNameIsCutToNineColumns) {
  TestProgram p;
  base::Bytes rec1(22, 0);
  base::putText(rec1, 4, 14, "A:ABCDEFGH.DAT");
  p.writeRecord("CATSETUP.SET", 22, 1, rec1);
  std::filesystem::create_directory(p.dir() / "floppy");
  // The drive must be mapped before run(), because the catalogue files are opened during start-up.
  p.env["STAMPS_DRIVE_A"] = (p.dir() / "floppy").string();
  p.run("");
  EXPECT_EQ(p.text(13, 28, 29), " <5> File Name [ A:ABCDEFG ] ");
  // Only the displayed name is cut; the file is created under its full eight-letter name.
  EXPECT_TRUE(std::filesystem::exists(p.dir() / "floppy" / "ABCDEFGH.DAT"));
}

}  // namespace
