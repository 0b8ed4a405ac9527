// NO_COLOR in a real terminal: both programs draw in the terminal's own
// colours, with reverse video and bold standing in for the colour pairs as
// a monochrome display shows them, and the stored colours stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace e2e {
namespace {

const std::string Stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";
const std::string Utility = std::string(STAMPS_BINARY_DIR) + "/stamps-utility";

CellLook plain(bool bold = false, bool reverse = false) {
  CellLook look;
  look.bold = bold;
  look.reverse = reverse;
  return look;
}

CellLook colours(int foreground, int background) {
  CellLook look;
  look.foreground = foreground;
  look.background = background;
  return look;
}

// A folder whose settings file holds bright white on blue (words 15 and 1).
class NoColor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Stamps) || !std::filesystem::exists(Utility))
      GTEST_SKIP() << "stamps and stamps-utility are not built yet";
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    std::string settings(44, '\0');
    settings[0] = 15;
    settings[2] = 1;
    std::ofstream(folder_ / "CATSETUP.SET", std::ios::binary) << settings;
  }
  std::string settingsRecord1() {
    std::ifstream file(folder_ / "CATSETUP.SET", std::ios::binary);
    std::string record(22, '\0');
    file.read(record.data(), 22);
    return record;
  }
  SessionOptions inFolder() {
    SessionOptions options;
    options.directory = folder_.path().string();
    return options;
  }
  // The cell at (row, column) comes to look as `want`: the terminal may
  // still be drawing the screen whose text was seen.
  static ::testing::AssertionResult looks(TmuxSession& s, int row, int column,
                                          const CellLook& want) {
    if (s.waitUntil([&] { return s.look(row, column) == want; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the cell at " << row << ", " << column << " looks otherwise:\n"
           << s.screenText();
  }
  testing_support::TempDir folder_;
};

TEST_F(NoColor, BothProgramsDrawInReverseAndBoldWithoutColours) {
  const std::string stored = settingsRecord1();
  TmuxSession s({"env", "NO_COLOR=1", Stamps}, inFolder());
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  EXPECT_TRUE(looks(s, 18, 30, plain(true))) << "bright white on blue: bold text";
  EXPECT_TRUE(looks(s, 5, 29, plain(false, true))) << "the selected item in reverse";
  EXPECT_TRUE(looks(s, 7, 29, plain(true))) << "the other items as normal text";
  EXPECT_TRUE(looks(s, 25, 2, plain(false, true))) << "the key legend in reverse";
  s.sendKeys({"Down"});
  EXPECT_TRUE(s.waitUntil([&] { return s.look(7, 29) == plain(false, true); }))
      << "the highlight follows the cursor keys" << s.screenText();
  EXPECT_TRUE(looks(s, 5, 29, plain(true)));

  // The utilities program, handed over to by item 4, draws the same way.
  s.sendKeys({"4"});
  ASSERT_TRUE(s.waitFor("C A T A L O G   U T I L I T I E S")) << s.screenText();
  EXPECT_TRUE(looks(s, 5, 29, plain(false, true))) << s.screenText();
  EXPECT_TRUE(looks(s, 7, 29, plain(true)));
  s.sendKeys({"F10"});
  // The utilities' menu says "Select a function:" too: the catalogue's title
  // tells that its menu is back, drawn once its start-up is done.
  ASSERT_TRUE(s.waitFor("F O R   S T A M P   C O L L E C T O R S")) << s.screenText();
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitForExit()) << s.screenText();
  EXPECT_EQ(settingsRecord1(), stored) << "the stored colours are not changed";
}

// An empty NO_COLOR asks for nothing.
TEST_F(NoColor, AnEmptyValueKeepsTheColours) {
  TmuxSession s({"env", "NO_COLOR=", Stamps}, inFolder());
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  EXPECT_TRUE(looks(s, 18, 30, colours(15, 4))) << s.screenText();
  EXPECT_TRUE(looks(s, 5, 29, colours(4, 7)));
}

}  // namespace
}  // namespace e2e
