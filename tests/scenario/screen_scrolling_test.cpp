// The screens that print their way past the bottom: all 25 rows scroll, so
// their last line ends up on row 25.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "base/bytes.h"
#include "support/catalogue_program.h"
#include "support/screen_dump.h"
#include "support/test_program.h"

namespace {

using testing_support::CatalogueProgram;
using testing_support::rowsOf;
using testing_support::TestProgram;
using testing_support::trimmed;

// Checks every row of a screen dump; rows not named must be blank.
void expectRows(const std::string& dump, const std::map<int, std::string>& lines) {
  std::vector<std::string> rows = rowsOf(dump);
  ASSERT_EQ(rows.size(), 25u);
  for (int r = 1; r <= 25; ++r) {
    auto it = lines.find(r);
    EXPECT_EQ(trimmed(rows[static_cast<std::size_t>(r - 1)]), it == lines.end() ? "" : it->second)
        << "row " << r << "\n"
        << dump;
  }
}

TEST(ScrollingScreens, TheFourthRefusedFileNameLeavesItsPromptOnRow25) {
  TestProgram p;
  p.run("5A1<Enter>B2<Enter>C3<Enter>D4<Enter><snap>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  const std::string current = "Current Filename: STAMPS";
  const std::string prompt = "Enter drive and file name to use:";
  const std::string invalid = "INVALID FILENAME. ENTER ANOTHER FILENAME.";
  auto saving = [](const std::string& name) {
    return "SAVING NEW NAME... LENGTH  2  VERIFY " + name;
  };
  // Seven rows a round; the fifth prompt has pushed the first six rows off the top.
  expectRows(p.snapshots[0], {{2, current},
                              {4, prompt + " B2"},
                              {6, saving("B2")},
                              {7, invalid},
                              {9, current},
                              {11, prompt + " C3"},
                              {13, saving("C3")},
                              {14, invalid},
                              {16, current},
                              {18, prompt + " D4"},
                              {20, saving("D4")},
                              {21, invalid},
                              {23, current},
                              {25, prompt}});
  EXPECT_EQ(p.text(25, 1, 34), prompt + " ");
  EXPECT_EQ(p.screen().row(), 25);
  EXPECT_EQ(p.screen().column(), 35);
  // The prompt on row 25 still takes a name.
  p.run("5A1<Enter>B2<Enter>C3<Enter>D4<Enter>COINS<Enter>");
  EXPECT_EQ(base::getText(p.record("CATSETUP.SET", 22, 1), 4, 14), "COINS.DAT     ");
}

TEST(ScrollingScreens, TheUnusableIndexScreenEndsOnRow25) {
  CatalogueProgram p;
  {
    std::ofstream bad(p.dir() / "STAMPS01.NDX", std::ios::binary | std::ios::trunc);
    bad << std::string(1024, '\x7f');
  }
  base::Bytes settings2(22, 0);
  base::putWord(settings2, 0, 1);  // the index switch on
  p.writeRecord("CATSETUP.SET", 22, 2, settings2);
  p.run("<snap>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  expectRows(p.snapshots[0], {{18, "CAN'T USE and/or FIND THE INDEXES"},
                              {20, "GO TO THE UTILITIES AND EITHER TURN ON"},
                              {22, "THE INDEX FEATURE OR REBUILD YOUR INDEXES."},
                              {25, "Push any key to continue..."}});
  EXPECT_EQ(p.text(25, 1, 28), "Push any key to continue... ");
  EXPECT_EQ(p.screen().row(), 25);
  EXPECT_EQ(p.screen().column(), 29);
}

}  // namespace
