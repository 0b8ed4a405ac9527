// The catalogue program's keyboard on a real terminal: what typed text that
// code page 437 lacks becomes in a form field and in a line input, and keys
// typed while the terminal is too small to show the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace e2e {
namespace {

const std::string Stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";
const std::string Filler = "▒";

std::string fillers(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += Filler;
  return out;
}

class StampsInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Stamps)) GTEST_SKIP() << Stamps << " is not built yet";
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    session_ = std::make_unique<TmuxSession>(std::vector<std::string>{Stamps});
    ASSERT_TRUE(session_->waitFor("Select a function:")) << session_->screenText();
  }

  // `length` bytes of record `n` of a file in the session's folder; empty
  // while the file is shorter.
  std::string record(const std::string& file, std::size_t length, std::size_t n) {
    std::ifstream in(session_->directory() + "/" + file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>((n - 1) * length));
    std::string bytes(length, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    return in ? bytes : std::string();
  }

  bool bellRang() { return session_->format("#{window_bell_flag}") == "1"; }

  std::unique_ptr<TmuxSession> session_;
};

TEST_F(StampsInput, TypographicCharactersAreStoredPlainAndOthersAreRefusedWithTheBell) {
  TmuxSession& s = *session_;
  s.sendText("1");
  ASSERT_TRUE(s.waitFor(" INFORMATION ENTRY SCREEN ")) << s.screenText();
  // Dashes and curly quotes take their plain forms without a bell.
  s.sendText("A–1“");
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(4, 12, 8) == "A-1\"" + fillers(4); }))
      << s.screenText();
  EXPECT_FALSE(bellRang());
  // Ô has no code: the bell, and the field goes on without it.
  s.sendKeys({"Enter"});
  s.sendText("CÔTE D’IVOIRE");
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(6, 10, 15) == "CTE D'IVOIRE" + fillers(3); }))
      << s.screenText();
  EXPECT_TRUE(s.waitUntil([&] { return bellRang(); }));
  s.sendKeys({"Enter"});
  s.sendText("1\u00A0000—€F");  // no-break spaces become blanks
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(8, 15, 15) == "1 000-F" + fillers(8); }))
      << s.screenText();
  s.sendKeys({"F5"});
  // Status 2 (byte 134) marks the saved entry.
  ASSERT_TRUE(s.waitUntil([&] {
    std::string r = record("STAMPS.DAT", 136, 1);
    return !r.empty() && r[134] == 2;
  })) << s.screenText();
  std::string saved = record("STAMPS.DAT", 136, 1);
  EXPECT_EQ(saved.substr(126, 8), "A-1\"    ");
  EXPECT_EQ(saved.substr(0, 15), "CTE D'IVOIRE   ");
  EXPECT_EQ(saved.substr(15, 15), "1 000-F        ");
}

TEST_F(StampsInput, ALineInputTakesThePlainFormsAndRefusesTheRest) {
  TmuxSession& s = *session_;
  s.sendText("5");
  ASSERT_TRUE(s.waitFor("Enter drive and file name to use:")) << s.screenText();
  s.sendText("A–B€C");
  ASSERT_TRUE(s.waitForRow(3, "Enter drive and file name to use: A-BC")) << s.screenText();
  EXPECT_TRUE(s.waitUntil([&] { return bellRang(); }));
  s.sendKeys({"Enter"});
  // The name is stored as shown: offset 4 of settings record 1, 14 characters.
  EXPECT_TRUE(s.waitUntil([&] {
    std::string r = record("CATSETUP.SET", 22, 1);
    return !r.empty() && r.substr(4, 14) == "A-BC.DAT      ";
  })) << s.screenText();
  EXPECT_TRUE(s.waitFor(" <5> File Name [ A-BC      ]")) << s.screenText();
}

TEST_F(StampsInput, KeysTypedBehindTheSizeNoticeAreDiscarded) {
  TmuxSession& s = *session_;
  const std::vector<std::string> menu = s.rows();
  s.resize(60, 20);
  ASSERT_TRUE(s.waitFor("Please enlarge the terminal to at least 80 x 25")) << s.screenText();
  // "1" would start a new entry on the hidden menu.
  s.sendText("1");
  (void)s.format("#{pane_pid}");  // one more round trip: tmux has passed the key on
  ASSERT_TRUE(s.waitUntil([&] { return s.unreadInput() == 0; })) << "the program read no key";
  s.resize(80, 25);
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  EXPECT_EQ(s.rows(), menu) << s.screenText();
  // Keys typed on the screen shown reach it again.
  s.sendText("1");
  EXPECT_TRUE(s.waitFor(" INFORMATION ENTRY SCREEN ")) << s.screenText();
}

}  // namespace
}  // namespace e2e
