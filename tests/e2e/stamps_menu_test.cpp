// The catalogue program itself in a tmux pane: its main menu after a first
// start in an empty folder, the colour and page-mode toggles, and F10.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace e2e {
namespace {

// Exercises the main menu by key and compares cell text, cell colours and the bytes of the
// settings file. The fixture gives each of its tests a new session in an empty folder and returns
// only once the menu is drawn, so a test can send its key at once. Results of a key are polled
// for, because the screen and the file change some time after it. The failed hand-over stands
// outside the fixture, as it needs a copy of the program beside a broken companion.
const std::string Stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";
constexpr const char* TitleText = " F O R   S T A M P   C O L L E C T O R S ";

std::string repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

CellLook colours(int foreground, int background) {
  CellLook look;
  look.foreground = foreground;
  look.background = background;
  return look;
}

class StampsMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Stamps)) GTEST_SKIP() << Stamps << " is not built yet";
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    // The skips above return before this line, and googletest runs no test body after a skip or a
    // fatal failure in SetUp, so the tests use session_ without checking it.
    session_ = std::make_unique<TmuxSession>(std::vector<std::string>{Stamps});
    ASSERT_TRUE(session_->waitFor("Select a function:")) << session_->screenText();
  }

  // The bytes of record 1 of the settings file (22-byte records).
  std::string settingsRecord1() {
    // A missing or short file gives an empty string, on which substr(0, 4) is still valid, so a
    // wait can simply ask again.
    std::ifstream file(session_->directory() + "/CATSETUP.SET", std::ios::binary);
    std::string record(22, '\0');
    file.read(record.data(), 22);
    return file ? record : std::string();
  }

  std::unique_ptr<TmuxSession> session_;
};

TEST_F(StampsMenu, FirstStartShowsTheMainMenu) {
  TmuxSession& s = *session_;
  // The bar is 18 + 41 + 18 = 77 cells wide. repeat() counts glyphs, since each of these takes
  // three bytes in UTF-8.
  EXPECT_EQ(s.cells(1, 1, 77), repeat("▓", 18) + TitleText + repeat("▓", 18));
  struct Item {
    int row, column;
    std::string text;
  };
  // The texts are plain ASCII, so size() is also their width in cells; a character outside ASCII
  // would make the loop read too many.
  for (const Item& item : std::vector<Item>{{5, 28, " <1> Enter New Stamps "},
                                            {7, 28, " <2> Edit Existing Entry "},
                                            {9, 28, " <3> Search / Printed Reports "},
                                            {11, 28, " <4> Catalog Utilities "},
                                            {13, 28, " <5> File Name [ STAMPS    ] "},
                                            {15, 28, " <6> Level [ COLLECTOR    ] "},
                                            {18, 30, "Select a function: "},
                                            {25, 1, " F1 - TOGGLE COLOR "},
                                            {25, 33, " INDEX [ OFF ] "},
                                            {25, 69, " F10 - DOS "}})
    EXPECT_EQ(s.cells(item.row, item.column, static_cast<int>(item.text.size())), item.text)
        << "row " << item.row << s.screenText();
  EXPECT_EQ(s.look(18, 30), colours(7, 0)) << "light grey on black";
  EXPECT_EQ(s.look(5, 29), colours(0, 7)) << "the selected item in reverse";
}

TEST_F(StampsMenu, F1TogglesToBrightWhiteOnBlue) {
  session_->sendKeys({"F1"});
  // Two 16-bit words, low byte first: 0f 00 is 15 and 01 00 is 1. The length is given because the
  // literal holds zero bytes.
  std::string expected = std::string("\x0f\x00\x01\x00", 4);  // words 15 and 1
  EXPECT_TRUE(session_->waitUntil([&] { return settingsRecord1().substr(0, 4) == expected; }))
      << "CATSETUP.SET record 1 should hold 15 and 1";
  // The file keeps the program's colour numbers and look() gives the terminal's: blue is 1 in the
  // file but 4 here, while bright white is 15 in both.
  EXPECT_TRUE(session_->waitUntil([&] { return session_->look(18, 30) == colours(15, 4); }))
      << session_->screenText();
  EXPECT_EQ(session_->cells(18, 30, 19), "Select a function: ");
}

TEST_F(StampsMenu, F6ShowsThePageModeMarks) {
  session_->sendKeys({"F6"});
  EXPECT_TRUE(session_->waitUntil([&] {
    return session_->cells(1, 2, 1) == "░" && session_->cells(1, 78, 1) == "░";
  })) << session_->screenText();
}

TEST_F(StampsMenu, IdleMenuUsesNoCpu) {
  // At the usual 100 ticks a second, a busy loop would use about 25 ticks in 250 ms, so a limit of
  // 2 tells waiting from spinning.
  long ticks = session_->cpuTicksWhileWatched(250ms);
  EXPECT_GE(ticks, 0) << "the program is not running";
  EXPECT_LE(ticks, 2);
}

TEST_F(StampsMenu, F10EndsTheProgramAndLeavesTheClosingLine) {
  session_->sendKeys({"F10"});
  ASSERT_TRUE(session_->waitForExit()) << session_->screenText();
  EXPECT_EQ(session_->exitStatus(), 0);
  EXPECT_EQ(session_->row(1), "F O R   S T A M P   C O L L E C T O R S   Finished")
      << session_->screenText();
  // The terminal must be given back as it was: off the alternate screen, cursor visible, cursor
  // keys in their normal mode.
  EXPECT_EQ(session_->format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
}

// A hand-over that fails at the exec (a companion that is no program) takes
// the terminal back and says so on the menu, which goes on working.
TEST(StampsHandOver, FailedStartKeepsTheMenu) {
  if (!std::filesystem::exists(Stamps)) GTEST_SKIP() << Stamps << " is not built yet";
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempDir bin;
  std::filesystem::copy_file(Stamps, bin / "stamps");
  std::ofstream(bin / "stamps-utility") << "not a program\n";
  // Without the execute permission the start would fail with a permission error instead of the
  // format error expected below.
  std::filesystem::permissions(bin / "stamps-utility", std::filesystem::perms::owner_all);
  // Declared after bin, so the session ends before the folder holding its program is removed.
  TmuxSession s(std::vector<std::string>{(bin / "stamps").string()});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  s.sendKeys({"4"});
  const std::string message = "CAN'T START stamps-utility: Exec format error";
  // rfind with position 0 can match only at the start, so this is a prefix test that ignores the
  // blanks cells() adds up to 50.
  EXPECT_TRUE(s.waitUntil([&] { return s.cells(20, 30, 50).rfind(message, 0) == 0; }))
      << s.screenText();
  EXPECT_EQ(s.cells(5, 28, 22), " <1> Enter New Stamps ") << s.screenText();
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitForExit()) << s.screenText();
  EXPECT_EQ(s.exitStatus(), 0);
}

}  // namespace
}  // namespace e2e
